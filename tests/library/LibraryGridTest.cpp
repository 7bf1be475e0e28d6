// SPDX-License-Identifier: MIT
#include "LibraryWindowHost.h"
#include "library/window/LibraryDeleteConfirmation.h"
#include "library/window/LibraryEmptyState.h"
#include "library/window/LibraryGridView.h"
#include "library/window/LibraryGroupHeader.h"
#include "library/window/LibraryScroll.h"
#include "library/window/LibraryTile.h"
#include "library/window/LibraryWorldCard.h"
#include "support/MenuEntries.h"
#include "worlds/FeaturedWorlds.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace brivel {
namespace {

LibraryItem gridPiece(const QString &id, LibraryItemKind kind,
                      const QString &world = QStringLiteral("w1"),
                      const QString &worldName = QStringLiteral("Tide"), int minutesAgo = 0)
{
    LibraryItem item;
    item.id = id;
    item.kind = kind;
    item.world = world;
    item.worldName = worldName;
    item.subjectName = QStringLiteral("Piece ") + id;
    item.prompt = QStringLiteral("A painting of ") + id;
    item.fileName = id + QStringLiteral(".png");
    item.createdAt =
        QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC).addSecs(-60 * minutesAgo);
    return item;
}

QImage gridPicture(const QColor &colour, QSize size = QSize(64, 64))
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}

// `view` drawn at `ratio` over the Library's ink; kept as <stem>-<name>@<ratio>x.png when
// BRIVEL_LIBRARY_PNG names a file stem.
QImage libraryShot(QWidget &view, double ratio, const char *name)
{
    QImage image(view.size() * ratio, QImage::Format_RGBA8888_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(18, 6, 15));
    QPainter painter(&image);
    view.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    if (const QByteArray out = qgetenv("BRIVEL_LIBRARY_PNG"); !out.isEmpty())
        image.save(QStringLiteral("%1-%2@%3x.png")
                       .arg(QString::fromUtf8(out), QLatin1String(name))
                       .arg(ratio));
    return image;
}

void hover(QWidget *widget, QPointF at)
{
    QEnterEvent enter(at, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &enter);
}

class LibraryGridTest : public test::LibraryWindowHost
{
protected:
    LibraryGridView &makeGrid(LibraryActions actions = {}, FeaturedWorlds *featured = nullptr,
                              LibraryGridView::FeaturedRowFactory factory = {})
    {
        m_grid = std::make_unique<LibraryGridView>(*m_model, *m_thumbnails, std::move(actions),
                                                   featured, std::move(factory));
        m_grid->resize(1000, 700);
        m_grid->show();
        QCoreApplication::processEvents();
        return *m_grid;
    }
    // Answers every waiting thumbnail request with a picture of `colour`.
    void answerThumbnails(const QColor &colour)
    {
        for (int i = 0; i < m_thumbnailer.requests().size(); ++i)
            m_thumbnailer.answer(i, gridPicture(colour));
    }

    std::unique_ptr<LibraryGridView> m_grid;
};

TEST(LibraryTileGeometry, BackgroundsFillAWideFrameOtherPiecesFitASquareInsideTwelvePercent)
{
    const struct
    {
        LibraryItemKind kind;
        double size;
        QSizeF picture;
        double padding;
    } cases[] = {
        {LibraryItemKind::Wallpaper, 160, {320, 200}, 0},
        {LibraryItemKind::LivingLoop, 280, {560, 350}, 0},
        {LibraryItemKind::DockObject, 160, {160, 160}, 19.2},
        {LibraryItemKind::Badge, 120, {120, 120}, 14.4},
    };
    for (const auto &c : cases) {
        const LibraryItem item = gridPiece(QStringLiteral("p"), c.kind);
        SCOPED_TRACE(libraryItemKindRawValue(c.kind).toStdString());
        EXPECT_EQ(LibraryTile::pictureSize(item, c.size), c.picture);
        EXPECT_DOUBLE_EQ(LibraryTile::picturePadding(item, c.size), c.padding);
    }
    EXPECT_EQ(LibraryWorldCard::pictureSize(160), QSizeF(320, 200));
}

