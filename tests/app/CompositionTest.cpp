// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"
#include "app/AppEnvironment.h"
#include "app/CompositionHost.h"
#include "app/MainWindowController.h"
#include "app/takeover/RestoreHelperService.h"
#include "app/takeover/SystemTakeover.h"
#include "CompositionFixture.h"
#include "dock/DockModelRig.h"

#include "account/AccountController.h"
#include "account/AccountSession.h"
#include "account/AccountSessionStore.h"
#include "ai/AccountAIRoute.h"
#include "ai/AnthropicClient.h"
#include "ai/AnthropicError.h"
#include "ai/AnthropicModelProfile.h"
#include "ai/ImageGenerating.h"
#include "ai/ModelAccess.h"
#include "ai/SecretItem.h"
#include "ai/ServerOnlyAIRoute.h"
#include "art/pipeline/ArtPipeline.h"
#include "userfiles/DesktopIconPreferences.h"
#include "desktop/widgets/CalendarAccessing.h"
#include "desktop/widgets/DesktopWidget.h"
#include "desktop/widgets/IcsFolderCalendarSource.h"
#include "desktop/widgets/WidgetController.h"
#include "desktop/widgets/WidgetFrameCoordinator.h"
#include "desktop/widgets/WidgetStore.h"
#include "art/prompts/DockObjectQuality.h"
#include "look/history/ThemeHistoryStore.h"
#include "engine/theme/ThemeController.h"
#include "folders/SceneFolderCoordinator.h"
#include "foundation/CanonicalJson.h"
#include "settings/window/LocalAPIKeysSection.h"
#include "settings/window/SettingsView.h"
#include "foundation/AppFolders.h"
#include "foundation/AppNotifications.h"
#include "foundation/Preferences.h"
#include "library/ArtLibraryKeeper.h"
#include "library/LibraryPlacement.h"
#include "library/LibraryUI.h"
#include "living/MotionDirector.h"
#include "living/LivingLightCoordinator.h"
#include "living/LivingLightSequencer.h"
#include "living/LivingWorldSettings.h"
#include "living/LivingWorldStore.h"
#include "living/LivingWorldsController.h"
#include "platform/autostart/AutostartEntry.h"
#include "onboarding/launch/LoginItemSettings.h"
#include "onboarding/launch/LaunchSetup.h"
#include "onboarding/putmeinit/PrepaintedImageGenerator.h"
#include "onboarding/putmeinit/PutMeInItController.h"
#include "wallpaper/PrepaintedWallpapers.h"
#include "platform/living/FakeLivingSignals.h"
#include "platform/preferences/FakePreferenceDomains.h"
#include "platform/secrets/InMemorySecretBackend.h"
#include "platform/textrecognition/FakeTextRecognizer.h"
#include "platform/trash/FreedesktopTrash.h"
#include "platform/workspace/FakeWorkspace.h"
#include "recipe/ThemeRecipe.h"
#include "symbols/AppSymbolCoordinator.h"
#include "symbols/AppSymbolPainter.h"
#include "symbols/AppSymbolDirector.h"
#include "wish/WishSession.h"
#include "worlds/WorldLibrary.h"
#include "worlds/WorldsController.h"

#include "support/Await.h"
#include "support/FakeClock.h"
#include "support/FakeHttpServer.h"
#include "support/FakePrompter.h"
#include "support/FakeSleeper.h"
#include "support/LogCapture.h"
#include "support/ModalBoxAnswer.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

AnthropicMessagesRequest smallRequest()
{
    return AnthropicModelProfile::haiku().request(
        16, {}, {AnthropicMessage::userContent({}, QStringLiteral("hi"))}, {}, {});
}

// ---------------------------------------------------------------------------------------------
// Without account configuration

struct UnconfiguredCase
{
    const char *name;
    QJsonObject bundle;
};

class CompositionWithoutAccount
    : public CompositionTest
    , public ::testing::WithParamInterface<UnconfiguredCase>
{};

