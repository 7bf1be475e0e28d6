// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"
#include "CompositionFixture.h"

#include "desktop/items/DesktopFolderAccess.h"
#include "userfiles/DesktopIconPreferences.h"
#include "look/DesktopAppearance.h"
#include "dock/model/DockModel.h"
#include "dock/model/DockSizeSettings.h"
#include "dock/services/WindowThumbnailCapturing.h"
#include "dock/services/WindowThumbnailSettings.h"
#include "dock/services/WindowThumbnails.h"
#include "dock/view/DockAccessibilityGuide.h"
#include "engine/theme/ThemeController.h"
#include "look/WeatherEffectSettings.h"
#include "folders/SceneFolderCoordinator.h"
#include "foundation/AppFolders.h"
#include "living/LivingLightCoordinator.h"
#include "living/LivingLightSequencer.h"
#include "living/LivingLightSettings.h"
#include "living/LivingWorldsController.h"
#include "onboarding/putmeinit/PutMeInItController.h"
#include "platform/capture/ScreenCaptureAccessing.h"
#include "recipe/ThemeRecipe.h"
#include "look/AppearanceSettings.h"
#include "look/AppIconStylePreference.h"
#include "symbols/AppSymbolCoordinator.h"

#include "dock/DockModelRig.h"
#include "support/Await.h"
#include "support/ScriptedExplainer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class SettableCaptureAccess final : public ScreenCaptureAccessing
{
public:
    bool allowed = false;
    bool preflight() override { return allowed; }
    bool request() override { return allowed; }
};

class NoCapture final : public WindowThumbnailCapturing
{
public:
    QImage capture(const VisibleWindow &) override { return {}; }
};

void writeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{}");
}

// ---------------------------------------------------------------------------------------------
// Safety

class SafetyTest : public CompositionTest
{
protected:
    AppComposition::DockGuards guards()
    {
        return AppComposition::makeDockGuards(
            {m_defaults, m_windows, m_capture, m_capturer, m_system, m_explainer}, &m_owner);
    }

    test::ScriptedExplainer m_explainer;
    test::FakeMinimizedWindows m_windows;
    SettableCaptureAccess m_capture;
    NoCapture m_capturer;
    test::UnsetSystemDock m_system;
    QObject m_owner;
};

TEST_F(SafetyTest, DockGuardsReadTheirKeysWithTheTablesDefaults)
{
    struct Case
    {
        const char *name;
        QVariantMap stored;
        bool cleanShelf;
        DockShelfEdgeStyle edge;
        bool badges;
        bool thumbnails;
    };
    const QList<Case> cases = {
        {"fresh", {}, true, DockShelfEdgeStyle::Subtle, true, false},
        {"unknown edge",
         {{"brivelDock.shelfEdge", "fancy"}},
         true,
         DockShelfEdgeStyle::Subtle,
         true,
         false},
        {"clean shelf as text",
         {{"brivelDock.cleanShelf", "false"}},
         true,
         DockShelfEdgeStyle::Subtle,
         true,
         false},
        {"stored choices",
         {{"brivelDock.cleanShelf", false},
          {"brivelDock.shelfEdge", "ornate"},
          {"brivelDock.badges", false},
          {"brivelDock.windowThumbnails", true}},
         false,
         DockShelfEdgeStyle::Ornate,
         false,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *key : {"brivelDock.shelfEdge", "brivelDock.cleanShelf",
                                "brivelDock.badges", "brivelDock.windowThumbnails"})
            m_defaults.remove(QLatin1String(key));
        for (auto it = c.stored.cbegin(); it != c.stored.cend(); ++it)
            m_defaults.set(it.key(), it.value());
        const AppComposition::DockGuards made = guards();
        ASSERT_TRUE(made.sizes && made.thumbnails && made.thumbnailSettings && made.guide);
        EXPECT_EQ(made.sizes->cleanShelf(), c.cleanShelf);
        EXPECT_EQ(made.sizes->shelfEdge(), c.edge);
        EXPECT_EQ(made.sizes->showsBadges(), c.badges);
        EXPECT_EQ(made.thumbnailSettings->isEnabled(), c.thumbnails);
        EXPECT_EQ(&made.thumbnails->settings(), made.thumbnailSettings);
    }
}