TEST(LibraryTileLook, AWallpaperFillsItsFrameADockObjectKeepsItsPaddingAndAMissingPictureSpins)
{
    const QColor red(255, 0, 0);
    LibraryTile wallpaper(gridPiece(QStringLiteral("w"), LibraryItemKind::Wallpaper),
                          gridPicture(red, QSize(64, 32)), 160, false);
    LibraryTile object(gridPiece(QStringLiteral("d"), LibraryItemKind::DockObject),
                       gridPicture(red), 160, false);
    const QImage wide = wallpaper.grab().toImage();
    const QImage square = object.grab().toImage();
    const QPoint origin(LibraryTile::bleed().left(), LibraryTile::bleed().top());
    EXPECT_EQ(wallpaper.tileRect().width(), 320);
    // The wallpaper reaches the frame's edges (inside the rounded corner and the hairline).
    EXPECT_EQ(wide.pixelColor(origin + QPoint(160, 4)), red);
    EXPECT_EQ(wide.pixelColor(origin + QPoint(4, 100)), red);
    // The Dock object stays 19.2 points inside, centred.
    EXPECT_NE(square.pixelColor(origin + QPoint(80, 12)), red);
    EXPECT_EQ(square.pixelColor(origin + QPoint(80, 22)), red);
    EXPECT_EQ(square.pixelColor(origin + QPoint(80, 80)), red);

    LibraryTile waiting(gridPiece(QStringLiteral("x"), LibraryItemKind::DockObject), std::nullopt,
                        160, false);
    EXPECT_FALSE(waiting.hasImage());
    waiting.setImage(gridPicture(red));
    EXPECT_EQ(waiting.grab().toImage().pixelColor(origin + QPoint(80, 80)), red);
}

TEST(LibraryTileLook, TheStarShowsOnHoverOrForAFavouriteAndHoverAloneGrowsTheTile)
{
    LibraryItem plain = gridPiece(QStringLiteral("p"), LibraryItemKind::DockObject);
    LibraryTile tile(plain, std::nullopt, 160, false);
    tile.show();
    EXPECT_TRUE(tile.favoriteButton()->isHidden());
    tile.setSelected(true);
    EXPECT_EQ(tile.targetScale(), 1.0) << "selection alone does not grow the tile";

    // The pointer itself, so that the platform's own enter and leave agree.
    QTest::mouseMove(&tile, tile.tileRect().center().toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return tile.isHovering(); }, 1000));
    EXPECT_FALSE(tile.favoriteButton()->isHidden());
    EXPECT_EQ(tile.favoriteButton()->toolTip(), QStringLiteral("Add to Favorites"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tile.scale() == 1.02; }, 2000)) << tile.scale();
    QSignalSpy toggled(&tile, &LibraryTile::favoriteToggled);
    tile.favoriteButton()->click();
    EXPECT_EQ(toggled.count(), 1);

    QTest::mouseMove(&tile, QPoint(2, 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tile.isHovering(); }, 1000));
    EXPECT_TRUE(tile.favoriteButton()->isHidden());
    EXPECT_TRUE(QTest::qWaitFor([&] { return tile.scale() == 1.0; }, 2000))
        << "the shadow's room around the tile is not the tile";

    plain.isFavorite = true;
    tile.setItem(plain);
    EXPECT_FALSE(tile.favoriteButton()->isHidden());
    EXPECT_EQ(tile.favoriteButton()->toolTip(), QStringLiteral("Remove from Favorites"));
}

