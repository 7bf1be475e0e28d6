// SPDX-License-Identifier: MIT
#include "worlds/WorldCard.h"

#include "folders/SceneFolderCoordinator.h"
#include "foundation/ConfirmationPrompting.h"
#include "look/AppearanceSettings.h"
#include "worlds/RepaintBanner.h"
#include "worlds/WorldThumbnailView.h"
#include "worlds/WorldsGridView.h"
#include "worlds/WorldsMenu.h"

#include "support/Await.h"
#include "support/LocaleScope.h"
#include "support/MenuEntries.h"
#include "worlds/WorldsGridFixture.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace brivel {
namespace {

/// A stand-in for the Living/Still corner control that remembers what it was built with.
class CardTestToggle final : public QWidget
{
public:
    CardTestToggle(const World &world, bool animated, QWidget *parent)
        : QWidget(parent)
        , worldID(world.id)
        , isAnimated(animated)
    {
    }
    QSize sizeHint() const override { return {22, 22}; }
    QString worldID;
    bool isAnimated = false;
};

struct FolderPicturesCall
{
    ThemeRecipe recipe;
    bool hasPrompter = false;
    ThemeShowing *themes = nullptr;
};

QCoro::Task<> recordFolderPictures(QList<FolderPicturesCall> *calls, ThemeRecipe recipe,
                                   std::shared_ptr<ConfirmationPrompting> prompter,
                                   ThemeShowing *themes)
{
    calls->append({std::move(recipe), prompter != nullptr, themes});
    co_return;
}

/// The menu's entries: a section as "[title]", a divider "---", a checked entry with " ✓".
QStringList cardMenuTitles(const QMenu &menu)
{
    QStringList titles;
    for (const QAction *action : menu.actions()) {
        if (action->isSeparator())
            titles.append(action->text().isEmpty() ? QStringLiteral("---")
                                                   : u'[' + action->text() + u']');
        else
            titles.append(action->text()
                          + (action->isChecked() ? QStringLiteral(" \u2713") : QString()));
    }
    return titles;
}

class WorldCardTest : public test::WorldsGridTest
{
protected:
    explicit WorldCardTest(ThemeController::OptionalParts with = {})
        : WorldsGridTest(std::move(with))
    {
    }

    WorldCardSeams seams()
    {
        WorldCardSeams seams;
        seams.paintFolderPicturesAction = [this](ThemeRecipe recipe,
                                                 std::shared_ptr<ConfirmationPrompting> prompter,
                                                 ThemeShowing *themes) {
            return recordFolderPictures(&m_folderCalls, std::move(recipe), std::move(prompter),
                                        themes);
        };
        seams.livingCardToggle = [](LivingWorldsController &, const World &world, bool animated,
                                    QWidget *parent) {
            return new CardTestToggle(world, animated, parent);
        };
        return seams;
    }

    QStringList menuFor(WorldCard &card)
    {
        QMenu menu;
        card.fillMenu(menu);
        return cardMenuTitles(menu);
    }

    void setVideoAvailable(bool available)
    {
        LivingWorldsController::Parts parts;
        parts.videoAvailable = [available] { return available; };
        m_living.setParts(std::move(parts));
    }

    QList<FolderPicturesCall> m_folderCalls;
};

/// The engine's customisation settings and folder painter, made before the engine; reset: gone.
struct WorldCardPainters
{
    std::optional<AppearanceSettings> customization{std::in_place};
    std::optional<SceneFolderCoordinator> scenes{std::in_place};