TEST_F(SafetyTest, ThumbnailsStoredOnWithoutCaptureStartOnButUnauthorisedAndShareTheExplainer)
{
    m_defaults.set(QStringLiteral("brivelDock.windowThumbnails"), true);
    const AppComposition::DockGuards made = guards();
    EXPECT_TRUE(made.thumbnailSettings->isEnabled());
    EXPECT_FALSE(made.thumbnailSettings->isAuthorized());
    EXPECT_TRUE(m_explainer.explained.isEmpty()) << "nothing is asked at start";

    made.thumbnailSettings->setEnabled(false);
    made.thumbnailSettings->setEnabled(true);
    made.guide->changeShowsMinimizedWindows(true);
    EXPECT_EQ(m_explainer.explained, (QList<PermissionKind>{PermissionKind::ScreenRecording,
                                                            PermissionKind::Accessibility}));
}

TEST_F(SafetyTest, DesktopFolderIsAllowedByAStoredAnswerElseByAnEarlierLayout)
{
    struct Case
    {
        const char *name;
        QVariant stored;
        bool layoutExists;
        bool allowed;
    };
    const QList<Case> cases = {
        {"earlier layout", {}, true, true},
        {"fresh", {}, false, false},
        {"stored false wins", false, true, false},
        {"stored true", true, false, true},
        {"text is no answer", QStringLiteral("true"), false, false},
    };
    const QString layout = QDir(appSupportFolder()).filePath(QStringLiteral("desktop-layout.json"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(layout);
        if (c.layoutExists)
            writeFile(layout);
        m_defaults.remove(QLatin1String(DesktopFolderAccess::allowedKey));
        if (c.stored.isValid())
            m_defaults.set(QLatin1String(DesktopFolderAccess::allowedKey), c.stored);
        const DesktopFolderAccess *access = AppComposition::makeDesktopFolderAccess(
            host(), m_explainer, QDir::homePath() + "/Desktop");
        EXPECT_EQ(access->isAllowed(), c.allowed);
        EXPECT_FALSE(access->isDeniedBySystem());
    }
    EXPECT_TRUE(m_explainer.explained.isEmpty());
}

TEST_F(SafetyTest, PortraitsPaintedByTheEngineFeatureThePersonInLivingWorlds)
{
    writeFile(QDir(appSupportFolder()).filePath(QStringLiteral("PutMeInIt/photo.jpg")));
    m_defaults.set(QLatin1String(PutMeInItController::roleKey), QStringLiteral("hero"));
    const AppComposition::Core core = AppComposition::makeCore(host());
    const AppComposition::WishSessionParts wish = AppComposition::makeWishSession(host(), core);

    PutMeInItController *controller = AppComposition::makePutMeInIt(
        host(), *core.themes, *wish.living, nullptr, m_explainer);
    EXPECT_FALSE(controller->isOn());
    EXPECT_TRUE(controller->hasPhoto());
    EXPECT_EQ(controller->role(), PortraitRole::Hero);

    const auto &featuresPerson = wish.living->parts().featuresPerson;
    ASSERT_TRUE(featuresPerson);
    EXPECT_FALSE(featuresPerson(QStringLiteral("a")));
    Q_EMIT core.themes->portraitPainted(QStringLiteral("a"));
    EXPECT_TRUE(featuresPerson(QStringLiteral("a")));
    EXPECT_FALSE(featuresPerson(QStringLiteral("b")));

    delete controller;
    Q_EMIT core.themes->portraitPainted(QStringLiteral("b"));
    EXPECT_FALSE(featuresPerson(QStringLiteral("a"))) << "gone: false";
    EXPECT_FALSE(PutMeInItController::featuresPerson(m_defaults, QStringLiteral("b")));
}

// ---------------------------------------------------------------------------------------------
// Appearance

class AppearanceTest : public CompositionTest
{
protected:
    void SetUp() override
    {
        CompositionTest::SetUp();
        m_core = AppComposition::makeCore(host());
        m_wish = AppComposition::makeWishSession(host(), m_core);
        m_lights = AppComposition::makeLivingLight(host(), *m_core.themes, *m_wish.living);
        m_settings = AppComposition::wireCustomization(host(), *m_core.themes,
                                                       &m_lights->director(), m_core.extras);
    }

    AppComposition::Core m_core;
    AppComposition::WishSessionParts m_wish;
    LivingLightCoordinator *m_lights = nullptr;
    AppearanceSettings *m_settings = nullptr;
    const QString m_world = QString(64, QLatin1Char('c'));
};

TEST_F(AppearanceTest, TheEngineAndScenesReadTheSettingsOverTheSupportFolder)
{
    EXPECT_EQ(m_core.themes->customization(), m_settings);
    EXPECT_EQ(host().areas().sceneFolders->appearance(), m_settings);
    EXPECT_EQ(m_settings->filePath(),
              QDir(appSupportFolder()).filePath(QStringLiteral("appearance.json")));
    ASSERT_TRUE(m_core.themes->weatherEffects());

    m_settings->setOverride(AppearanceOption::WeatherEffects, QStringLiteral("snow"), m_world);
    QFile file(m_settings->filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        QJsonDocument::fromJson(file.readAll())[QStringLiteral("worlds")][m_world][1].toString(),
        QStringLiteral("snow"));
}

TEST_F(AppearanceTest, GlobalValuesComeFromTheSettingsObjectsThatHoldThem)
{
    m_core.extras.iconStyle->setStyle(DockAppIconStyle::Painted);
    m_core.themes->weatherEffects()->setChoice(QStringLiteral("rain"));
    const QList<std::pair<AppearanceOption, std::optional<QString>>> expected = {
        {AppearanceOption::IconSize, rawValue(m_core.themes->iconPreferences()->size())},
        {AppearanceOption::Labels, std::nullopt},
        {AppearanceOption::FolderStyle, QStringLiteral("scene")},
        {AppearanceOption::PaintsNewScenes, QStringLiteral("true")},
        {AppearanceOption::AppIconStyle, QStringLiteral("painted")},
        {AppearanceOption::DesignedLanes, QStringLiteral("true")},
        {AppearanceOption::LivingLightMode, QStringLiteral("automatic")},
        {AppearanceOption::LivingLightIntensity, QStringLiteral("subtle")},
        {AppearanceOption::WeatherEffects, QStringLiteral("rain")},
        {AppearanceOption::FileManagerIcons,
         std::nullopt}, // no file manager folder icons in this engine
        {AppearanceOption::AccentColor, std::nullopt},
        {AppearanceOption::DockSize, std::nullopt},
        {AppearanceOption::ShelfEdge, std::nullopt}, // until a Dock is wired
    };
    for (const auto &[option, value] : expected)
        EXPECT_EQ(m_settings->global(option), value) << rawValue(option).toStdString();

    delete m_core.themes->iconPreferences();
    EXPECT_EQ(m_settings->global(AppearanceOption::IconSize), std::nullopt);
}

TEST_F(AppearanceTest, LivingLightOverridesComeOnlyFromTheWorldsOwnLayer)
{
    const LivingLightSequencer &director = m_lights->director();
    ASSERT_TRUE(director.worldOverride);
    EXPECT_EQ(director.worldOverride(m_world), LivingLightOverride{});

    m_settings->setOverride(AppearanceOption::LivingLightMode, QStringLiteral("off"), m_world);
    EXPECT_EQ(director.worldOverride(m_world),
              (LivingLightOverride{LivingLightMode::Off, std::nullopt}));
    EXPECT_EQ(director.worldOverride(std::nullopt), LivingLightOverride{});

    m_settings->setOverride(AppearanceOption::LivingLightIntensity, QStringLiteral("Lively"),
                            m_world);
    EXPECT_EQ(director.worldOverride(m_world).intensity, std::nullopt)
        << "matched case-sensitively";

    // The same text as a global value is not the world's.
    m_settings->removeOverride(AppearanceOption::LivingLightMode, m_world);
    m_lights->director().settings().setMode(LivingLightMode::Off);
    EXPECT_EQ(m_settings->global(AppearanceOption::LivingLightMode), QStringLiteral("off"));
    EXPECT_EQ(director.worldOverride(m_world), LivingLightOverride{});
}

TEST_F(AppearanceTest, AChangeRunsTheLightLoopAndPresentsTheWorldAgain)
{
    LivingLightSequencer &director = m_lights->director();
    m_sleeper->setHolding(true);
    director.setWorldID(m_world);
    director.setGlows({LivingLightGlow{LivingLightEffect::Flicker, 0.5, 0.5, 0.1}});
    director.updateLoop();
    ASSERT_TRUE(director.isRunning());

    DesktopAppearance *appearance = m_core.themes->appearance();
    QSignalSpy presented(appearance, &DesktopAppearance::styleChanged);
    m_settings->setOverride(AppearanceOption::LivingLightMode, QStringLiteral("off"), m_world);
    EXPECT_FALSE(director.isRunning()) << "the world's lights are off";
    EXPECT_TRUE(QTest::qWaitFor([&presented] { return presented.count() > 0; }, 5000));
    QTest::qWait(50); // room for a second presentation, which must not come
    EXPECT_EQ(presented.count(), 1);
}

TEST_F(AppearanceTest, AChangeWhileAWorldIsStagedPresentsNothing)
{
    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    ThemeArt art;
    art.subject = QStringLiteral("an apple tree");
    art.setting = QStringLiteral("a quiet valley");
    recipe.art = art; // a world to paint, not in the art cache
    test::await(m_core.themes->stageWorld(recipe, std::nullopt));
    ASSERT_TRUE(m_core.themes->stagedRecipeID());

    QSignalSpy presented(m_core.themes->appearance(), &DesktopAppearance::styleChanged);
    m_settings->setOverride(AppearanceOption::IconSize, QStringLiteral("large"), m_world);
    m_core.themes->weatherEffects()->setShowsSuggested(true);
    QTest::qWait(100); // room for a presentation, which must not come
    EXPECT_EQ(presented.count(), 0);
}

TEST_F(AppearanceTest, DockWorldQuestionsAnswerOnlyFromTheShownWorld)
{
    test::DockModelRig rig(QDir::homePath() + QStringLiteral("/rig"));
    std::unique_ptr<DockModel> model = rig.makeModel();
    AppComposition::wireDockCustomization(*model, *m_core.themes, host().areas().appSymbols);
    AppComposition::wireDockCustomization(*model, *m_core.themes,
                                          host().areas().appSymbols); // a Dock made again
    const DockModel::Callbacks &callbacks = model->callbacks();
    ASSERT_TRUE(callbacks.worldDockSize && callbacks.worldCleanShelf
                && callbacks.worldMinimizedStyle);

    // The global provider now answers the Dock's options.
    EXPECT_EQ(m_settings->global(AppearanceOption::CleanShelf), QStringLiteral("true"));
    EXPECT_EQ(m_settings->global(AppearanceOption::ShelfEdge), QStringLiteral("subtle"));
    EXPECT_EQ(m_settings->global(AppearanceOption::MinimizedWindows), QStringLiteral("collected"));
    EXPECT_EQ(m_settings->global(AppearanceOption::IconSize),
              rawValue(m_core.themes->iconPreferences()->size()))
        << "the earlier provider still answers";

    EXPECT_EQ(callbacks.worldCleanShelf(), std::nullopt) << "no world shown";
    test::await(m_core.themes->reapplyCurrentLook());
    ASSERT_TRUE(m_core.themes->shownRecipeID());
    const QString shown = *m_core.themes->shownRecipeID();
    EXPECT_EQ(callbacks.worldCleanShelf(), std::nullopt) << "the global true is not the world's";
    EXPECT_EQ(callbacks.worldDockSize(), std::nullopt);

    m_settings->setOverride(AppearanceOption::CleanShelf, QStringLiteral("false"), shown);
    m_settings->setOverride(AppearanceOption::DockSize, QStringLiteral("large"), shown);
    m_settings->setOverride(AppearanceOption::MinimizedWindows, QStringLiteral("stacked"), shown);
    EXPECT_EQ(callbacks.worldCleanShelf(), false);
    EXPECT_EQ(callbacks.worldDockSize(), QStringLiteral("large"));
    EXPECT_EQ(callbacks.worldMinimizedStyle(), std::nullopt)
        << "not a style: no value, not collected";
    m_settings->setOverride(AppearanceOption::MinimizedWindows, QStringLiteral("separateCards"),
                            shown);
    EXPECT_EQ(callbacks.worldMinimizedStyle(), MinimizedWindowsStyle::SeparateCards);
    m_settings->setOverride(AppearanceOption::CleanShelf, QStringLiteral("yes"), m_world);
    EXPECT_EQ(callbacks.worldCleanShelf(), false) << "another world's value is not asked";

    // An app's own style counts only from its item layer of the shown world.
    const QString mail = QStringLiteral("/apps/Mail.desktop");
    EXPECT_EQ(AppComposition::itemAppIconStyle(m_core.themes, mail), std::nullopt);
    m_settings->setOverride(AppearanceOption::AppIconStyle, QStringLiteral("tinted"), shown);
    EXPECT_EQ(AppComposition::itemAppIconStyle(m_core.themes, mail), std::nullopt) << "the world's";
    m_settings->setOverride(AppearanceOption::AppIconStyle, QStringLiteral("painted"), shown, mail);
    EXPECT_EQ(AppComposition::itemAppIconStyle(m_core.themes, mail), DockAppIconStyle::Painted);
    EXPECT_EQ(AppComposition::itemAppIconStyle(nullptr, mail), std::nullopt);

    ASSERT_TRUE(host().areas().appSymbols->showsOwnApp());
    EXPECT_FALSE(host().areas().appSymbols->showsOwnApp()());
    rig.sizes->changeShowsBrivel(true);
    EXPECT_TRUE(host().areas().appSymbols->showsOwnApp()());
}

} // namespace
} // namespace brivel