TEST_P(CompositionWithoutAccount, RefusesEveryModelRequestAndHasNoAccountParts)
{
    const AppComposition::Core core = AppComposition::makeCore(host(GetParam().bundle));

    EXPECT_EQ(core.account.controller, nullptr);
    EXPECT_EQ(core.account.accountRoute, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ServerOnlyAIRoute>(core.account.route), nullptr);
    EXPECT_FALSE(core.themes->beginNewWorld());
    EXPECT_TRUE(host().findChildren<AccountController *>().isEmpty());

    // The art pipeline still hands out imported wallpapers, of which there are none.
    auto *pipeline = dynamic_cast<ArtPipeline *>(&core.themes->artProducer());
    ASSERT_NE(pipeline, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<PrepaintedImageGenerator>(pipeline->generator()), nullptr);
    EXPECT_EQ(core.account.prepainted->count(), 0);

    try {
        test::await(core.client->send(smallRequest()));
        ADD_FAILURE() << "a request went out without an account";
    } catch (const AnthropicError &error) {
        EXPECT_EQ(error.code(), AnthropicError::Code::Authentication);
    }
    EXPECT_EQ(m_server.requestCount(), 0);

    // My Worlds without an account: no featured worlds, no clips.
    const AppComposition::WishSessionParts wish = AppComposition::makeWishSession(host(), core);
    EXPECT_EQ(wish.worlds->featured(), nullptr);
    ASSERT_TRUE(wish.living->parts().videoAvailable);
    EXPECT_FALSE(wish.living->parts().videoAvailable());
    EXPECT_EQ(wish.worlds->library()->state(), (WorldLibraryStore::State{1, false}));

    // The library works locally.
    LibraryUI *library = AppComposition::makeLibrary(host(), *core.themes, nullptr, nullptr);
    EXPECT_EQ(library->backup(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Bundles, CompositionWithoutAccount,
    ::testing::Values(UnconfiguredCase{"no_keys", {}},
                      UnconfiguredCase{
                          "plain_http_host",
                          {{QStringLiteral("BrivelFunctionsURL"),
                            QStringLiteral("http://example.org")},
                           {QStringLiteral("BrivelURLScheme"), QStringLiteral("brivel")}}},
                      UnconfiguredCase{"no_scheme",
                                       {{QStringLiteral("BrivelFunctionsURL"),
                                         QStringLiteral("https://example.org/functions")}}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// With the account server at the fake

TEST_F(CompositionTest, ConfiguredBuildSendsModelRequestsThroughTheAccountProxy)
{
    storeSession();
    m_server.setHandler([](const FakeHttpServer::Request &) {
        return FakeHttpServer::Response::json(
            QJsonObject{{QStringLiteral("error"), QStringLiteral("no")}}, 400);
    });
    const AppComposition::Core core = AppComposition::makeCore(host(accountBundle()));
    ASSERT_NE(core.account.controller, nullptr);
    EXPECT_EQ(core.account.controller->phase(),
              AccountController::Phase::signedIn(QStringLiteral("ada@example.org")));
    EXPECT_EQ(core.account.route, core.account.accountRoute);
    EXPECT_TRUE(core.themes->beginNewWorld());
    EXPECT_NE(core.account.controller->importer(), nullptr);

    const AppComposition::WishSessionParts wish = AppComposition::makeWishSession(host(), core);
    AppComposition::makeLibrary(host(), *core.themes, core.account.controller, nullptr);
    AppComposition::makeLivingLight(host(), *core.themes, *wish.living);
    // One network session serves the model, image, video and account clients.
    EXPECT_EQ(host().findChildren<QNetworkAccessManager *>().size(), 1);

    const QString proxy = QStringLiteral("/functions/ai-proxy/anthropic/v1/messages");
    test::await(wish.wishes->make(QStringLiteral("a quiet forest")));
    ASSERT_FALSE(requestsTo(proxy).isEmpty());
    const FakeHttpServer::Request wishRequest = requestsTo(proxy).last();
    EXPECT_EQ(wishRequest.header("Authorization"), "Bearer " + sessionToken.toUtf8());
    EXPECT_EQ(wishRequest.jsonBody().value(QStringLiteral("model")).toString(),
              QStringLiteral("claude-sonnet-5-5"));

    // The Dock director asks the smaller model, for a world without a Dock of its own.
    ThemeRecipe undocked = ThemeRecipe::defaultRecipe();
    undocked.dock.reset();
    core.themes->setHistory(ThemeHistory::starting(undocked, m_clock->now()));
    const qsizetype before = requestsTo(proxy).size();
    test::await(core.themes->designDockIfNeeded());
    ASSERT_GT(requestsTo(proxy).size(), before);
    EXPECT_EQ(requestsTo(proxy).last().jsonBody().value(QStringLiteral("model")).toString(),
              QStringLiteral("claude-haiku-5-5"));
}

TEST_F(CompositionTest, KeychainItemsAreTheAppsFixedOnes)
{
    struct Case
    {
        SecretItem item;
        SecretItem expected;
    };
    const Case cases[] = {
        {SecretItem::anthropicAPIKey(),
         {QStringLiteral("com.quillforge.brivel.anthropic"), QStringLiteral("api-key"),
          QStringLiteral("Brivel \u2014 Anthropic API key")}},
        {SecretItem::openAIAPIKey(),
         {QStringLiteral("com.quillforge.brivel.openai"), QStringLiteral("api-key"),
          QStringLiteral("Brivel \u2014 OpenAI API key")}},
        {SecretItem::accountSession(BundleInfo().bundleIdentifier()),
         {QStringLiteral("com.quillforge.brivel.account"), QStringLiteral("session"),
          QStringLiteral("Brivel \u2014 account session")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.service.toStdString());
        EXPECT_EQ(c.item, c.expected);
    }
}

TEST_F(CompositionTest, DirectorsAndPaintersUseTheirProfilesAndQuality)
{
    struct ProfileCase
    {
        AnthropicModelProfile profile;
        QString id;
        AnthropicModelProfile::Effort effort;
        bool disablesThinking, usesServerFallback, supportsForcedToolChoice;
        double prices[4];
    };
    const ProfileCase profiles[] = {
        {AnthropicModelProfile::haiku(),
         QStringLiteral("claude-haiku-5-5"),
         AnthropicModelProfile::Effort::Medium,
         true,
         false,
         true,
         {0.1, 0.5, 0.01, 0.125}},
        {AnthropicModelProfile::sonnet(),
         QStringLiteral("claude-sonnet-5-5"),
         AnthropicModelProfile::Effort::Low,
         false,
         true,
         false,
         {2.0, 10.0, 0.2, 2.5}},
    };
    for (const ProfileCase &c : profiles) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(c.profile.id, c.id);
        EXPECT_EQ(c.profile.effort, c.effort);
        EXPECT_EQ(c.profile.disablesThinking, c.disablesThinking);
        EXPECT_EQ(c.profile.usesServerFallback, c.usesServerFallback);
        EXPECT_FALSE(c.profile.usesFastMode);
        EXPECT_EQ(c.profile.supportsForcedToolChoice, c.supportsForcedToolChoice);
        EXPECT_EQ(c.profile.inputPricePerMillion, c.prices[0]);
        EXPECT_EQ(c.profile.outputPricePerMillion, c.prices[1]);
        EXPECT_EQ(c.profile.cacheReadPricePerMillion, c.prices[2]);
        EXPECT_EQ(c.profile.cacheWritePricePerMillion, c.prices[3]);
    }

    const AppComposition::Core core = AppComposition::makeCore(host());
    AppSymbolCoordinator *symbols = host().areas().appSymbols;
    ASSERT_NE(symbols, nullptr);
    auto *director = dynamic_cast<AppSymbolDirector *>(symbols->director().get());
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->request(QStringLiteral("apps")).model, QStringLiteral("claude-haiku-5-5"));
    auto *painter = dynamic_cast<AppSymbolPainter *>(symbols->painter().get());
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(painter->quality().name, QStringLiteral("B · gpt-image-2.5-sunburst medium"));
    EXPECT_EQ(painter->quality().objectsPerSheet, 4);
    EXPECT_EQ(painter->quality().cellPixels, 768);
    EXPECT_EQ(painter->limitPause(), std::chrono::seconds(20));

    const AppComposition::WishSessionParts wish = AppComposition::makeWishSession(host(), core);
    ASSERT_TRUE(wish.living->parts().maker);
    auto *motion = dynamic_cast<MotionDirector *>(wish.living->parts().maker->director.get());
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->request(QByteArray("jpeg"), QStringLiteral("World"), std::nullopt).model,
              QStringLiteral("claude-haiku-5-5"));
}

// ---------------------------------------------------------------------------------------------
// Account wiring

TEST_F(CompositionTest, SignInRequestsRaiseTheEmailFocusCounter)
{
    const AppComposition::Core core = AppComposition::makeCore(host(accountBundle()));
    ASSERT_NE(core.account.controller, nullptr);
    m_notifications.postSignInRequested();
    m_notifications.postSignInRequested();
    EXPECT_EQ(core.account.controller->emailFocusRequest(), 2);
}

TEST_F(CompositionTest, SessionReadyAfterTheEngineIsGoneStillRegisters)
{
    storeSession();
    m_server.setHandler([](const FakeHttpServer::Request &request) {
        if (request.path.endsWith(QStringLiteral("/claim-worlds")))
            return FakeHttpServer::Response::json(
                QJsonObject{{QStringLiteral("worlds"), QJsonArray()}});
        return FakeHttpServer::Response::json(QJsonObject(), 404);
    });
    const AppComposition::Core core = AppComposition::makeCore(host(accountBundle()));
    delete core.themes;
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !requestsTo(QStringLiteral("/functions/claim-worlds")).isEmpty(); }));
    // The registration runs over no worlds, and the symbol retry is skipped without an engine.
    QTest::qWait(100); // room for a touch-up request, which must not come
    for (const FakeHttpServer::Request &request : m_server.requests())
        EXPECT_FALSE(request.path.contains(QStringLiteral("touch-up")))
            << request.path.toStdString();
}