    ThemeController::OptionalParts engineParts()
    {
        ThemeController::OptionalParts with;
        with.sceneFolders = &*scenes;
        with.customization = &*customization;
        return with;
    }
};

/// Cards over an engine that can customise worlds and paint their folder pictures.
class WorldCardPaintersTest
    : protected WorldCardPainters
    , public WorldCardTest
{
protected:
    WorldCardPaintersTest()
        : WorldCardTest(engineParts())
    {
    }
};

TEST(WorldCardNameTest, ARefinementsNumberStaysWholeWhenTheNameIsCut)
{
    // Too long for a card of the narrowest column: the end, where the two differ, still shows.
    QFont font;
    font.setPixelSize(12);
    const double width = 150 - 2 * 4;
    const QString parent = QStringLiteral("Quiet Lighthouse Rocky North Shore at Dawn");
    const QString refined = parent + QStringLiteral(" 2");
    const QString shownParent = WorldCard::shownName(parent, font, width);
    const QString shownRefined = WorldCard::shownName(refined, font, width);
    EXPECT_NE(shownRefined, refined); // it is cut
    EXPECT_TRUE(shownRefined.endsWith(QStringLiteral(" 2"))) << qPrintable(shownRefined);
    EXPECT_NE(shownParent, shownRefined);
    EXPECT_TRUE(shownRefined.startsWith(QStringLiteral("Quiet"))) << qPrintable(shownRefined);
    // A name that fits shows whole.
    EXPECT_EQ(WorldCard::shownName(QStringLiteral("Harbor 2"), font, width),
              QStringLiteral("Harbor 2"));
}

TEST_F(WorldCardPaintersTest, TheMenuOffersOnlyWhatTheWorldAllowsAndEndsWithDelete)
{
    const World harbor = paintedWorld(QStringLiteral("Harbor"));
    World favourite = paintedWorld(QStringLiteral("Fjord"), 1);
    favourite.isFavorite = true;
    m_library.saveWorld(favourite);
    const World plain = test::savedWorld(QStringLiteral("Plain"));
    m_library.saveWorld(plain);
    WorldsGridView grid(&m_worlds);
    const QStringList start{QStringLiteral("Apply"), QStringLiteral("Rename\u2026"),
                            QStringLiteral("Favorite")};
    const QStringList end{QStringLiteral("---"), QStringLiteral("Delete\u2026")};

    // The engine can customise and paint folder pictures; the seam must be there too.
    WorldCard bare(harbor, &m_worlds, &grid, seams());
    ASSERT_TRUE(engine().canPaintFolderPictures(harbor.recipe));
    const QStringList both{QStringLiteral("Customize This World\u2026"),
                           QStringLiteral("Paint Folder Pictures\u2026")};
    EXPECT_EQ(menuFor(bare), start + both + end);
    WorldCard unseamed(harbor, &m_worlds, &grid, {});
    EXPECT_EQ(menuFor(unseamed), start + both.mid(0, 1) + end);

    // Nothing attached: no customisation, no folder pictures, no living worlds.
    customization.reset();
    scenes.reset();
    EXPECT_EQ(menuFor(bare), start + end);
    WorldCard liked(favourite, &m_worlds, &grid, seams());
    EXPECT_EQ(menuFor(liked)[2], QStringLiteral("Unfavorite"));

    // Living worlds: "Animated" with a manifest, "Bring to Life…" when clips can be made, else
    // nothing, not even the divider; a colours-only world never.
    m_worlds.setLiving(&m_living);
    EXPECT_EQ(menuFor(bare), start + end);
    setVideoAvailable(true);
    const QStringList bringToLife{QStringLiteral("---"), QStringLiteral("Bring to Life\u2026")};
    EXPECT_EQ(menuFor(bare), start + bringToLife + end);
    m_living.living.insert(harbor.id, true);
    const QStringList animated{QStringLiteral("---"), QStringLiteral("Animated \u2713")};
    EXPECT_EQ(menuFor(bare), start + animated + end);
    m_living.living.insert(plain.id, true);
    WorldCard colours(plain, &m_worlds, &grid, seams());
    EXPECT_EQ(menuFor(colours), start + end);
    EXPECT_EQ(colours.livingControl(), WorldCard::LivingControl::None);

    // "Animated" switches to the opposite of the value the menu was built with.
    QMenu menu;
    bare.fillMenu(menu);
    m_living.living.insert(harbor.id, false);
    test::menuEntry(menu, QStringLiteral("Animated"))->trigger();
    ASSERT_EQ(m_living.livingCalls.size(), 1);
    EXPECT_EQ(m_living.livingCalls[0], std::make_pair(harbor.id, false));
}

TEST_F(WorldCardTest, FavoriteSetsTheOppositeOfWhatTheCardShowed)
{
    const World harbor = paintedWorld(QStringLiteral("Harbor"));
    WorldsGridView grid(&m_worlds);
    WorldCard card(harbor, &m_worlds, &grid, seams());
    QMenu menu;
    card.fillMenu(menu);
    // Another window marks it meanwhile; the card's "Favorite" still means favourite.
    World stored = *m_library.worldForID(harbor.id);
    stored.isFavorite = true;
    m_library.saveWorld(stored);
    test::menuEntry(menu, QStringLiteral("Favorite"))->trigger();
    EXPECT_TRUE(m_library.worldForID(harbor.id)->isFavorite);

    card.setWorld(*m_library.worldForID(harbor.id));
    card.fillMenu(menu);
    test::menuEntry(menu, QStringLiteral("Unfavorite"))->trigger();
    EXPECT_FALSE(m_library.worldForID(harbor.id)->isFavorite);

    // A world removed meanwhile is left alone.
    card.fillMenu(menu);
    EXPECT_EQ(m_worlds.deleteWorld(harbor), WorldRemoval::Removed);
    test::menuEntry(menu, QStringLiteral("Unfavorite"))->trigger();
    EXPECT_FALSE(m_library.worldForID(harbor.id));
}

TEST_F(WorldCardTest, TheCornerControlFollowsTheLivingStateAndBringsToLifeIntoTheNotice)
{
    const World harbor = paintedWorld(QStringLiteral("Harbor"), 0, QColor(0x3A, 0x6E, 0x9A));
    WorldsGridView grid(&m_worlds, seams());
    showGrid(grid, 520, 420);
    ASSERT_EQ(grid.cards().size(), 1);
    WorldCard *card = grid.cards().first();
    EXPECT_EQ(card->livingControl(), WorldCard::LivingControl::None);
    EXPECT_EQ(card->toolTip(),
              QStringLiteral("<p style='white-space:pre'>a lighthouse at Harbor</p>"));

    m_worlds.setLiving(&m_living);
    setVideoAvailable(true);
    Q_EMIT m_living.manifestsChanged();
    ASSERT_EQ(card->livingControl(), WorldCard::LivingControl::BringToLife);
    auto *bring = qobject_cast<QPushButton *>(card->livingControlWidget());
    ASSERT_TRUE(bring);
    EXPECT_EQ(bring->text(), QStringLiteral("Bring to Life\u2026"));
    EXPECT_TRUE(bring->isEnabled());
    // In the picture's bottom-trailing corner.
    EXPECT_EQ(bring->geometry().right(), card->width() - 7);
    EXPECT_EQ(bring->geometry().bottom(), card->thumbnail()->height() - 7);
    test::WorldsGridTest::worldsShot(*card, 1, "card-bring-1x");
    test::WorldsGridTest::worldsShot(*card, 2, "card-bring-2x");

    // The controller brings the world on screen to life; its answer becomes the notice.
    test::await(m_worlds.applyWorld(harbor.id));
    m_living.reply = QStringLiteral("Harbor moves now.");
    bring->click();
    ASSERT_TRUE(QTest::qWaitFor([&grid] { return grid.notice().has_value(); }));
    EXPECT_EQ(grid.notice(), QStringLiteral("Harbor moves now."));
    m_living.reply.reset();
    QMenu menu;
    card->fillMenu(menu);
    test::menuEntry(menu, QStringLiteral("Bring to Life\u2026"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_living.broughtToLife == 2; }));
    EXPECT_FALSE(grid.notice()); // no answer clears it

