// SPDX-License-Identifier: MIT
#include "library/LibraryBrowserModel.h"

#include "library/ArtLibraryKeeper.h"
#include "support/FakeSleeper.h"
#include "support/TestHome.h"

#include <QSignalSpy>

#include <memory>

#include <gtest/gtest.h>

namespace brivel {
namespace {

// A piece made `daysAgo` days before a fixed day, at noon UTC.
LibraryItem browserPiece(const QString &id, LibraryItemKind kind, const QString &world,
                         const QString &worldName, int daysAgo)
{
    LibraryItem item;
    item.id = id;
    item.kind = kind;
    item.world = world;
    item.worldName = worldName;
    item.fileName = id + QStringLiteral(".png");
    item.createdAt = QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC).addDays(-daysAgo);
    return item;
}

QStringList browserIds(const QList<LibraryItem> &items)
{
    QStringList ids;
    for (const LibraryItem &item : items)
        ids.append(item.id);
    return ids;
}

// A keeper over an index holding `items`, and a model over that keeper.
class LibraryBrowserModelHost : public test::TestHomeTest
{
protected:
    LibraryBrowserModel &modelOver(const QList<LibraryItem> &items)
    {
        const ArtLibraryStore store(m_home.root() + QStringLiteral("/library"));
        store.save(ArtLibraryStore::Index{items, {}});
        m_keeper = std::make_unique<ArtLibraryKeeper>(store, ArtLibraryImporter(store), m_sleeper);
        m_model = std::make_unique<LibraryBrowserModel>(*m_keeper);
        return *m_model;
    }

