// SPDX-License-Identifier: MIT
#include "engine/theme/ThemeController.h"

#include "engine/ThemeControllerFixture.h"

#include "look/DesktopAppearanceKind.h"
#include "look/DesktopAppearance.h"
#include "foundation/NoticePresenting.h"
#include "living/ProgressPillPanel.h"
#include "look/AppearanceSettings.h"
#include "look/customize/CustomizePresenting.h"

#include "support/Await.h"
#include "support/FakeClock.h"
#include "support/FakePrompter.h"
#include "support/FakeSleeper.h"
#include "support/LocaleScope.h"

#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using namespace std::chrono_literals;
using test::await;
using MoreOutcome = WorldFolderPainting::MoreScenesOutcome;

const QString customizeMailKey = QStringLiteral("org.gnome.Evolution");

class CustomizeFakeNotices final : public NoticePresenting
{
public:
    void present(const QString &message, const QString &informativeText) override
    {
        notices.append({message, informativeText});
    }
    QList<std::pair<QString, QString>> notices;
};

class CustomizeFakePanel final : public CustomizePresenting
{
public:
    void show(const CustomizeViewInputs &view) override { views.append(view); }
    QList<CustomizeViewInputs> views;
};

class ThemeCustomizeTest : public ThemeControllerTest
{
protected:
    ThemeCustomizeTest()
    {
        m_with.prompter = &m_prompter;
        m_with.notices = &m_notices;
        m_with.sceneFolders = &m_scenes;
        m_with.appSymbols = &m_symbols;
        m_with.customization = &*m_customization;
        const QStringList dockApps{dockAppEntry(QStringLiteral("firefox")),
                                   dockAppEntry(customizeMailKey)};
        m_with.dockAppPaths = [dockApps]() { return dockApps; };
        // The living worlds' switch a test gives.
        m_with.worldAnimation = [this](const QString &world) {
            return m_animation ? m_animation(world) : std::nullopt;
        };
        QObject::connect(&engine(), &ThemeController::customizeRequested, &engine(),
                         [this](const CustomizeViewInputs &view) { m_panel.show(view); });
    }

    /// Makes a painted world current and gives it a stored record of `subjects` pictures.
    QString currentPaintedWorld(int subjects)
    {
        const ThemeRecipe world = themeWorld(QStringLiteral("Harbour"),
                                             QStringLiteral("a lighthouse"));
        await(engine().applyWorld(world, std::nullopt, std::nullopt));
        const QString id = ThemeController::recipeID(world);
        SceneVignetteRecord record;
        for (int i = 0; i < subjects; ++i)
            record.subjects.append(QStringLiteral("subject %1").arg(i));
        m_scenes.records.insert(id, record);
        return id;
    }

    QString itemPainting(const QString &world, const QString &item) const
    {
        return m_customization->overrides().items.value(world).value(item).value(
            AppearanceOption::Painting);
    }

    test::LocaleScope m_locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    test::FakePrompter m_prompter;
    CustomizeFakeNotices m_notices;
    CustomizeFakePanel m_panel;
    std::optional<AppearanceSettings> m_customization{std::in_place}; // reset: none
    ThemeController::WorldAnimation m_animation;
};

// ---------------------------------------------------------------------------------------------
// Repainting one Dock object