TEST_F(CompositionTest, WorldAnnouncementFailuresBecomeTheEnginesTexts)
{
    struct Case
    {
        AccountError error;
        QString text;
    };
    const Case cases[] = {
        {AccountError::server(QStringLiteral("Try later")), QStringLiteral("Try later")},
        {AccountError::alreadyImported(QStringLiteral("Already yours")),
         QStringLiteral("Already yours")},
        {AccountError::notConfigured(), QStringLiteral("Accounts aren't available in this build.")},
        {AccountError::signedOut(), QStringLiteral("Please sign in again.")},
        {AccountError::offline(),
         QStringLiteral("You're offline. Brivel will try again when you're back.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error.description().toStdString());
        EXPECT_EQ(AppComposition::worldAnnouncementFailureText(c.error), c.text);
    }
}

TEST_F(CompositionTest, NewWorldAnnouncementFailsWithTheEnginesText)
{
    // Nobody is signed in: the route has no session to ask the server with.
    const AppComposition::Core signedOut = AppComposition::makeCore(host(accountBundle()));
    ASSERT_TRUE(signedOut.themes->beginNewWorld());
    try {
        test::await(signedOut.themes->beginNewWorld()(ThemeRecipe::defaultRecipe()));
        ADD_FAILURE() << "a signed-out announcement succeeded";
    } catch (const ImageGenerationError &error) {
        EXPECT_EQ(error.code(), ImageGenerationError::Code::Network);
        EXPECT_EQ(error.message(), QStringLiteral("Please sign in again."));
    }
}

TEST_F(CompositionTest, OfflineWorldAnnouncementSaysSo)
{
    storeSession();
    m_server.setHandler(
        [](const FakeHttpServer::Request &) { return FakeHttpServer::Response::dropped(); });
    const AppComposition::Core core = AppComposition::makeCore(host(accountBundle()));
    try {
        test::await(core.themes->beginNewWorld()(ThemeRecipe::defaultRecipe()));
        ADD_FAILURE() << "an announcement went through without a server";
    } catch (const ImageGenerationError &error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("You're offline. Brivel will try again when you're back."));
    }
}

/// The whole environment over the fakes, as the app's start builds it, with the system around
/// it faked; the questions go to `m_prompter`.
class EnvironmentCompositionTest : public CompositionTest
{
protected:
    class EnvironmentRestoreAgent final : public RestoreHelperService
    {
    public:
        Status status() const override { return Status::NotRegistered; }
        void registerService() override {}
        void unregisterService() override {}
    };

    ~EnvironmentCompositionTest() override
    {
        // The environment's objects refer to the system fakes below: they go first.
        m_sleeper->releaseAll();
        m_host.reset();
    }

    AppEnvironment environment(QJsonObject bundle)
    {
        // The environment's polls pause as in the app, not at once over and over.
        m_sleeper->setHolding(true);
        const EnvironmentSystem system{
            m_takeover,
            m_domains,
            m_agent,
            m_trash,
            m_prompter,
            QDir(m_home.dataHome()).filePath(QStringLiteral("applications/brivel.desktop"))};
        return makeEnvironment(host(std::move(bundle)), system);
    }

    FakePreferenceDomains m_domains;
    SystemTakeover m_takeover{m_defaults};
    EnvironmentRestoreAgent m_agent;
    FreedesktopTrash m_trash;
    test::FakePrompter m_prompter;
};

// A sign-in link for an account the user did not ask a code for used to be declined without a
// word: the account had no one to ask. Regression test for issue 75.
TEST_F(EnvironmentCompositionTest, AnUnaskedSignInLinkIsAskedAboutAndUsedOnlyWhenTheUserAgrees)
{
    const AccountSession linked{QStringLiteral("linked-token"), QStringLiteral("linked-refresh"),
                                double(m_clock->now().toSecsSinceEpoch() + 86400),
                                QStringLiteral("grace@example.org")};
    m_server.setHandler([linked](const FakeHttpServer::Request &request) {
        if (request.path == QStringLiteral("/functions/verify-sign-in"))
            return FakeHttpServer::Response::json(linked.toJson());
        if (request.path == QStringLiteral("/functions/claim-worlds"))
            return FakeHttpServer::Response::json(
                QJsonObject{{QStringLiteral("worlds"), QJsonArray()}});
        if (request.path == QStringLiteral("/functions/ai-proxy/capabilities"))
            return FakeHttpServer::Response::json(QJsonObject{{QStringLiteral("video"), false}});
        return FakeHttpServer::Response::json(QJsonObject{}, 404);
    });
    const AppEnvironment env = environment(accountBundle());
    ASSERT_NE(env.account, nullptr);
    const QUrl link(QStringLiteral("brivel://auth-callback?token_hash=abc"));

    m_prompter.confirms = false;
    test::await(env.account->handleSignInLink(link));
    ASSERT_EQ(m_prompter.requests.size(), 1);
    EXPECT_EQ(m_prompter.requests.first().title, QStringLiteral("Use this sign-in link?"));
    EXPECT_EQ(env.account->phase(), AccountController::Phase::signedOut());

    m_prompter.confirms = true;
    test::await(env.account->handleSignInLink(link));
    EXPECT_EQ(m_prompter.requests.size(), 2);
    EXPECT_EQ(env.account->phase(),
              AccountController::Phase::signedIn(QStringLiteral("grace@example.org")));
    // The link brought the main window forward, where the account shows.
    EXPECT_TRUE(env.mainWindow->window()->isVisible());
}

// The photo window of Zir Oz Ar Ur had no maker, so asking for it opened nothing. Regression
// test for issue 75.
TEST_F(EnvironmentCompositionTest, ThePhotoWindowOpensWhenAsked)
{
    const AppEnvironment env = environment({});
    ASSERT_NE(env.putMeInIt, nullptr);
    env.putMeInIt->openWindow();
    EXPECT_TRUE(env.putMeInIt->hasWindow());
}

TEST_F(EnvironmentCompositionTest, SettingsShowTheGroupsOfTheWorldsAreas)
{
    const AppEnvironment env = environment({});
    ASSERT_TRUE(env.openSettings);
    env.openSettings();
    SettingsView *settings = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *view = qobject_cast<SettingsView *>(window))
            settings = view;
    }
    ASSERT_NE(settings, nullptr);
    const QStringList groups = settings->groupTitles();
    for (const char *title :
         {"Desktop / Folders & Files", "Living Light", "File Manager", "Showcase", "Dock Lights"})
        EXPECT_TRUE(groups.contains(QLatin1String(title)))
            << title << " missing from " << groups.join(u", ").toStdString();
    settings->close();
}