    // A manifest gives the Living/Still toggle built with its choice; a change rebuilds it.
    m_living.living.insert(harbor.id, true);
    Q_EMIT m_living.manifestsChanged();
    ASSERT_EQ(card->livingControl(), WorldCard::LivingControl::Toggle);
    auto *toggle = dynamic_cast<CardTestToggle *>(card->livingControlWidget());
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->isAnimated);
    EXPECT_EQ(toggle->worldID, harbor.id);
    m_living.living.insert(harbor.id, false);
    Q_EMIT m_living.manifestsChanged();
    toggle = dynamic_cast<CardTestToggle *>(card->livingControlWidget());
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isAnimated);

    // Without a toggle factory the corner stays empty.
    WorldCard unseamed(*m_library.worldForID(harbor.id), &m_worlds, &grid, {});
    EXPECT_EQ(unseamed.livingControl(), WorldCard::LivingControl::None);
}

TEST_F(WorldCardPaintersTest, ClickingAppliesAndPaintFolderPicturesHandsOverTheRecipe)
{
    const World harbor = paintedWorld(QStringLiteral("Harbor"));
    WorldsGridView grid(&m_worlds);
    WorldCard card(harbor, &m_worlds, &grid, seams());
    card.resize(200, WorldCard::heightFor(200, card.font()));
    card.show();
    QTest::mouseClick(card.thumbnail(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [this, &harbor] { return m_worlds.onScreenRecipeID() == harbor.recipeID; }));

    QMenu menu;
    card.fillMenu(menu);
    test::menuEntry(menu, QStringLiteral("Paint Folder Pictures\u2026"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_folderCalls.isEmpty(); }));
    EXPECT_EQ(m_folderCalls[0].recipe, harbor.recipe);
    EXPECT_TRUE(m_folderCalls[0].hasPrompter);
    EXPECT_EQ(m_folderCalls[0].themes, &engine());
}