    test::FakeSleeper m_sleeper;
    std::unique_ptr<ArtLibraryKeeper> m_keeper;
    std::unique_ptr<LibraryBrowserModel> m_model;
};

TEST(LibraryBrowserModel, SearchFoldsCaseAndDiacriticsAndSkipsTheWish)
{
    LibraryItem byWorldName = browserPiece(QStringLiteral("a1"), LibraryItemKind::Badge,
                                           QStringLiteral("w1"), QStringLiteral("Golden Hour"), 1);
    LibraryItem byPrompt = browserPiece(QStringLiteral("a2"), LibraryItemKind::Badge,
                                        QStringLiteral("w2"), QStringLiteral("Tide"), 2);
    byPrompt.prompt = QStringLiteral("A bell cast in GOLD");
    LibraryItem byWish = browserPiece(QStringLiteral("a3"), LibraryItemKind::Badge,
                                      QStringLiteral("w3"), QStringLiteral("Tide"), 3);
    byWish.wish = QStringLiteral("gold everywhere");
    byWish.subject = QStringLiteral("gold");
    LibraryItem accented = browserPiece(QStringLiteral("a4"), LibraryItemKind::DockObject,
                                        QStringLiteral("w4"), QStringLiteral("Tide"), 4);
    accented.subjectName = QStringLiteral("Crème brûlée");
    // Only the derived title, "Object of Tide", holds "object".
    LibraryItem byTitle = browserPiece(QStringLiteral("a5"), LibraryItemKind::DockObject,
                                       QStringLiteral("w5"), QStringLiteral("Tide"), 5);
    const QList<LibraryItem> items{byWish, byPrompt, byWorldName, accented, byTitle};

    struct Case
    {
        QString search;
        QStringList ids;
    };
    const Case cases[] = {
        {QStringLiteral("gold"), {QStringLiteral("a1"), QStringLiteral("a2")}},
        {QStringLiteral("  \n"),
         {QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3"), QStringLiteral("a4"),
          QStringLiteral("a5")}},
        {QStringLiteral("BRULEE"), {QStringLiteral("a4")}},
        {QStringLiteral("crème"), {QStringLiteral("a4")}},
        {QStringLiteral("object of"), {QStringLiteral("a5")}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(browserIds(LibraryBrowserModel::filteredItems(items, LibrarySection::All,
                                                                std::nullopt, c.search)),
                  c.ids)
            << c.search.toStdString();
    }
}

TEST(LibraryBrowserModel, SectionsFavouritesAndTheWorldFilterNarrowTheList)
{
    LibraryItem wallpaper = browserPiece(QStringLiteral("b1"), LibraryItemKind::Wallpaper,
                                         QStringLiteral("w1"), QStringLiteral("Tide"), 1);
    LibraryItem loop = browserPiece(QStringLiteral("b2"), LibraryItemKind::LivingLoop,
                                    QStringLiteral("w2"), QStringLiteral("Dune"), 2);
    LibraryItem trash = browserPiece(QStringLiteral("b3"), LibraryItemKind::TrashObject,
                                     QStringLiteral("w1"), QStringLiteral("Tide"), 3);
    trash.isFavorite = true;
    LibraryItem swatch = browserPiece(QStringLiteral("b4"), LibraryItemKind::FrameSwatch, QString(),
                                      QString(), 4);
    swatch.isFavorite = true;
    LibraryItem painting = browserPiece(QStringLiteral("b5"), LibraryItemKind::ScenePainting,
                                        QStringLiteral("w2"), QStringLiteral("Dune"), 5);
    const QList<LibraryItem> items{painting, swatch, trash, loop, wallpaper};

    EXPECT_EQ(browserIds(LibraryBrowserModel::filteredItems(items, LibrarySection::Wallpapers,
                                                            std::nullopt, {})),
              (QStringList{QStringLiteral("b1"), QStringLiteral("b2")}));
    EXPECT_EQ(browserIds(LibraryBrowserModel::filteredItems(items, LibrarySection::Favorites,
                                                            std::nullopt, {})),
              (QStringList{QStringLiteral("b3"), QStringLiteral("b4")}));
    EXPECT_EQ(browserIds(LibraryBrowserModel::filteredItems(items, LibrarySection::All,
                                                            QStringLiteral("w1"), {})),
              (QStringList{QStringLiteral("b1"), QStringLiteral("b3")}));

    const QMap<LibrarySection, int> all = LibraryBrowserModel::sectionCounts(items, std::nullopt);
    const QMap<LibrarySection, int> expectedAll{
        {LibrarySection::All, 5},        {LibrarySection::Worlds, 2},
        {LibrarySection::Wallpapers, 2}, {LibrarySection::DockObjects, 1},
        {LibrarySection::Paintings, 1},  {LibrarySection::Frames, 1},
        {LibrarySection::Favorites, 2}};
    EXPECT_EQ(all, expectedAll);
    const QMap<LibrarySection, int> tide = LibraryBrowserModel::sectionCounts(items,
                                                                              QStringLiteral("w1"));
    const QMap<LibrarySection, int> expectedTide{
        {LibrarySection::All, 2},        {LibrarySection::Worlds, 1},
        {LibrarySection::Wallpapers, 1}, {LibrarySection::DockObjects, 1},
        {LibrarySection::Paintings, 0},  {LibrarySection::Frames, 0},
        {LibrarySection::Favorites, 1}};
    EXPECT_EQ(tide, expectedTide);
}

class LibraryBrowserModelGroups : public LibraryBrowserModelHost
{};

TEST_F(LibraryBrowserModelGroups, AllGroupsByWorldNamedByTheNewestPieceWithBackgroundsFirst)
{
    LibraryItem tideObject = browserPiece(QStringLiteral("c1"), LibraryItemKind::DockObject,
                                          QStringLiteral("tide"), QString(), 0);
    LibraryItem tideWallpaper = browserPiece(QStringLiteral("c2"), LibraryItemKind::Wallpaper,
                                             QStringLiteral("tide"), QStringLiteral("Tide"), 365);
    LibraryItem duneBadge = browserPiece(QStringLiteral("c3"), LibraryItemKind::Badge,
                                         QStringLiteral("dune"), QStringLiteral("Dune"), 3);
    LibraryItem loose = browserPiece(QStringLiteral("c4"), LibraryItemKind::Badge, QString(),
                                     QString(), 1);
    LibraryBrowserModel &model = modelOver({tideWallpaper, duneBadge, loose, tideObject});

    const QList<LibraryGroup> expected{
        {QStringLiteral("tide"),
         QStringLiteral("From an earlier world"),
         {tideWallpaper, tideObject}},
        {QString(), QStringLiteral("From an earlier world"), {loose}},
        {QStringLiteral("dune"), QStringLiteral("Dune"), {duneBadge}},
    };
    EXPECT_EQ(model.groups(), expected);
    EXPECT_EQ(browserIds(model.visibleItems()),
              (QStringList{QStringLiteral("c2"), QStringLiteral("c1"), QStringLiteral("c4"),
                           QStringLiteral("c3")}));

    // The world list names the same world by its newest named piece and leaves out "".
    const QList<LibraryWorld> worlds = LibraryBrowserModel::worlds(model.items());
    const QList<LibraryWorld> expectedWorlds{
        {QStringLiteral("dune"), QStringLiteral("Dune"), duneBadge, 1},
        {QStringLiteral("tide"), QStringLiteral("Tide"), tideWallpaper, 2},
    };
    EXPECT_EQ(worlds, expectedWorlds);

    // Any other section: one group, backgrounds first, each part newest first; empty stays.
    model.setSection(LibrarySection::Favorites);
    EXPECT_EQ(model.groups(), (QList<LibraryGroup>{
                                  {QStringLiteral("favorites"), QStringLiteral("Favorites"), {}}}));
    // The model reads the keeper's live list.
    QSignalSpy itemsSpy(&model, &LibraryBrowserModel::itemsChanged);
    m_keeper->setFavorite(duneBadge, true);
    EXPECT_EQ(itemsSpy.count(), 1);
    EXPECT_EQ(browserIds(model.visibleItems()), QStringList{QStringLiteral("c3")});
    model.setSection(LibrarySection::Worlds);
    EXPECT_EQ(browserIds(model.visibleItems()),
              (QStringList{QStringLiteral("c2"), QStringLiteral("c1"), QStringLiteral("c4"),
                           QStringLiteral("c3")}));
}

TEST(LibraryBrowserModel, WorldsAreOrderedByNameWithNumbersAsNumbersAndCoveredByAWallpaper)
{
    LibraryItem loop = browserPiece(QStringLiteral("d1"), LibraryItemKind::LivingLoop,
                                    QStringLiteral("w10"), QStringLiteral("world 10"), 0);
    LibraryItem oldWallpaper = browserPiece(QStringLiteral("d2"), LibraryItemKind::Wallpaper,
                                            QStringLiteral("w10"), QStringLiteral("world 10"), 9);
    LibraryItem nine = browserPiece(QStringLiteral("d3"), LibraryItemKind::Badge,
                                    QStringLiteral("w9"), QStringLiteral("World 9"), 1);
    const QList<LibraryWorld> worlds = LibraryBrowserModel::worlds({loop, oldWallpaper, nine});
    ASSERT_EQ(worlds.size(), 2);
    EXPECT_EQ(worlds[0].id, QStringLiteral("w9"));
    EXPECT_EQ(worlds[1].id, QStringLiteral("w10"));
    EXPECT_EQ(worlds[1].cover, oldWallpaper); // a living loop is no cover while a wallpaper is
    EXPECT_EQ(worlds[0].cover, nine);
}

class LibraryBrowserModelMoves : public LibraryBrowserModelHost
{
protected:
    // Five badges of one world, m0 the newest; m0 and m1 hold "harbour" in their prompts.
    void SetUp() override
    {
        for (int i = 0; i < 5; ++i) {
            items.append(browserPiece(QStringLiteral("m%1").arg(i), LibraryItemKind::Badge,
                                      QStringLiteral("w"), QStringLiteral("W"), i));
        }
        items[0].prompt = QStringLiteral("A harbour");
        items[1].prompt = QStringLiteral("A harbour at dusk");
    }

    QList<LibraryItem> items;
};

TEST_F(LibraryBrowserModelMoves, ArrowsWalkTheVisiblePiecesAndStopAtTheEnds)
{
    LibraryBrowserModel &model = modelOver(items);
    struct Case
    {
        int columns;
        std::optional<QString> from;
        LibraryMove step;
        QString to;
    };
    const Case cases[] = {
        {3, std::nullopt, LibraryMove::Down, QStringLiteral("m0")},
        {3, QStringLiteral("gone"), LibraryMove::Left, QStringLiteral("m0")},
        {3, QStringLiteral("m4"), LibraryMove::Right, QStringLiteral("m4")},
        {3, QStringLiteral("m1"), LibraryMove::Up, QStringLiteral("m0")},
        {3, QStringLiteral("m1"), LibraryMove::Down, QStringLiteral("m4")},
        {3, QStringLiteral("m3"), LibraryMove::Down, QStringLiteral("m4")},
        {3, QStringLiteral("m2"), LibraryMove::Left, QStringLiteral("m1")},
        {0, QStringLiteral("m2"), LibraryMove::Down, QStringLiteral("m3")},
        {1, QStringLiteral("m2"), LibraryMove::Up, QStringLiteral("m1")},
    };
    for (const Case &c : cases) {
        model.setColumns(c.columns);
        model.setSelection(c.from);
        model.moveSelection(c.step);
        EXPECT_EQ(model.selection(), c.to)
            << c.columns << " " << c.from.value_or("-").toStdString();
    }
}

TEST_F(LibraryBrowserModelMoves, AHiddenSelectionIsStillFoundButTheNextArrowStartsOver)
{
    LibraryBrowserModel &model = modelOver(items);
    model.setSelection(QStringLiteral("m3"));
    model.setSearch(QStringLiteral("harbour"));
    EXPECT_EQ(model.selectedItem(QStringLiteral("m3")), items[3]);
    EXPECT_EQ(model.selectedItem(QStringLiteral("none")), std::nullopt);
    model.moveSelection(LibraryMove::Right);
    EXPECT_EQ(model.selection(), QStringLiteral("m0"));

    model.setSearch(QStringLiteral("nothing like it"));
    model.moveSelection(LibraryMove::Right); // nothing visible: nothing happens
    EXPECT_EQ(model.selection(), QStringLiteral("m0"));
}

TEST_F(LibraryBrowserModelMoves, ChoosingASectionOrWorldDropsTheSelectionButNotThePanels)
{
    LibraryBrowserModel &model = modelOver(items);
    QSignalSpy sections(&model, &LibraryBrowserModel::sectionChanged);
    QSignalSpy worlds(&model, &LibraryBrowserModel::worldChanged);
    model.setSelection(QStringLiteral("m1"));
    model.openDetail();
    model.togglePreview();
    model.setSection(LibrarySection::All); // the section already shown
    EXPECT_EQ(model.selection(), std::nullopt);
    EXPECT_EQ(sections.count(), 0);
    EXPECT_TRUE(model.showsDetail());
    EXPECT_TRUE(model.isPreviewing());

    model.setSection(LibrarySection::Worlds);
    model.selectWorld(QStringLiteral("A"));
    EXPECT_EQ(model.world(), QStringLiteral("A"));
    EXPECT_EQ(model.section(), LibrarySection::All);
    model.setSelection(QStringLiteral("m1"));
    model.selectWorld(QStringLiteral("A"));
    EXPECT_EQ(model.world(), std::nullopt);
    EXPECT_EQ(model.selection(), std::nullopt);
    model.selectWorld(std::nullopt);
    EXPECT_EQ(model.world(), std::nullopt);
    EXPECT_EQ(worlds.count(), 2);
    EXPECT_EQ(sections.count(), 2);

    // Dismiss closes the preview first, then the panel; without a selection nothing opens.
    model.dismiss();
    EXPECT_FALSE(model.isPreviewing());
    EXPECT_TRUE(model.showsDetail());
    model.dismiss();
    EXPECT_FALSE(model.showsDetail());
    model.openDetail();
    model.togglePreview();
    EXPECT_FALSE(model.showsDetail());
    EXPECT_FALSE(model.isPreviewing());
}

} // namespace
} // namespace brivel