TEST_F(EnvironmentCompositionTest, OpenAtLoginStartsTheExecutableWhereTheAppIsADesktopEntry)
{
    // The environment's app path is its desktop entry, which an autostart Exec cannot run.
    const AppEnvironment env = environment({});
    env.loginItem->setEnabled(true);
    const std::optional<QStringList> exec =
        AutostartEntry(MainAppLoginItem::entryFileName()).execArguments();
    ASSERT_TRUE(exec);
    EXPECT_EQ(*exec, (QStringList{QCoreApplication::applicationFilePath(),
                                  QString::fromLatin1(LaunchSetup::loginItemArgument)}));
    env.loginItem->setEnabled(false);
}

TEST_F(EnvironmentCompositionTest, TheModelKeysRequestOpensSettingsAtTheKeys)
{
    const AppEnvironment env = environment({});
    m_notifications.postModelKeysRequested();
    SettingsView *settings = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *view = qobject_cast<SettingsView *>(window))
            settings = view;
    }
    ASSERT_NE(settings, nullptr) << "Settings did not open";
    ASSERT_GE(settings->groupTitles().size(), 2);
    EXPECT_EQ(settings->groupTitles()[1], QStringLiteral("Model Keys"));
    ASSERT_NE(settings->modelKeys(), nullptr);
    EXPECT_EQ(settings->focusWidget(), settings->modelKeys()->usesLocalKeysSwitch());

    // With the switch on and one key saved, the request leads to the key still missing.
    m_defaults.set(QLatin1String(ModelAccess::usesLocalKeysKey), true);
    SecretItem::anthropicAPIKey().save(*m_secrets, QStringLiteral("sk-ant"));
    m_notifications.postModelKeysRequested();
    const QList<APIKeySection *> keys = settings->modelKeys()->keySections();
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(settings->focusWidget(), keys[1]->keyField());
    settings->close();
}