TEST_F(ThemeCustomizeTest, RepaintingAsksFirstAndPaintsOnlyAnAppInTheDock)
{
    struct Case
    {
        const char *name;
        QString key;
        bool confirms;
        bool painted;
    };
    const Case cases[] = {
        {"dock app, confirmed", customizeMailKey, true, true},
        {"dock app, declined", customizeMailKey, false, false},
        {"no dock app, confirmed", QStringLiteral("org.example.Gone"), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_prompter.requests.clear();
        m_prompter.confirms = c.confirms;
        m_symbols.repaints.clear();

        engine().repaintObject(c.key, QStringLiteral("Mail"),
                               QStringLiteral("the Dock's Repaint Icon"));

        EXPECT_EQ(m_prompter.requests,
                  (QList<ConfirmationRequest>{
                      {QStringLiteral("Repaint “Mail”?"),
                       QStringLiteral(
                           "Brivel will paint a new object for it in this world, for a few cents."),
                       QStringLiteral("Repaint"), QStringLiteral("Not Now")}}));
        const QList<ThemeFakeSymbols::Repaint> expected =
            c.painted ? QList<ThemeFakeSymbols::Repaint>{{customizeMailKey,
                                                          QStringLiteral("the Dock's Repaint Icon"),
                                                          0.05}}
                      : QList<ThemeFakeSymbols::Repaint>{};
        EXPECT_EQ(m_symbols.repaints, expected);
    }
    EXPECT_FALSE(m_prompter.offeredDontAskAgain);
}

// ---------------------------------------------------------------------------------------------
// A new folder picture for one item

TEST_F(ThemeCustomizeTest, ANewFolderPictureGivesTheItemTheFirstNewIndex)
{
    const QString world = currentPaintedWorld(12);
    const QString item = QStringLiteral("66306:1234");
    m_scenes.moreOutcome = MoreOutcome{
        MoreOutcome::Kind::Painted, QStringLiteral("Painted 4 more folder pictures."), {}};

    await(engine().paintNewFolderPicture(item));

    EXPECT_EQ(
        m_prompter.requests,
        (QList<ConfirmationRequest>{
            {QStringLiteral("Paint a new folder picture?"),
             QStringLiteral("Brivel will paint 4 new folder pictures from this world, for about "
                            "$0.075; this item gets the first."),
             QStringLiteral("Paint"), QStringLiteral("Not Now")}}));
    ASSERT_EQ(m_scenes.more.size(), 1);
    EXPECT_EQ(m_scenes.more.first().first, engine().sceneFolderWorld(world));
    EXPECT_EQ(m_scenes.more.first().second, 4);
    EXPECT_EQ(itemPainting(world, item), QStringLiteral("12"));
}

TEST_F(ThemeCustomizeTest, ANewFolderPictureChangesNothingUnlessAskedAndPainted)
{
    struct Case
    {
        const char *name;
        bool art;
        bool record;
        bool confirms;
        MoreOutcome::Kind outcome;
        bool asked;
        bool painting;
    };
    const Case cases[] = {
        {"declined", true, true, false, MoreOutcome::Kind::Painted, true, false},
        {"painting failed", true, true, true, MoreOutcome::Kind::Failed, true, true},
        {"already painting", true, true, true, MoreOutcome::Kind::AlreadyPainting, true, true},
        {"no record", true, false, true, MoreOutcome::Kind::Painted, false, false},
        {"no art", false, true, true, MoreOutcome::Kind::Painted, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_prompter.requests.clear();
        m_prompter.confirms = c.confirms;
        m_scenes.more.clear();
        m_scenes.records.clear();
        m_scenes.moreOutcome = MoreOutcome{c.outcome, {}, QStringLiteral("No painter")};
        QString world = currentPaintedWorld(3);
        if (!c.record)
            m_scenes.records.clear();
        if (!c.art) {
            ThemeRecipe plain = ThemeRecipe::defaultRecipe();
            plain.name = QStringLiteral("Plain");
            await(engine().applyWorld(plain, std::nullopt, std::nullopt));
            world = ThemeController::recipeID(plain);
            SceneVignetteRecord boat;
            boat.subjects = {QStringLiteral("a boat")};
            m_scenes.records.insert(world, boat);
        }

        await(engine().paintNewFolderPicture(QStringLiteral("name:Notes")));

        EXPECT_EQ(m_prompter.requests.size(), c.asked ? 1 : 0);
        EXPECT_EQ(m_scenes.more.size(), c.painting ? 1 : 0);
        EXPECT_TRUE(m_customization->overrides().items.isEmpty());
    }
}

// ---------------------------------------------------------------------------------------------
// More folder pictures for the world

TEST_F(ThemeCustomizeTest, MoreFolderPicturesAskWithTheCostAndShowProgress)
{
    currentPaintedWorld(12);
    const auto prompter = std::make_shared<test::FakePrompter>();
    const auto pill = std::make_shared<ProgressPillPanel>(m_sleeper);
    m_scenes.holdMore = true;
    m_scenes.moreOutcome = MoreOutcome{
        MoreOutcome::Kind::Painted, QStringLiteral("Painted 4 more folder pictures."), {}};
    m_sleeper.setHolding(true);

    bool done = false;
    auto run = [](ThemeController *engine, std::shared_ptr<test::FakePrompter> prompter,
                  std::shared_ptr<ProgressPillPanel> pill, bool *done) -> QCoro::Task<> {
        co_await engine->paintMoreFolderPictures(prompter, pill);
        *done = true;
    }(&engine(), prompter, pill, &done);

    EXPECT_EQ(prompter->requests,
              (QList<ConfirmationRequest>{
                  {QStringLiteral("Paint more folder pictures for “Harbour”?"),
                   QStringLiteral("Brivel will paint 4 more folder pictures from this world, for "
                                  "about $0.075."),
                   QStringLiteral("Paint"), QStringLiteral("Not Now")}}));
    EXPECT_FALSE(prompter->offeredDontAskAgain);
    EXPECT_EQ(pill->text(), QStringLiteral("Painting 4 more folder pictures for “Harbour”…"));
    EXPECT_TRUE(pill->isBusy());
    EXPECT_TRUE(m_prompter.requests.isEmpty()); // the caller's prompter, not the engine's

    const qint64 revision = engine().appearance()->revision();
    m_scenes.releaseMore.fire();
    ASSERT_TRUE(QTest::qWaitFor([&done]() { return done; }));
    EXPECT_EQ(pill->text(), QStringLiteral("Painted 4 more folder pictures."));
    EXPECT_FALSE(pill->isBusy());
    // The new pictures are shown with the world's look applied again.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return engine().appearance()->revision() > revision; }));

    EXPECT_EQ(m_sleeper.requested(), QList<std::chrono::milliseconds>{4s});
    EXPECT_TRUE(pill->isShown());
    m_sleeper.releaseAll();
    EXPECT_FALSE(pill->isShown());
}

TEST_F(ThemeCustomizeTest, MoreFolderPicturesSettleThePillByOutcome)
{
    struct Case
    {
        const char *name;
        MoreOutcome outcome;
        QString shown; // empty: hidden at once
        QList<std::pair<QString, QString>> notices;
    };
    const Case cases[] = {
        {"already painting",
         {MoreOutcome::Kind::AlreadyPainting, {}, {}},
         QStringLiteral("Folder pictures for this world are already being painted. They'll appear "
                        "when ready."),
         {}},
        {"failed",
         {MoreOutcome::Kind::Failed, {}, QStringLiteral("Painting isn't available right now.")},
         {},
         {{QStringLiteral("Couldn't paint more folder pictures"),
           QStringLiteral("Painting isn't available right now.")}}},
        {"nothing", {}, {}, {}},
    };
    currentPaintedWorld(12);
    m_sleeper.setHolding(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_notices.notices.clear();
        m_scenes.moreOutcome = c.outcome;
        auto pill = std::make_shared<ProgressPillPanel>(m_sleeper);
        const std::weak_ptr<ProgressPillPanel> watched = pill;

        await(engine().paintMoreFolderPictures(std::make_shared<test::FakePrompter>(), pill));

        EXPECT_EQ(pill->text(), c.shown);
        EXPECT_EQ(pill->isShown(), !c.shown.isEmpty());
        EXPECT_EQ(m_notices.notices, c.notices);
        // The caller may let go of the pill at once; the result still leaves after 4 seconds.
        EXPECT_EQ(m_sleeper.pendingCount(), c.shown.isEmpty() ? 0 : 1);
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(m_sleeper.requested().last(), 4s);
        }
        pill.reset();
        EXPECT_EQ(watched.expired(), c.shown.isEmpty());
        m_sleeper.releaseAll();
        EXPECT_TRUE(watched.expired());
        EXPECT_EQ(m_sleeper.pendingCount(), 0);
    }
}

TEST_F(ThemeCustomizeTest, MoreFolderPicturesForAWorldWithoutArtSayWhy)
{
    const auto prompter = std::make_shared<test::FakePrompter>();
    const auto pill = std::make_shared<ProgressPillPanel>(m_sleeper);

    await(engine().paintMoreFolderPictures(prompter, pill));

    EXPECT_EQ(m_notices.notices,
              (QList<std::pair<QString, QString>>{
                  {QStringLiteral("Can't paint folder pictures here"),
                   QStringLiteral("This world has no painting to paint folder pictures from.")}}));
    EXPECT_TRUE(prompter->requests.isEmpty());
    EXPECT_TRUE(m_scenes.more.isEmpty());
    EXPECT_FALSE(pill->isShown());
}

// ---------------------------------------------------------------------------------------------
// Opening the Customize panel

TEST_F(ThemeCustomizeTest, AnItemsTargetFollowsItsKind)
{
    struct Case
    {
        const char *name;
        std::optional<DesktopAppearanceKind> kind;
        CustomizeTarget::Kind target;
        std::optional<AppearanceOption> preview;
    };
    const Case cases[] = {
        {"folder", DesktopAppearanceKind::Folder, CustomizeTarget::Kind::Folder, std::nullopt},
        {"picture", DesktopAppearanceKind::Image, CustomizeTarget::Kind::File,
         AppearanceOption::ImageFiles},
        {"document", DesktopAppearanceKind::Document, CustomizeTarget::Kind::File,
         AppearanceOption::DocumentFiles},
        {"application", std::nullopt, CustomizeTarget::Kind::File, std::nullopt},
    };
    const QString world = currentPaintedWorld(12);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_panel.views.clear();
        engine().customizeItem(QStringLiteral("66306:77"), QStringLiteral("Notes"), c.kind);
        ASSERT_EQ(m_panel.views.size(), 1);
        const CustomizeViewInputs &view = m_panel.views.first();
        EXPECT_EQ(view.target, (CustomizeTarget{c.target, world, QStringLiteral("66306:77"),
                                                QStringLiteral("Notes"), c.preview}));
        EXPECT_EQ(view.customization, &*m_customization);
        EXPECT_TRUE(view.paintNew && !view.repaintObject && !view.animated);
    }

    // The item's paint action asks for a new folder picture of the current world.
    m_prompter.confirms = false;
    m_panel.views.first().paintNew();
    ASSERT_TRUE(QTest::qWaitFor([this]() { return !m_prompter.requests.isEmpty(); }));
    EXPECT_EQ(m_prompter.requests.first().title, QStringLiteral("Paint a new folder picture?"));
}