TEST(LibraryTileLook, LabelsNameTheKindAndTheWorldOrAnEarlierWorld)
{
    LibraryItem named = gridPiece(QStringLiteral("a"), LibraryItemKind::TrashObject);
    named.subjectName = QStringLiteral("Brass bin");
    EXPECT_EQ(LibraryTile::accessibleLabel(named), QStringLiteral("Brass bin, Trash, Tide"));
    LibraryItem unknown = named;
    unknown.worldName.clear();
    EXPECT_EQ(LibraryTile::accessibleLabel(unknown),
              QStringLiteral("Brass bin, Trash, From an earlier world"));
    LibraryTile tile(unknown, std::nullopt, 168, false);
    EXPECT_EQ(tile.accessibleName(), LibraryTile::accessibleLabel(unknown));
    EXPECT_EQ(unknown.caption(), QStringLiteral("From an earlier world"));

    // A title too long for one line takes two, the second cut short.
    LibraryItem longTitle = named;
    longTitle.subjectName = QString(QStringLiteral("very long words ")).repeated(12).trimmed();
    const QStringList lines = LibraryTile::titleLines(longTitle, 120);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    EXPECT_GT(LibraryTile::tileHeight(longTitle, 120), LibraryTile::tileHeight(named, 120));
}

TEST(LibraryGridColumns, TheColumnCountFollowsTheWidthAndTheTileSize)
{
    const struct
    {
        double width;
        double tile;
        int columns;
    } cases[] = {{1000, 168, 5}, {1000, 120, 6}, {2000, 280, 6}, {56, 168, 1}, {0, 168, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(LibraryGridView::columnCount(c.width, c.tile), c.columns)
            << c.width << " " << c.tile;
}

TEST_F(LibraryGridTest, AllShowsAHeaderPerWorldWithBackgroundsFirstOtherSectionsNoHeaders)
{
    makeLibrary({gridPiece("d1", LibraryItemKind::DockObject, "w1", "Tide", 1),
                 gridPiece("wp", LibraryItemKind::Wallpaper, "w1", "Tide", 2),
                 gridPiece("d2", LibraryItemKind::DockObject, "w2", "Ember", 5)});
    LibraryGridView &grid = makeGrid();
    EXPECT_EQ(grid.content(), LibraryGridView::Content::Pieces);
    const QList<LibraryGroupHeader *> headers = grid.groupHeaders();
    ASSERT_EQ(headers.size(), 2);
    EXPECT_EQ(headers[0]->title(), QStringLiteral("Tide"));
    EXPECT_EQ(headers[0]->count(), 2);
    EXPECT_EQ(headers[1]->title(), QStringLiteral("Ember"));
    // The wallpaper's wide row comes before the group's Dock object, under the header.
    const QRectF wallpaper = *grid.cellRect("wp");
    const QRectF object = *grid.cellRect("d1");
    EXPECT_EQ(wallpaper.topLeft(), QPointF(28, 28 + LibraryGroupHeader::headerHeight() + 20));
    EXPECT_EQ(wallpaper.width(), 336);
    EXPECT_GT(object.top(), wallpaper.bottom());
    EXPECT_EQ(grid.tiles().size(), 3);

    m_model->setSection(LibrarySection::DockObjects);
    EXPECT_TRUE(grid.groupHeaders().isEmpty());
    EXPECT_EQ(grid.tiles().size(), 2);
    EXPECT_EQ(grid.cellRect("d1")->topLeft(), QPointF(28, 28));
    EXPECT_FALSE(grid.cellRect("wp"));
    EXPECT_EQ(m_model->columns(),
              LibraryGridView::columnCount(grid.scroll()->viewport()->width(), 168));
}

TEST_F(LibraryGridTest, EmptyStatesNameTheSituation)
{
    makeLibrary({gridPiece("d1", LibraryItemKind::DockObject)});
    LibraryGridView &grid = makeGrid();
    m_model->setSection(LibrarySection::Favorites);
    ASSERT_NE(grid.emptyState(), nullptr);
    EXPECT_EQ(grid.emptyState()->title(), QStringLiteral("No favorites yet"));
    EXPECT_EQ(grid.emptyState()->hint(),
              QStringLiteral("Hover over a piece and choose the star to keep it here."));

    m_model->setSection(LibrarySection::All);
    m_model->setSearch(QStringLiteral(" moon "));
    ASSERT_NE(grid.emptyState(), nullptr);
    EXPECT_EQ(grid.emptyState()->title(), QStringLiteral("Nothing matches “moon”"));
    EXPECT_EQ(grid.emptyState()->hint(),
              QStringLiteral("Try a world’s name, an object, or words from a wish."));
    m_model->setSearch(QString());
    EXPECT_EQ(grid.emptyState(), nullptr);
    EXPECT_EQ(grid.content(), LibraryGridView::Content::Pieces);
}

TEST_F(LibraryGridTest, AnEmptyLibraryShowsItsEmptyStateTheFeaturedRowOrAnEmptyWorldsArea)
{
    makeLibrary({});
    FeaturedWorlds featured(m_home.root(), nullptr, {});
    int rowsMade = 0;
    LibraryGridView &grid = makeGrid({}, &featured, [&](FeaturedWorlds &, double tileWidth) {
        ++rowsMade;
        auto *row = new QLabel(QStringLiteral("featured %1").arg(tileWidth));
        row->setFixedHeight(120);
        return row;
    });
    ASSERT_NE(grid.emptyState(), nullptr);
    EXPECT_EQ(grid.emptyState()->title(), QStringLiteral("Nothing here yet"));
    EXPECT_EQ(grid.emptyState()->hint(),
              QStringLiteral("Every piece Brivel paints for your worlds is kept here."));
    EXPECT_EQ(grid.featuredRow(), nullptr);

    StarterWorld starter;
    starter.id = QStringLiteral("s1");
    starter.name = QStringLiteral("Harbour");
    featured.setEntries({FeaturedEntry{starter, false}});
    EXPECT_EQ(grid.emptyState(), nullptr);
    ASSERT_NE(grid.featuredRow(), nullptr);
    EXPECT_EQ(qobject_cast<QLabel *>(grid.featuredRow())->text(), QStringLiteral("featured 336"));
    EXPECT_EQ(grid.featuredRow()->geometry().topLeft(), QPoint(28, 28));

    m_model->setSearch(QStringLiteral("x"));
    EXPECT_EQ(grid.featuredRow(), nullptr) << "a search hides the featured row";
    ASSERT_NE(grid.emptyState(), nullptr);
    m_model->setSearch(QString());
    m_model->setTileSize(200);
    EXPECT_EQ(qobject_cast<QLabel *>(grid.featuredRow())->text(), QStringLiteral("featured 400"));
    EXPECT_EQ(rowsMade, 2);

    m_model->setSection(LibrarySection::Worlds);
    EXPECT_EQ(grid.content(), LibraryGridView::Content::WorldCards);
    EXPECT_EQ(grid.emptyState(), nullptr);
    EXPECT_TRUE(grid.worldCards().isEmpty());
    EXPECT_TRUE(grid.scroll()->isVisible());
}

TEST_F(LibraryGridTest, WorldCardsFilterTheLibraryToTheirWorld)
{
    makeLibrary({gridPiece("a", LibraryItemKind::Wallpaper, "w1", "Tide", 1),
                 gridPiece("b", LibraryItemKind::DockObject, "w1", "Tide", 2),
                 gridPiece("c", LibraryItemKind::Badge, "w2", "Ember", 3)});
    LibraryGridView &grid = makeGrid();
    m_model->setSection(LibrarySection::Worlds);
    const QList<LibraryWorldCard *> cards = grid.worldCards();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0]->world().name, QStringLiteral("Ember"));
    EXPECT_EQ(cards[1]->accessibleName(), QStringLiteral("Tide, 2 pieces"));
    EXPECT_EQ(cards[1]->width() - 14, 336);
    cards[1]->click();
    EXPECT_EQ(m_model->section(), LibrarySection::All);
    EXPECT_EQ(m_model->world(), std::optional<QString>(QStringLiteral("w1")));
    EXPECT_EQ(grid.tiles().size(), 2);
}

