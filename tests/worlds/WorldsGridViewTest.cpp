// SPDX-License-Identifier: MIT
#include "worlds/WorldsGridView.h"

#include "foundation/AppFolders.h"
#include "foundation/Error.h"
#include "worlds/FeaturedWorlds.h"
#include "worlds/FeaturedWorldsView.h"

#include "support/Await.h"
#include "support/MenuEntries.h"
#include "worlds/FeaturedTestSupport.h"
#include "worlds/WorldsGridFixture.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brivel {
namespace {

QCoro::Task<QByteArray> gridNoDownload(QUrl, CancelToken)
{
    throw Error(Error::Kind::Network, QStringLiteral("offline"));
    co_return QByteArray();
}

QStringList worldIDs(const QList<WorldCard *> &cards)
{
    QStringList ids;
    for (const WorldCard *card : cards)
        ids.append(card->world().id);
    return ids;
}

QStringList worldIDs(const QList<World> &worlds)
{
    QStringList ids;
    for (const World &world : worlds)
        ids.append(world.id);
    return ids;
}

class WorldsGridViewTest : public test::WorldsGridTest
{
protected:
    /// Chooses `title` in the card's menu for `world`.
    void choose(WorldsGridView &grid, const World &world, const QString &title)
    {
        for (WorldCard *card : grid.cards()) {
            if (card->world().id != world.id)
                continue;
            QMenu menu;
            card->fillMenu(menu);
            QAction *entry = test::menuEntry(menu, title);
            ASSERT_TRUE(entry) << qPrintable(title);
            entry->trigger();
            return;
        }
        FAIL() << "no card for " << qPrintable(world.name);
    }