// ---------------------------------------------------------------------------------------------
// The engine's hooks

TEST_F(CompositionTest, HooksDoNothingOnceTheEngineIsGone)
{
    const AppComposition::Core core = AppComposition::makeCore(host());
    AppSymbolCoordinator *symbols = host().areas().appSymbols;
    auto *frames = host().findChild<WidgetFrameCoordinator *>();
    auto *scenes = host().findChild<SceneFolderCoordinator *>();
    auto *icons = host().findChild<DesktopIconPreferences *>();
    ASSERT_TRUE(symbols && frames && scenes && icons);

    delete core.themes;

    Q_EMIT symbols->symbolsChanged(nullptr);
    Q_EMIT frames->frameChanged(nullptr);
    Q_EMIT scenes->picturesChanged(nullptr);
    Q_EMIT icons->chosen();
    EXPECT_EQ(scenes->worldReader(), nullptr);
}

// The engine's own paid questions and notices reach the user as alerts; without them a repaint
// was declined and a notice dropped without a word. Regression test for issue 75.
TEST_F(CompositionTest, TheEngineAsksAndTellsThroughAlerts)
{
    const AppComposition::Core core = AppComposition::makeCore(host());
    QStringList shown;
    const auto answerNo = [&shown](QMessageBox &box) {
        shown.append(box.text());
        box.reject();
    };
    {
        const test::ModalBoxAnswer answering(answerNo);
        core.themes->repaintObject(QStringLiteral("mail"), QStringLiteral("Mail"),
                                   QStringLiteral("test"));
    }
    {
        // The default world has no painting to paint folder pictures from.
        const test::ModalBoxAnswer answering(answerNo);
        test::await(core.themes->paintMoreFolderPictures(nullptr, nullptr));
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Repaint \u201cMail\u201d?"),
                                  QStringLiteral("Can't paint folder pictures here")}));
}