TEST_F(LibraryGridTest, PressSelectsDoubleClickOpensDetailsAndTheStarMarksAFavourite)
{
    makeLibrary({gridPiece("a", LibraryItemKind::DockObject, "w1", "Tide", 1),
                 gridPiece("b", LibraryItemKind::DockObject, "w1", "Tide", 2)});
    LibraryGridView &grid = makeGrid();
    LibraryTile *tile = grid.tile("b");
    ASSERT_NE(tile, nullptr);
    const QPoint inside = tile->tileRect().center().toPoint();
    QTest::mouseClick(tile, Qt::LeftButton, {}, inside);
    EXPECT_EQ(m_model->selection(), std::optional<QString>(QStringLiteral("b")));
    EXPECT_TRUE(tile->isSelected());
    EXPECT_FALSE(m_model->showsDetail());
    QTest::mouseDClick(grid.tile("a"), Qt::LeftButton, {}, inside);
    EXPECT_EQ(m_model->selection(), std::optional<QString>(QStringLiteral("a")));
    EXPECT_TRUE(m_model->showsDetail());
    EXPECT_FALSE(tile->isSelected());

    grid.tile("b")->favoriteButton()->click();
    ASSERT_EQ(m_keeper->items().size(), 2);
    EXPECT_TRUE(m_model->selectedItem("b")->isFavorite);
    // The same tile follows the change and keeps its star.
    EXPECT_EQ(grid.tile("b"), tile);
    EXPECT_FALSE(tile->favoriteButton()->isHidden());
}