    FeaturedWorlds m_featured{appSupportFolder(), &m_worlds, gridNoDownload};
};

TEST_F(WorldsGridViewTest, TheEmptyStateFollowsTheSearchAndTheFeaturedWorlds)
{
    WorldsGridView grid(&m_worlds);
    showGrid(grid, 640, 420);
    EXPECT_EQ(grid.emptyText(), QStringLiteral("Looks you wish for will appear here."));
    EXPECT_TRUE(grid.body()->isHidden());
    EXPECT_FALSE(grid.showsFeatured());
    QLabel *empty = nullptr;
    for (QLabel *label : grid.findChildren<QLabel *>())
        if (label->text() == grid.emptyText() && label->isVisible())
            empty = label;
    ASSERT_TRUE(empty);
    EXPECT_GE(empty->height(), 150);
    EXPECT_EQ(empty->width(), 640);
    test::WorldsGridTest::worldsShot(grid, 1, "empty-1x");
    test::WorldsGridTest::worldsShot(grid, 2, "empty-2x");

    // The search field is typed into: the list follows each keystroke.
    QTest::keyClicks(grid.searchField(), QStringLiteral("zzz"));
    EXPECT_EQ(grid.emptyText(), QStringLiteral("No worlds match \u201Czzz\u201D."));
    test::WorldsGridTest::worldsShot(grid, 1, "no-match-1x");
    test::WorldsGridTest::worldsShot(grid, 2, "no-match-2x");
    grid.setSearch(QStringLiteral("  "));
    EXPECT_EQ(grid.emptyText(), QStringLiteral("No worlds match \u201C  \u201D."));

    // Featured worlds arrive: shown only while nothing at all is typed, even spaces hide them.
    m_featured.setEntries(FeaturedWorlds::makeEntries(
        {test::starterWorld(QStringLiteral("fjord"), QStringLiteral("Misty Fjord")),
         test::starterWorld(QStringLiteral("dune"), QStringLiteral("Dunes"))}));
    m_worlds.setFeatured(&m_featured);
    EXPECT_FALSE(grid.showsFeatured());
    EXPECT_EQ(grid.emptyText(), QStringLiteral("No worlds match \u201C  \u201D."));
    grid.setSearch(QString());
    settle();
    EXPECT_TRUE(grid.showsFeatured());
    ASSERT_TRUE(grid.featuredView());
    EXPECT_EQ(grid.featuredView()->tiles().size(), 2);
    EXPECT_EQ(grid.featuredView()->tileWidth(), 150);
    EXPECT_FALSE(grid.body()->isHidden());
    // In the body: the hint where the user's own worlds go, then the featured tiles below it.
    EXPECT_EQ(grid.emptyText(), QStringLiteral("Looks you wish for will appear here."));
    QLabel *hint = nullptr;
    for (QLabel *label : grid.body()->findChildren<QLabel *>()) {
        EXPECT_NE(label->text(), QStringLiteral("Your worlds"));
        if (label->text() == grid.emptyText())
            hint = label;
    }
    ASSERT_TRUE(hint);
    EXPECT_LT(hint->geometry().bottom(), grid.featuredView()->y());
    test::WorldsGridTest::worldsShot(grid, 1, "featured-only-1x");

    // The first wish's world comes first, above the starters offered to everyone.
    const World wished = paintedWorld(QStringLiteral("Misty Garden"), 0, QColor(0x2E, 0x6B, 0x5A));
    m_library.saveWorld(wished);
    settle();
    ASSERT_EQ(grid.cards().size(), 1);
    EXPECT_TRUE(hint->isHidden());
    EXPECT_LT(
        grid.cards().first()->mapTo(grid.body(), QPoint(0, grid.cards().first()->height())).y(),
        grid.featuredView()->y());
    test::WorldsGridTest::worldsShot(grid, 1, "own-above-featured-1x");
    test::WorldsGridTest::worldsShot(grid, 2, "own-above-featured-2x");
    m_library.removeWorld(wished.id, std::nullopt);
    settle();

    grid.setSearch(QStringLiteral("f"));
    EXPECT_FALSE(grid.showsFeatured());
    EXPECT_EQ(grid.emptyText(), QStringLiteral("No worlds match \u201C"
                                               "f"
                                               "\u201D."));
    grid.setSearch(QString());
    m_featured.setEntries({});
    EXPECT_FALSE(grid.showsFeatured());
    EXPECT_TRUE(grid.body()->isHidden());
}

TEST_F(WorldsGridViewTest, CardsShowOwnWorldsFavouritesFirstInColumnsAtLeast150Wide)
{
    const World harbor = paintedWorld(QStringLiteral("Harbor"), 1, QColor(0x3A, 0x6E, 0x9A));
    const World forest = paintedWorld(QStringLiteral("Forest & Fern"), 3, QColor(0x3C, 0x7A, 0x4A));
    World dunes = paintedWorld(QStringLiteral("Golden Dunes at the End of a Very Long Day"), 0,
                               QColor(0xC8, 0x8A, 0x3C));
    dunes.isFavorite = true;
    m_library.saveWorld(dunes);
    World starter = paintedWorld(QStringLiteral("Harbor Starter"), 9, QColor(0x80, 0x40, 0x80));
    starter.starterSlug = QStringLiteral("harbor");
    m_library.saveWorld(starter);
    m_worlds.setLiving(&m_living);
    m_living.living.insert(harbor.id, true);
    World plain = test::savedWorld(QStringLiteral("Plain Colours"), std::nullopt, 2);
    m_library.saveWorld(plain);
    writeThumbnail(plain, QColor(0x90, 0x90, 0xA0));

    WorldsGridView grid(&m_worlds);
    showGrid(grid, 560, 420);
    const QStringList own{dunes.id, forest.id, plain.id, harbor.id};
    EXPECT_EQ(worldIDs(grid.shownWorlds()), own);
    EXPECT_EQ(worldIDs(grid.cards()), own);
    EXPECT_EQ(grid.emptyText(), QString());

    // Three columns in 560 points less the scroll bar: each card at least 150 wide, 12 apart.
    const QList<WorldCard *> cards = grid.cards();
    ASSERT_EQ(cards.size(), 4);
    EXPECT_GE(cards[0]->width(), 150);
    EXPECT_EQ(cards[1]->x() - cards[0]->geometry().right() - 1, 12);
    EXPECT_EQ(cards[1]->y(), cards[0]->y());
    EXPECT_GT(cards[3]->y(), cards[0]->geometry().bottom());
    EXPECT_EQ(cards[3]->y() - cards[0]->geometry().bottom() - 1, 12);
    EXPECT_EQ(cards[3]->x(), cards[0]->x());
    EXPECT_EQ(cards[2]->livingControl(), WorldCard::LivingControl::None); // colours only
    test::WorldsGridTest::worldsShot(grid, 1, "grid-1x");
    test::WorldsGridTest::worldsShot(grid, 2, "grid-2x");

    // The starter's name matches, yet it never gets a card; spaces list every own world.
    grid.setSearch(QStringLiteral("harbor"));
    EXPECT_EQ(worldIDs(grid.shownWorlds()), QStringList{harbor.id});
    grid.setSearch(QStringLiteral("starter"));
    EXPECT_EQ(grid.emptyText(), QStringLiteral("No worlds match \u201Cstarter\u201D."));
    grid.setSearch(QStringLiteral("   "));
    settle();
    EXPECT_EQ(worldIDs(grid.shownWorlds()), own);
    ASSERT_EQ(worldIDs(grid.cards()), own);
    // A card that stays keeps its widget and takes the new copy of its world.
    WorldCard *first = grid.cards().first();
    m_library.renameWorld(dunes.id, QStringLiteral("Dunes"));
    EXPECT_EQ(grid.cards().first(), first);
    EXPECT_EQ(first->world().name, QStringLiteral("Dunes"));
}

TEST_F(WorldsGridViewTest, CardsAreMadeOnlyAsTheyScrollIntoViewOfThePageThatHoldsThem)
{
    for (int i = 0; i < 40; ++i)
        m_library.saveWorld(test::savedWorld(QStringLiteral("World %1").arg(i), std::nullopt, i));
    // As in the home view: the grid grows in a page, and the page scrolls.
    QScrollArea page;
    page.setWidgetResizable(true);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->addSpacing(200);
    auto *grid = new WorldsGridView(&m_worlds, {}, content);
    layout->addWidget(grid);
    page.setWidget(content);
    showGrid(page, 500, 420);
    EXPECT_EQ(grid->findChildren<QAbstractScrollArea *>().size(), 0)
        << "a scroll area inside the page";
    const qsizetype first = grid->cards().size();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 40);
    QScrollBar *bar = page.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Scrolled to the end: the last rows are made, the ones jumped over are not.
    bar->setValue(bar->maximum());
    const qsizetype atEnd = grid->cards().size();
    EXPECT_GT(atEnd, first);
    EXPECT_LT(atEnd, 40);
    EXPECT_EQ(grid->cards().last()->world().name, QStringLiteral("World 0"));
    for (int value = 0; value <= bar->maximum(); value += 40)
        bar->setValue(value);
    EXPECT_EQ(grid->cards().size(), 40);