// ---------------------------------------------------------------------------------------------
// Worlds and living worlds

TEST_F(CompositionTest, WorldAnimationFollowsTheSavedWorldsManifest)
{
    const AppComposition::Core core = AppComposition::makeCore(host());
    const AppComposition::WishSessionParts wish = AppComposition::makeWishSession(host(), core);
    const ThemeController::WorldAnimation &animation = core.themes->worldAnimation();
    ASSERT_TRUE(animation);

    const ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    const QString recipeID = ThemeController::recipeID(recipe);
    EXPECT_FALSE(animation(recipeID)) << "a world not in My Worlds";

    const QString artID(64, QLatin1Char('a'));
    static_cast<WorldRecording *>(wish.worlds->library())->record(recipe, std::nullopt, artID);
    const std::optional<World> world = wish.worlds->library()->worldForRecipeID(recipeID);
    ASSERT_TRUE(world);
    EXPECT_FALSE(animation(recipeID)) << "a saved world without a living manifest";

    const LivingWorldStore store(WorldLibraryStore::defaultRoot());
    LivingManifest manifest;
    manifest.artID = artID;
    store.saveManifest(world->id, manifest);
    wish.living->reloadManifests();

    const std::optional<CustomizeViewInputs::Binding> binding = animation(recipeID);
    ASSERT_TRUE(binding);
    EXPECT_TRUE(binding->get());
    binding->set(false);
    EXPECT_FALSE(binding->get());
    QFile file(*store.livingFolder(world->id) + QStringLiteral("/manifest.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("isEnabled")),
              QJsonValue(false));

    delete wish.living;
    EXPECT_FALSE(animation(recipeID));
}

TEST_F(CompositionTest, LivingLightsMoveOnlyWhenWallpapersMayPlay)
{
    const AppComposition::Core core = AppComposition::makeCore(host());
    const AppComposition::WishSessionParts wish = AppComposition::makeWishSession(host(), core);
    LivingLightCoordinator *lights = AppComposition::makeLivingLight(host(), *core.themes,
                                                                     *wish.living);
    LivingLightSequencer &director = lights->director();
    EXPECT_TRUE(director.allowsMotion());

    // Each world the engine shows reaches the lights.
    test::await(core.themes->showCurrentWorld());
    EXPECT_EQ(director.worldID(), core.themes->currentWorldID());

    m_sleeper->setHolding(true);
    director.setWorldID(QString(64, QLatin1Char('b')));
    director.setGlows({LivingLightGlow{LivingLightEffect::Flicker, 0.5, 0.5, 0.1}});
    director.updateLoop();
    ASSERT_TRUE(director.isRunning());

    ASSERT_FALSE(wish.living->parts().settings->playsOnBattery());
    LivingSignalsReading onBattery;
    onBattery.isOnBattery = true;
    m_signals->setReading(onBattery);
    m_signals->fireChange();
    EXPECT_FALSE(director.allowsMotion());
    EXPECT_FALSE(director.isRunning());

    m_signals->setReading({});
    m_signals->fireChange();
    EXPECT_TRUE(director.allowsMotion());
    EXPECT_TRUE(director.isRunning());

    delete wish.living;
    EXPECT_FALSE(director.allowsMotion());
}

// ---------------------------------------------------------------------------------------------
// Library

TEST_F(CompositionTest, ALibraryFrameSwatchReachesTheFoldersOfTheWorldOnScreen)
{
    const AppComposition::Core core = AppComposition::makeCore(host());
    LibraryUI *library = AppComposition::makeLibrary(host(), *core.themes, nullptr, nullptr);
    SceneFolderCoordinator *scenes = host().areas().sceneFolders;
    ASSERT_TRUE(scenes && scenes->store());
    const QString world = core.themes->currentWorldID();
    const QString pieceWorld = sha256Hex("another world");

    // The world on screen has folder pictures; the piece comes from a world with a frame.
    QImage picture(384, 384, QImage::Format_ARGB32);
    picture.fill(Qt::darkBlue);
    SceneVignetteRecord record;
    record.subjects = {QStringLiteral("a lantern"), QStringLiteral("a kite")};
    scenes->store()->save({picture, picture}, record, world);
    const FolderFrameMaterial driftwood{QStringLiteral("driftwood"), ThemeColor(1.0, 0.8, 0.6),
                                        ThemeColor(0.8, 0.6, 0.4), ThemeColor(0.4, 0.2, 0.0)};
    record.frame = driftwood;
    scenes->store()->save({picture, picture}, record, pieceWorld);
    QImage swatch(10, 10, QImage::Format_ARGB32);
    swatch.fill(Qt::darkCyan);
    const std::optional<QString> file = library->keeper().store().fileURL(
        QStringLiteral("swatch.png"));
    ASSERT_TRUE(file);
    QDir().mkpath(QFileInfo(*file).path());
    ASSERT_TRUE(swatch.save(*file));
    LibraryItem item;
    item.kind = LibraryItemKind::FrameSwatch;
    item.fileName = QStringLiteral("swatch.png");
    item.world = pieceWorld;

    EXPECT_TRUE(test::await(library->placement()->useLibraryItem(item)));
    EXPECT_EQ(scenes->recordedFrame(world), driftwood);
    const std::shared_ptr<const SceneVignetteSet> stored = scenes->storedSet(world);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->swatch.size(), QSize(10, 10));
    EXPECT_EQ(stored->images.size(), 2);
}