TEST_F(LibraryGridTest, TilesAreBuiltOnlyNearTheViewAndAskForTheirPictureOnce)
{
    QList<LibraryItem> items;
    for (int i = 0; i < 120; ++i)
        items.append(gridPiece(QStringLiteral("p%1").arg(i, 3, 10, QLatin1Char('0')),
                               LibraryItemKind::DockObject, "w1", "Tide", i));
    makeLibrary(items);
    m_model->setSection(LibrarySection::DockObjects);
    LibraryGridView &grid = makeGrid();
    const qsizetype built = grid.tiles().size();
    EXPECT_GT(built, 0);
    EXPECT_LT(built, 60) << "a 700-point view of 5 columns builds a few rows, not 24";
    EXPECT_EQ(m_thumbnailer.requests().size(), built);
    answerThumbnails(Qt::red);
    for (LibraryTile *tile : grid.tiles())
        EXPECT_TRUE(tile->hasImage());

    // Selecting the last piece scrolls it into view and builds its row.
    m_model->setSelection(QStringLiteral("p119"));
    QScrollBar *bar = grid.scroll()->verticalScrollBar();
    EXPECT_GT(bar->value(), 0);
    ASSERT_NE(grid.tile("p119"), nullptr);
    EXPECT_TRUE(grid.tile("p119")->isSelected());
    EXPECT_EQ(grid.tile("p000"), nullptr);
    EXPECT_LE(grid.cellRect("p119")->bottom(), bar->value() + grid.scroll()->viewport()->height());
    EXPECT_LT(grid.tiles().size(), 60);
}