    // A taller page shows more rows without a scroll: their cards are made.
    QScrollArea tall;
    tall.setWidgetResizable(true);
    auto *shown = new WorldsGridView(&m_worlds);
    tall.setWidget(shown);
    showGrid(tall, 500, 300);
    const qsizetype short_ = shown->cards().size();
    tall.resize(500, 900);
    settle();
    EXPECT_GT(shown->cards().size(), short_);
}

TEST_F(WorldsGridViewTest, DeletingKeepsTheWorldOnScreenAndNamesItsCopy)
{
    const World harbor = paintedWorld(QStringLiteral("Harbor"), 1);
    const World forest = paintedWorld(QStringLiteral("Forest"), 2);
    test::await(m_worlds.applyWorld(harbor.id));
    WorldsGridView grid(&m_worlds);
    showGrid(grid, 520, 420);

    choose(grid, harbor, QStringLiteral("Delete\u2026"));
    QMessageBox *dialog = grid.deleteConfirmation();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(grid.deleting()->id, harbor.id);
    EXPECT_EQ(dialog->text(), QStringLiteral("Delete \u201CHarbor\u201D from My Worlds?"));
    EXPECT_EQ(dialog->informativeText(),
              QStringLiteral("Only Brivel's saved painting for this look is removed. Your files "
                             "are never touched."));
    QAbstractButton *confirm = nullptr;
    for (QAbstractButton *button : dialog->buttons())
        if (dialog->buttonRole(button) == QMessageBox::DestructiveRole)
            confirm = button;
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->text(), QStringLiteral("Delete World"));
    test::WorldsGridTest::worldsShot(*dialog, 1, "delete-dialog-1x");
    confirm->click();
    EXPECT_FALSE(grid.deleting());
    const QString onScreen = QStringLiteral(
        "\u201CHarbor\u201D is on your desktop now. Switch to another look "
        "first, then delete it.");
    EXPECT_EQ(grid.notice(), onScreen);
    EXPECT_TRUE(m_library.worldForID(harbor.id));
    EXPECT_TRUE(worldIDs(grid.cards()).contains(harbor.id));
    test::WorldsGridTest::worldsShot(grid, 1, "notice-1x");

    // Dismissing deletes nothing.
    choose(grid, forest, QStringLiteral("Delete\u2026"));
    ASSERT_TRUE(grid.deleteConfirmation());
    grid.deleteConfirmation()->reject();
    EXPECT_FALSE(grid.deleting());
    EXPECT_TRUE(m_library.worldForID(forest.id));

    // The dialog names the copy taken at "Delete…", even after a rename elsewhere.
    choose(grid, forest, QStringLiteral("Delete\u2026"));
    m_library.renameWorld(forest.id, QStringLiteral("Woods"));
    dialog = grid.deleteConfirmation();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->text(), QStringLiteral("Delete \u201CForest\u201D from My Worlds?"));
    for (QAbstractButton *button : dialog->buttons())
        if (dialog->buttonRole(button) == QMessageBox::DestructiveRole)
            button->click();
    EXPECT_FALSE(m_library.worldForID(forest.id));
    EXPECT_FALSE(grid.notice());
    EXPECT_EQ(worldIDs(grid.cards()), QStringList{harbor.id});
}