TEST_F(CompositionTest, LibraryListsTheDocksAppsAndKeepsNewSymbols)
{
    const AppComposition::Core core = AppComposition::makeCore(host());
    LibraryUI *library = AppComposition::makeLibrary(host(), *core.themes, nullptr, nullptr);
    EXPECT_EQ(host().areas().library, library);
    EXPECT_TRUE(library->listDockApps().isEmpty()) << "no Dock";

    const QString entry = m_home.dataHome()
                          + QStringLiteral("/applications/org.example.Notes.desktop");
    QDir().mkpath(QFileInfo(entry).path());
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Notes\nExec=true\n");
    file.close();
    test::DockModelRig rig(QDir::homePath() + QStringLiteral("/rig"));
    DockPinList pins;
    pins.apps = {test::dockRigAppPin(entry)};
    const std::unique_ptr<DockModel> dock = rig.makeModel(pins);
    host().areas().dock = dock.get();
    const QList<LibraryActions::DockApp> apps = library->listDockApps();
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps.first().name, QStringLiteral("Notes"));
    EXPECT_EQ(apps.first().key, QStringLiteral("org.example.Notes"));

    // The coordinator's keep hook imports through the keeper, and does nothing once it is gone.
    const AppSymbolCoordinator::LibraryKeeping keep = host().areas().appSymbols->keepInLibrary();
    ASSERT_TRUE(keep);
    ArtLibraryKeeper *keeper = &library->keeper();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFile::exists(keeper->store().indexPath()); })); // its first import
    const auto paintBadge = [](const QChar digit) {
        const QString badges = appSupportFolder() + QStringLiteral("/badges");
        QDir().mkpath(badges);
        QImage badge(4, 4, QImage::Format_ARGB32);
        badge.fill(Qt::red);
        ASSERT_TRUE(
            badge.save(badges + QLatin1Char('/') + QString(64, digit) + QStringLiteral(".png")));
    };
    paintBadge(QLatin1Char('c'));
    test::LogCapture log;
    test::await(keep());
    EXPECT_EQ(keeper->items().size(), 1);
    const auto kept = [&log] {
        qsizetype count = 0;
        for (const test::LogCapture::Line &line : log.lines())
            count += line.message.contains(QStringLiteral("new pieces of art"));
        return count;
    };
    EXPECT_EQ(kept(), 1);

    delete library;
    delete keeper;
    paintBadge(QLatin1Char('d'));
    test::await(keep());
    EXPECT_EQ(kept(), 1);
}