TEST_F(LibraryGridTest, TheMenuOffersTheUsesThatFitTheKind)
{
    makeLibrary({});
    QList<std::pair<QString, QString>> usedFor;
    QStringList usedHere;
    LibraryActions actions;
    actions.dockApps = [] {
        return QList<LibraryActions::DockApp>{{QStringLiteral("Notes & Co"), QStringLiteral("k1")}};
    };
    actions.useForApp = [&](const LibraryItem &item, const QString &key, const QString &name) {
        usedFor.append({item.id + key, name});
    };
    actions.useInThisWorld = [&](const LibraryItem &item) { usedHere.append(item.id); };
    LibraryGridView &grid = makeGrid(actions);

    const QString useFor = QStringLiteral("Use for");
    const QString useHere = QStringLiteral("Use in This World");
    const struct
    {
        LibraryItemKind kind;
        bool useFor;
        bool useHere;
    } cases[] = {
        {LibraryItemKind::TrashObject, true, true},
        {LibraryItemKind::MinimizedObject, true, true},
        {LibraryItemKind::DockObject, true, false},
        {LibraryItemKind::Badge, false, true},
        {LibraryItemKind::Wallpaper, false, true},
        {LibraryItemKind::FrameSwatch, false, true},
        {LibraryItemKind::ScenePainting, false, false},
        {LibraryItemKind::WidgetFrame, false, false},
        {LibraryItemKind::LivingLoop, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(libraryItemKindRawValue(c.kind).toStdString());
        std::unique_ptr<QMenu> menu(grid.makeMenu(gridPiece("x", c.kind)));
        QStringList want{QStringLiteral("Show Details")};
        if (c.useFor)
            want.append(useFor);
        if (c.useHere)
            want.append(useHere);
        want << QStringLiteral("Add to Favorites") << QStringLiteral("---")
             << QStringLiteral("Delete…");
        EXPECT_EQ(test::menuTitles(*menu), want);
    }

    LibraryItem trash = gridPiece("t", LibraryItemKind::TrashObject);
    trash.isFavorite = true;
    std::unique_ptr<QMenu> menu(grid.makeMenu(trash));
    EXPECT_TRUE(test::menuEntry(*menu, QStringLiteral("Remove from Favorites")));
    QMenu *apps = test::menuEntry(*menu, useFor)->menu();
    ASSERT_NE(apps, nullptr);
    EXPECT_EQ(test::menuTitles(*apps), QStringList{QStringLiteral("Notes && Co")});
    apps->actions()[0]->trigger();
    test::menuEntry(*menu, useHere)->trigger();
    EXPECT_EQ(usedFor, (QList<std::pair<QString, QString>>{{"tk1", "Notes & Co"}}));
    EXPECT_EQ(usedHere, QStringList{"t"});

    test::menuEntry(*menu, QStringLiteral("Show Details"))->trigger();
    EXPECT_EQ(m_model->selection(), std::optional<QString>(QStringLiteral("t")));
    EXPECT_TRUE(m_model->showsDetail());
}

TEST_F(LibraryGridTest, DeleteAsksFirstCancelKeepsEverythingDeleteRemovesThePieceAndTheSelection)
{
    makeLibrary({gridPiece("a", LibraryItemKind::Badge, "w1", "Tide", 1),
                 gridPiece("b", LibraryItemKind::Badge, "w1", "Tide", 2)});
    LibraryGridView &grid = makeGrid();
    m_model->setSelection(QStringLiteral("b"));
    LibraryDeleteConfirmation &confirmation = grid.deleteConfirmation();

    std::unique_ptr<QMenu> menu(grid.makeMenu(m_keeper->items()[0]));
    test::menuEntry(*menu, QStringLiteral("Delete…"))->trigger();
    QMessageBox *box = confirmation.box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Delete this from the Library?"));
    EXPECT_EQ(box->informativeText(),
              QStringLiteral("Its file goes to the Trash. Anything using it now keeps its look."));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(confirmation.deleteButton()->text(), QStringLiteral("Delete"));
    EXPECT_EQ(box->buttonRole(confirmation.deleteButton()), QMessageBox::DestructiveRole);
    EXPECT_EQ(confirmation.deleting()->id, QStringLiteral("a"));
    box->button(QMessageBox::Cancel)->click();
    EXPECT_EQ(confirmation.box(), nullptr);
    EXPECT_FALSE(confirmation.deleting());
    EXPECT_EQ(m_keeper->items().size(), 2);
    EXPECT_EQ(m_model->selection(), std::optional<QString>(QStringLiteral("b")));

    QSignalSpy finished(&confirmation, &LibraryDeleteConfirmation::finished);
    confirmation.ask(m_keeper->items()[0]);
    confirmation.deleteButton()->click();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished[0][0].toBool());
    ASSERT_EQ(m_keeper->items().size(), 1);
    EXPECT_EQ(m_keeper->items()[0].id, QStringLiteral("b"));
    EXPECT_EQ(m_trashed.size(), 1);
    EXPECT_FALSE(m_model->selection()) << "whichever piece was selected";
    EXPECT_EQ(grid.cellRect("a"), std::nullopt);
}