TEST_F(WorldsGridViewTest, RenameOpensWithTheNameKeepsFortyCharactersAndIgnoresAnEmptyName)
{
    const World harbor = paintedWorld(QStringLiteral("Harbor"), 1);
    WorldsGridView grid(&m_worlds);
    showGrid(grid, 520, 420);

    const auto field = [&grid] {
        return grid.renameAlert()->findChild<QLineEdit *>(QStringLiteral("name"));
    };
    const auto press = [&grid](const QString &title) {
        for (QPushButton *button : grid.renameAlert()->findChildren<QPushButton *>())
            if (button->text() == title)
                return button->click();
        FAIL() << qPrintable(title);
    };

    choose(grid, harbor, QStringLiteral("Rename\u2026"));
    ASSERT_TRUE(grid.renameAlert());
    EXPECT_EQ(grid.renameAlert()->windowTitle(), QStringLiteral("Rename World"));
    EXPECT_EQ(grid.renaming()->id, harbor.id);
    EXPECT_EQ(field()->text(), QStringLiteral("Harbor"));
    test::WorldsGridTest::worldsShot(*grid.renameAlert(), 1, "rename-1x");
    field()->setText(QString(41, QLatin1Char('x')));
    EXPECT_EQ(grid.newName(), QString(41, QLatin1Char('x')));
    press(QStringLiteral("Rename"));
    EXPECT_FALSE(grid.renaming());
    EXPECT_EQ(m_library.worldForID(harbor.id)->name, QString(40, QLatin1Char('x')));

    choose(grid, harbor, QStringLiteral("Rename\u2026"));
    EXPECT_EQ(field()->text(), QString(40, QLatin1Char('x')));
    field()->clear();
    press(QStringLiteral("Rename"));
    EXPECT_EQ(m_library.worldForID(harbor.id)->name, QString(40, QLatin1Char('x')));

    choose(grid, harbor, QStringLiteral("Rename\u2026"));
    field()->setText(QStringLiteral("Bay"));
    press(QStringLiteral("Cancel"));
    EXPECT_FALSE(grid.renaming());
    EXPECT_EQ(m_library.worldForID(harbor.id)->name, QString(40, QLatin1Char('x')));
}

} // namespace
} // namespace brivel