TEST_F(WorldCardTest, TheBannerOffersARepaintInDollarsThenSpinsAndNotNowHidesIt)
{
    test::LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    const World harbor = paintedWorld(QStringLiteral("Harbor"), 0, QColor(0x3A, 0x6E, 0x9A), false);
    paintedWorld(QStringLiteral("Forest"), 1, QColor(0x3C, 0x7A, 0x4A));
    WorldsGridView grid(&m_worlds);
    showGrid(grid, 640, 420);
    EXPECT_FALSE(grid.banner());
    test::await(m_worlds.applyWorld(harbor.id));
    settle();
    RepaintBanner *banner = grid.banner();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->message()->text(),
              QStringLiteral(
                  "\u201CHarbor\u201D is back without its painting (it isn't cached anymore)."));
    EXPECT_EQ(banner->repaintButton()->text(), QStringLiteral("Repaint (about $0.03)"));
    EXPECT_EQ(banner->notNowButton()->text(), QStringLiteral("Not Now"));
    EXPECT_TRUE(banner->progress()->isHidden());
    test::WorldsGridTest::worldsShot(grid, 1, "banner-1x");
    test::WorldsGridTest::worldsShot(grid, 2, "banner-2x");

    // The amount follows the user's locale while the banner shows.
    {
        test::LocaleScope german{QLocale(QLocale::German, QLocale::Germany)};
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        EXPECT_EQ(banner->repaintButton()->text(), QStringLiteral("Repaint (about 0,03\u00A0$)"));
    }
    QEvent back(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &back);
    EXPECT_EQ(banner->repaintButton()->text(), QStringLiteral("Repaint (about $0.03)"));
    // A locale of the view's own is followed as well.
    banner->setLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(banner->repaintButton()->text(), QStringLiteral("Repaint (about 0,03\u00A0$)"));

    banner->notNowButton()->click();
    EXPECT_FALSE(m_worlds.repaintOffer());
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid.banner());

    // Offered again: while the repaint runs a spinner stands in for the buttons.
    test::await(m_worlds.applyWorld(harbor.id));
    banner = grid.banner();
    ASSERT_TRUE(banner);
    m_producer.hold = true;
    banner->repaintButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_worlds.isRepainting(); }));
    settle();
    EXPECT_TRUE(banner->repaintButton()->isHidden());
    EXPECT_TRUE(banner->notNowButton()->isHidden());
    EXPECT_FALSE(banner->progress()->isHidden());
    test::WorldsGridTest::worldsShot(grid, 1, "banner-repainting-1x");
    test::WorldsGridTest::worldsShot(grid, 2, "banner-repainting-2x");
    m_producer.release.fire();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_worlds.isRepainting(); }));
    EXPECT_FALSE(m_worlds.repaintOffer());
    ASSERT_TRUE(QTest::qWaitFor([&grid] { return !grid.banner(); }));
}