// ---------------------------------------------------------------------------------------------
// Desktop extras

struct FreshCase
{
    const char *name;
    bool layout;
    bool history;
    bool fresh;
};

class DesktopExtrasFresh
    : public CompositionTest
    , public ::testing::WithParamInterface<FreshCase>
{};

TEST_P(DesktopExtrasFresh, StartsTheWidgetsOfAFreshInstallEmpty)
{
    const FreshCase &c = GetParam();
    const auto touch = [](const QString &path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    };
    if (c.layout)
        touch(appSupportFolder() + QStringLiteral("/desktop-layout.json"));
    if (c.history)
        touch(ThemeHistoryStore::defaultFilePath());

    EXPECT_EQ(AppComposition::isFreshInstall(), c.fresh);
    const AppComposition::DesktopExtras extras = AppComposition::makeDesktopExtras(host());
    EXPECT_EQ(extras.widgets->widgets().isEmpty(), c.fresh);
    EXPECT_TRUE(extras.pill && extras.iconStyle && extras.reservation && extras.explainer);
}

TEST_F(CompositionTest, StoredCalendarWidgetObservesTheCalendarAtOnce)
{
    const QString calendars = m_home.root() + QStringLiteral("/calendars");
    QDir().mkpath(calendars);
    QFile ics(calendars + QStringLiteral("/home.ics"));
    ASSERT_TRUE(ics.open(QIODevice::WriteOnly));
    ics.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:one\r\n"
              "DTSTAMP:20260101T000000Z\r\nDTSTART:20260102T100000Z\r\nDTEND:20260102T110000Z\r\n"
              "SUMMARY:Dentist\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    ics.close();
    m_defaults.set(IcsFolderCalendarSource::folderKey, calendars);

    DesktopWidget calendar;
    calendar.id = QUuid::createUuid();
    calendar.kind = WidgetKind::Calendar;
    QDir().mkpath(QFileInfo(WidgetStore::defaultFilePath()).path());
    QFile widgets(WidgetStore::defaultFilePath());
    ASSERT_TRUE(widgets.open(QIODevice::WriteOnly));
    widgets.write(
        QJsonDocument(QJsonObject{{QStringLiteral("version"), 1},
                                  {QStringLiteral("widgets"), QJsonArray{calendar.toJson()}}})
            .toJson());
    widgets.close();

    const AppComposition::DesktopExtras extras = AppComposition::makeDesktopExtras(host());
    ASSERT_EQ(extras.widgets->widgets().size(), 1);
    // The calendar is read off the GUI thread.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return extras.widgets->calendar().events().size() == 1; }, 10000));
    EXPECT_EQ(extras.widgets->calendar().events().first().title, QStringLiteral("Dentist"));
}

INSTANTIATE_TEST_SUITE_P(Folders, DesktopExtrasFresh,
                         ::testing::Values(FreshCase{"nothing", false, false, true},
                                           FreshCase{"history_only", false, true, false},
                                           FreshCase{"layout_only", true, false, false},
                                           FreshCase{"both", true, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brivel