TEST_F(ThemeCustomizeTest, ADockObjectsPanelRepaintsFromCustomize)
{
    currentPaintedWorld(0);
    engine().customizeDockObject(customizeMailKey, QStringLiteral("Mail"));
    ASSERT_EQ(m_panel.views.size(), 1);
    const CustomizeViewInputs view = m_panel.views.first();
    EXPECT_EQ(view.target,
              (CustomizeTarget{CustomizeTarget::Kind::DockObject, engine().currentWorldID(),
                               customizeMailKey, QStringLiteral("Mail"), std::nullopt}));
    EXPECT_TRUE(view.paintings.isEmpty() && !view.paintNew);

    view.repaintObject();
    EXPECT_EQ(m_symbols.repaints,
              (QList<ThemeFakeSymbols::Repaint>{
                  {customizeMailKey, QStringLiteral("Customize › Repaint This Object"), 0.05}}));

    // The action holds the engine weakly.
    m_engine.reset();
    m_symbols.repaints.clear();
    view.repaintObject();
    EXPECT_TRUE(m_symbols.repaints.isEmpty());
}

TEST_F(ThemeCustomizeTest, AWorldsPanelCarriesItsWeatherAndAnimationSwitch)
{
    ThemeRecipe recipe = themeWorld(QStringLiteral("Orchard"), QStringLiteral("an apple tree"));
    recipe.ambient.effect = AmbientEffect::Petals;
    const QString id = ThemeController::recipeID(recipe);
    bool animated = true;
    QStringList askedFor;
    m_animation = [&](const QString &world) -> std::optional<CustomizeViewInputs::Binding> {
        askedFor.append(world);
        return CustomizeViewInputs::Binding{
            [&animated]() { return animated; }, [&animated](bool on) { animated = on; }, {}};
    };

    engine().customizeWorld(recipe);

    ASSERT_EQ(m_panel.views.size(), 1);
    const CustomizeViewInputs &view = m_panel.views.first();
    EXPECT_EQ(view.target, (CustomizeTarget{CustomizeTarget::Kind::World, id, std::nullopt,
                                            QStringLiteral("Orchard"), std::nullopt}));
    EXPECT_EQ(view.suggestedWeather, AmbientEffect::Petals);
    EXPECT_EQ(askedFor, QStringList{id});
    ASSERT_TRUE(view.animated.has_value());
    view.animated->set(false);
    EXPECT_FALSE(animated);
    EXPECT_TRUE(!view.paintNew && !view.repaintObject);

    // Without the settings nothing opens.
    m_customization.reset();
    engine().customizeWorld(recipe);
    engine().customizeDockObject(customizeMailKey, QStringLiteral("Mail"));
    engine().customizeItem(QStringLiteral("name:Notes"), QStringLiteral("Notes"), std::nullopt);
    EXPECT_EQ(m_panel.views.size(), 1);
}

// ---------------------------------------------------------------------------------------------
// The world on screen and applying it again

TEST_F(ThemeCustomizeTest, TheWorldOnScreenIsTheShownOneWhileAnotherIsStaged)
{
    const ThemeRecipe shown = themeWorld(QStringLiteral("Harbour"), QStringLiteral("a lighthouse"));
    await(engine().applyWorld(shown, std::nullopt, std::nullopt));
    EXPECT_EQ(engine().currentWorldID(), ThemeController::recipeID(shown));

    engine().setExplicitApplyPending(false);
    const qint64 revision = engine().appearance()->revision();
    await(engine().reapplyCurrentWorld());
    EXPECT_TRUE(engine().explicitApplyPending());
    EXPECT_GT(engine().appearance()->revision(), revision);

    await(engine().stageWorld(
        themeWorld(QStringLiteral("Orchard"), QStringLiteral("an apple tree")), std::nullopt));
    ASSERT_TRUE(engine().stagedRecipeID().has_value());
    EXPECT_EQ(engine().currentWorldID(), ThemeController::recipeID(shown));
}

} // namespace
} // namespace brivel