TEST_F(WorldCardTest, TheWorldsMenuListsEightFavouritesThenEightRecentAndApplies)
{
    WorldsMenu menu(&m_worlds);
    EXPECT_FALSE(menu.isEnabled());
    EXPECT_FALSE(menu.menuAction()->isEnabled());
    EXPECT_EQ(menu.title(), QStringLiteral("My Worlds"));

    // Only a starter world: the menu is enabled all the same.
    World starter = test::savedWorld(QStringLiteral("Starter"), std::nullopt, 0);
    starter.starterSlug = QStringLiteral("moss");
    m_library.saveWorld(starter);
    EXPECT_TRUE(menu.menuAction()->isEnabled());
    Q_EMIT menu.aboutToShow();
    EXPECT_EQ(cardMenuTitles(menu),
              (QStringList{QStringLiteral("[Recent]"), QStringLiteral("Starter")}));

    QStringList favourites;
    for (int i = 1; i <= 12; ++i) {
        World world = test::savedWorld(QStringLiteral("Fav %1").arg(i), std::nullopt, i);
        world.isFavorite = true;
        m_library.saveWorld(world);
        favourites.prepend(world.name);
    }
    m_library.saveWorld(test::savedWorld(QStringLiteral("Rock & Roll"), std::nullopt, 20));
    Q_EMIT menu.aboutToShow();
    const QStringList titles = cardMenuTitles(menu);
    const QStringList recentHead{QStringLiteral("[Recent]"), QStringLiteral("Rock && Roll")};
    EXPECT_EQ(titles, QStringList(QStringLiteral("[Favorites]")) + favourites.mid(0, 8) + recentHead
                          + favourites.mid(0, 7));

    menu.resize(menu.sizeHint());
    test::WorldsGridTest::worldsShot(menu, 1, "menu-1x");
    test::WorldsGridTest::worldsShot(menu, 2, "menu-2x");

    // Choosing an entry applies its world.
    const World rock = m_library.recentWorlds(1).first();
    test::menuEntry(menu, QStringLiteral("Rock && Roll"))->trigger();
    ASSERT_TRUE(
        QTest::qWaitFor([this, &rock] { return m_worlds.onScreenRecipeID() == rock.recipeID; }));

    // Exactly eight favourites are all listed; without favourites there is no section.
    QMenu host;
    for (const World &world : m_library.favoriteWorlds().mid(8)) {
        World plain = world;
        plain.isFavorite = false;
        m_library.saveWorld(plain);
    }
    WorldsMenu::fill(host, &m_worlds);
    EXPECT_EQ(cardMenuTitles(host).indexOf(QStringLiteral("[Recent]")), 9);
    for (World world : m_library.favoriteWorlds()) {
        world.isFavorite = false;
        m_library.saveWorld(world);
    }
    WorldsMenu::fill(host, &m_worlds);
    EXPECT_EQ(cardMenuTitles(host).first(), QStringLiteral("[Recent]"));
    EXPECT_EQ(cardMenuTitles(host).size(), 9);
}

} // namespace
} // namespace brivel