TEST_F(LibraryGridTest, TheWindowsKeysPassThroughTheGrid)
{
    makeLibrary({gridPiece("a", LibraryItemKind::Badge)});
    QWidget window;
    auto *grid = new LibraryGridView(*m_model, *m_thumbnails, {}, nullptr, {}, &window);
    struct KeyCatcher : QObject
    {
        QList<int> keys;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress)
                keys.append(static_cast<QKeyEvent *>(event)->key());
            return false;
        }
    } catcher;
    window.installEventFilter(&catcher);
    window.resize(800, 600);
    grid->resize(800, 600);
    window.show();
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape})
        QTest::keyClick(grid->scroll(), key);
    EXPECT_EQ(catcher.keys,
              (QList<int>{Qt::Key_Down, Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape}));
}

TEST_F(LibraryGridTest, TheGridDrawsSharplyAtBothScales)
{
    QList<LibraryItem> items{gridPiece("wa", LibraryItemKind::Wallpaper, "w1", "Tide", 1),
                             gridPiece("wb", LibraryItemKind::LivingLoop, "w1", "Tide", 2),
                             gridPiece("d1", LibraryItemKind::DockObject, "w1", "Tide", 3),
                             gridPiece("d2", LibraryItemKind::TrashObject, "w1", "Tide", 4),
                             gridPiece("d3", LibraryItemKind::Badge, "w1", "Tide", 5),
                             gridPiece("e1", LibraryItemKind::DockObject, "w2", "", 6),
                             gridPiece("e2", LibraryItemKind::ScenePainting, "w2", "", 7)};
    items[0].wish = QStringLiteral("a harbour at dusk where the lanterns float over the water and "
                                   "the gulls sleep");
    items[3].isFavorite = true;
    items[4].subjectName = QStringLiteral("A very long name for a small brass badge on a shelf");
    makeLibrary(items);
    LibraryGridView &grid = makeGrid();
    grid.resize(1000, 760);
    QCoreApplication::processEvents();
    // Pictures for all but one piece, which keeps its progress indicator.
    for (int i = 0; i < m_thumbnailer.requests().size(); ++i) {
        if (!m_thumbnailer.requests()[i].filePath.endsWith(QStringLiteral("d3.png")))
            m_thumbnailer.answer(i, gridPicture(QColor::fromHsv(i * 50 % 360, 140, 210),
                                                i < 2 ? QSize(160, 100) : QSize(64, 64)));
    }
    m_model->setSelection(QStringLiteral("d1"));
    hover(grid.tile("d2"), grid.tile("d2")->tileRect().center());
    // The selection's and the hover's motions end well within this; the tiles show no sign of it.
    QTest::qWait(600);
    for (double ratio : {1.0, 2.0}) {
        const QImage shot = libraryShot(grid, ratio, "grid");
        EXPECT_EQ(shot.size(), QSize(1000, 760) * ratio);
        // Nothing paints over the window's backdrop between the tiles.
        EXPECT_EQ(shot.pixelColor(QPoint(900, 200) * ratio), QColor(18, 6, 15)) << ratio;
        // The selected tile's outline is gold.
        LibraryTile *selected = grid.tile("d1");
        const QPointF edge = selected->mapTo(&grid,
                                             selected->tileRect().topLeft() + QPointF(60, 0.5));
        const QColor outline = shot.pixelColor((edge * ratio).toPoint());
        EXPECT_GT(outline.red(), 150) << ratio;
        EXPECT_GT(outline.green(), 110) << ratio;
    }
    m_model->setSection(LibrarySection::Worlds);
    answerThumbnails(Qt::darkCyan);
    libraryShot(grid, 1, "worlds");
    libraryShot(grid, 2, "worlds");
    m_model->setSection(LibrarySection::Favorites);
    m_model->setSearch(QStringLiteral("moon"));
    libraryShot(grid, 1, "empty");
    libraryShot(grid, 2, "empty");
}

} // namespace
} // namespace brivel
