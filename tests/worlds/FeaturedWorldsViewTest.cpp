// SPDX-License-Identifier: MIT
#include "worlds/FeaturedWorldsView.h"

#include "art/pipeline/ArtCache.h"
#include "foundation/AppFolders.h"
#include "foundation/OneShotEvent.h"
#include "foundation/ReadableText.h"
#include "worlds/FeaturedBundle.h"
#include "worlds/FeaturedWorldTile_p.h"
#include "worlds/FeaturedWorlds.h"
#include "worlds/WorldLibrary.h"
#include "worlds/WorldThumbnailRendering.h"
#include "worlds/WorldsController.h"

#include "support/Await.h"
#include "support/TestFiles.h"
#include "worlds/FeaturedTestSupport.h"
#include "worlds/WorldEngineFixture.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class ViewNoThumbnails final : public WorldThumbnailRendering
{
public:
    bool render(const DesktopStyle &, const QString &) override { return false; }
};

/// Holds every download until released, then fails it as an unreachable server would.
QCoro::Task<QByteArray> heldFeaturedDownload(OneShotEvent release)
{
    co_await release;
    throw Error(Error::Kind::Network, QStringLiteral("offline"));
}

class FeaturedWorldsViewTest : public test::WorldEngineTest
{
protected:
    FeaturedWorldsViewTest()
    {
        m_keptWorlds.into = &m_library;
        const QMap<QString, QString> clip{
            {QStringLiteral("world.json"), QStringLiteral("https://example.org/w.json")},
            {QStringLiteral("living/source.mp4"), QStringLiteral("https://example.org/c.mp4")}};
        m_fjord = test::starterWorld(QStringLiteral("fjord"), QStringLiteral("Misty Fjord"), clip,
                                     QStringLiteral("a misty fjord at dawn"));
        m_dune = test::starterWorld(
            QStringLiteral("dune"), QStringLiteral("Desert Dunes at Golden Hour"),
            {{QStringLiteral("world.json"), QStringLiteral("https://example.org/d.json")}});
        m_moss = test::starterWorld(
            QStringLiteral("moss"), QStringLiteral("Moss"),
            {{QStringLiteral("world.json"), QStringLiteral("https://example.org/m.json")}});
        m_featured.setEntries(FeaturedWorlds::makeEntries({m_fjord, m_dune, m_moss}));
    }
    ~FeaturedWorldsViewTest() override
    {
        m_release.fire();
        (void)QTest::qWaitFor([this] { return !m_featured.applying(); });
    }

    /// Gives the fjord starter a cached thumbnail and puts the dune starter's world on screen.
    void furnish()
    {
        QImage picture(320, 180, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient sky(0, 0, 0, 180);
        sky.setColorAt(0, QColor(0x5A, 0x7D, 0x9A));
        sky.setColorAt(1, QColor(0x1F, 0x3B, 0x4D));
        painter.fillRect(picture.rect(), sky);
        painter.setBrush(QColor(0x2E, 0x4A, 0x3A));
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(QPolygon({{0, 180}, {90, 70}, {170, 180}}));
        painter.drawPolygon(QPolygon({{130, 180}, {250, 50}, {320, 140}, {320, 180}}));
        painter.end();
        QDir().mkpath(appSupportFolder() + QStringLiteral("/featured"));
        ASSERT_TRUE(picture.save(appSupportFolder() + QStringLiteral("/featured/fjord.png")));
        test::await(m_featured.loadThumbnails({m_fjord, m_dune, m_moss}));

        const std::optional<World> dune = FeaturedBundle::record(
            test::compactJson(test::serverWorldJson(QStringLiteral("dune"))), m_dune,
            QStringLiteral("featured-dune"), m_library.now());
        ASSERT_TRUE(dune);
        ArtCache::Manifest manifest;
        manifest.id = *dune->artID;
        manifest.createdAt = m_library.now();
        test::writeFile(appSupportFolder() + QStringLiteral("/art/") + *dune->artID
                            + QStringLiteral("/manifest.json"),
                        test::compactJson(manifest.toJson()));
        m_library.saveWorld(*dune);
        test::await(m_worlds.applyWorld(dune->id));
    }

    static QImage featuredShot(QWidget &view, double ratio, const char *name)
    {
        return test::shotOnWindow(view, ratio, "BRIVEL_FEATURED_PNG", name);
    }

    static QLabel *labelWithText(QWidget &view, const QString &text)
    {
        for (QLabel *label : view.findChildren<QLabel *>())
            if (label->text() == text)
                return label;
        return nullptr;
    }

    WorldLibrary m_library{WorldLibraryStore(WorldLibraryStore::defaultRoot()),
                           ArtCache(ArtCache::defaultRoot()), std::nullopt, &m_clock};
    ViewNoThumbnails m_renderer;
    WorldsController m_worlds{&m_library, &engine(), &m_renderer};
    OneShotEvent m_release;
    FeaturedWorlds m_featured{
        appSupportFolder(), &m_worlds,
        [release = m_release](QUrl, CancelToken) { return heldFeaturedDownload(release); }};
    StarterWorld m_fjord;
    StarterWorld m_dune;
    StarterWorld m_moss;
};

TEST_F(FeaturedWorldsViewTest, TheGridShowsItsTitleTilesInFittingColumnsAndTheirState)
{
    furnish();
    FeaturedWorldsView grid(&m_featured, 160, false);
    grid.resize(160 * 3 + 12 * 2 + 40, grid.heightForWidth(160 * 3 + 12 * 2 + 40));
    grid.show();
    ASSERT_EQ(grid.tiles().size(), 4);
    EXPECT_EQ(grid.columnCount(), 3);
    ASSERT_TRUE(labelWithText(grid, QStringLiteral("Featured worlds")));

    const QList<FeaturedWorldTile *> tiles = grid.tiles();
    EXPECT_EQ(tiles[0]->entry().id(), QStringLiteral("starter-fjord"));
    EXPECT_EQ(tiles[1]->entry().id(), QStringLiteral("starter-fjord-animated"));
    EXPECT_EQ(tiles[1]->badges(),
              QList<FeaturedWorldTile::Badge>{FeaturedWorldTile::Badge::Animated});
    // Both tiles of one starter show its one thumbnail.
    ASSERT_TRUE(tiles[0]->thumbnail());
    EXPECT_EQ(tiles[0]->thumbnail()->cacheKey(), tiles[1]->thumbnail()->cacheKey());
    EXPECT_FALSE(tiles[3]->thumbnail());
    EXPECT_EQ(tiles[2]->badges(),
              QList<FeaturedWorldTile::Badge>{FeaturedWorldTile::Badge::OnYourDesktop});
    EXPECT_TRUE(tiles[0]->badges().isEmpty());
    // Spare width is shared: the three columns are wider than a tile and each tile sits centred.
    EXPECT_EQ(tiles[0]->x(), 6);
    EXPECT_EQ(tiles[3]->y(), tiles[0]->y() + tiles[0]->height() + 12);
    EXPECT_EQ(tiles[3]->x(), tiles[0]->x());

    // Narrower than two tiles and a gap: one column.
    grid.resize(160 * 2 + 11, 600);
    EXPECT_EQ(grid.columnCount(), 1);
    grid.resize(160 * 3 + 12 * 2 + 40, grid.heightForWidth(160 * 3 + 12 * 2 + 40));

    const QImage one = featuredShot(grid, 1, "grid-1x");
    const QImage two = featuredShot(grid, 2, "grid-2x");
    // The placeholder is a faint wash, the thumbnail its own picture.
    const QPoint fjordMiddle = tiles[0]->geometry().topLeft() + QPoint(20, 60);
    const QColor oneX = one.pixelColor(fjordMiddle);
    const QColor twoX = two.pixelColor(fjordMiddle * 2);
    EXPECT_NEAR(oneX.red(), twoX.red(), 2);
    EXPECT_NEAR(oneX.green(), twoX.green(), 2);
    EXPECT_NEAR(oneX.blue(), twoX.blue(), 2);
    EXPECT_NE(one.pixelColor(tiles[3]->geometry().topLeft() + QPoint(80, 50)),
              one.pixelColor(fjordMiddle));
}

TEST_F(FeaturedWorldsViewTest, WhileOneTileAppliesOnlyItSpinsAndNoTileTakesClicks)
{
    FeaturedWorldsView grid(&m_featured, 160, false);
    FeaturedWorldsView row(&m_featured, 120, true);
    grid.resize(520, grid.heightForWidth(520));
    row.resize(400, row.sizeHint().height());
    grid.show();
    row.show();

    QTest::mouseClick(grid.tiles()[1], Qt::LeftButton);
    ASSERT_EQ(m_featured.applying(), QStringLiteral("starter-fjord-animated"));
    for (FeaturedWorldsView *view : {&grid, &row}) {
        for (FeaturedWorldTile *tile : view->tiles()) {
            EXPECT_FALSE(tile->isEnabled());
            EXPECT_EQ(tile->isShowingProgress(),
                      tile->entry().id() == QStringLiteral("starter-fjord-animated"));
        }
    }
    featuredShot(grid, 2, "applying-2x");
    QTest::mouseClick(grid.tiles()[2], Qt::LeftButton);
    EXPECT_EQ(m_featured.applying(), QStringLiteral("starter-fjord-animated"));

    // The install fails: the grid shows the notice above its tiles, the row never does.
    m_release.fire();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_featured.applying(); }));
    const QString notice = QStringLiteral(
        "\u201CMisty Fjord \u00B7 Animated\u201D couldn't be downloaded. "
        "Check your connection and try again.");
    QLabel *shown = labelWithText(grid, notice);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->isHidden());
    grid.resize(520, grid.heightForWidth(520));
    EXPECT_GT(grid.tiles()[0]->y(), shown->geometry().bottom());
    EXPECT_FALSE(labelWithText(row, notice));
    for (FeaturedWorldTile *tile : grid.tiles()) {
        EXPECT_TRUE(tile->isEnabled());
        EXPECT_FALSE(tile->isShowingProgress());
    }
    // The row scrolls sideways, its scroll bar showing (placed on a later turn).
    QCoreApplication::processEvents();
    QScrollBar *bar = nullptr;
    for (QScrollBar *candidate : row.findChildren<QScrollBar *>())
        if (candidate->orientation() == Qt::Horizontal)
            bar = candidate;
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->maximum(), 0);
    // Whole tiles above it.
    EXPECT_GE(row.tiles()[0]->parentWidget()->parentWidget()->height(), row.tiles()[0]->height());
    featuredShot(grid, 1, "notice-1x");
    featuredShot(row, 1, "row-1x");
    featuredShot(row, 2, "row-2x");

    // Without entries the grid is its title and notice alone, the row an empty scroller.
    m_featured.setEntries({});
    EXPECT_TRUE(grid.tiles().isEmpty());
    EXPECT_TRUE(row.tiles().isEmpty());
    EXPECT_EQ(grid.heightForWidth(520), shown->geometry().bottom() + 1);
}

/// A window ground painted in one colour whatever its palette says, as the Library paints its
/// own backdrop.
class PaintedGround final : public QWidget
{
public:
    explicit PaintedGround(QColor colour)
        : m_colour(colour)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

/// The contrast of the name as drawn: its strongest pixel against the colour most of the pixels
/// behind its letters show.
double renderedNameContrast(const QImage &shot, const QRect &nameRow)
{
    QHash<QRgb, int> counts;
    for (int y = nameRow.top(); y <= nameRow.bottom(); ++y)
        for (int x = nameRow.left(); x <= nameRow.right(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb ground = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(ground))
            ground = it.key();
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, ReadableText::contrast(QColor(it.key()), QColor(ground)));
    return best;
}

// Regression (issue 75): the Library's featured names were the palette's dark text on the
// Library's dark painted backdrop, about 1.4:1.
TEST_F(FeaturedWorldsViewTest, TheNameReadsOnAnyGroundWhateverThePaletteSays)
{
    const struct
    {
        const char *name;
        QColor paletteGround;
        QColor painted;
    } cases[] = {
        {"white picture, dark palette", QColor(18, 6, 15), Qt::white},
        {"black picture, light palette", QColor(0xEC, 0xEC, 0xEC), Qt::black},
        {"white picture, light palette", QColor(0xEC, 0xEC, 0xEC), Qt::white},
        {"black picture, dark palette", QColor(18, 6, 15), Qt::black},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PaintedGround ground(c.painted);
        QPalette palette = ground.palette();
        palette.setColor(QPalette::Window, c.paletteGround);
        ground.setPalette(palette);
        auto *tile = new FeaturedWorldTile(m_featured.entries().first(), 160, &ground);
        tile->move(10, 10);
        ground.resize(180, tile->height() + 20);
        QFont callout = tile->font();
        callout.setPixelSize(12);
        const double advance = QFontMetricsF(callout).horizontalAdvance(
            tile->entry().displayName());
        ASSERT_LT(advance, 150);
        for (const double ratio : {1.0, 2.0}) {
            const QImage shot = featuredShot(ground, ratio, "name-ground");
            // Where the letters are: the name's line, from its leading inset to its end.
            const QRectF name(tile->x() + 4, tile->y() + tile->pictureRect().bottom() + 6, advance,
                              tile->height() - tile->pictureRect().height() - 6);
            const QRect pixels(QPointF(name.topLeft() * ratio).toPoint(),
                               QPointF(name.bottomRight() * ratio).toPoint() - QPoint(1, 1));
            EXPECT_GE(renderedNameContrast(shot, pixels), ReadableText::minimumContrast) << ratio;
        }
    }
}

} // namespace
} // namespace brivel

namespace brivel {
namespace {

// A row whose pictures have not come in yet, on the Library's dark backdrop and on a light
// window: each tile shows a placeholder that stands out from the ground, and the row adds no
// panel of its own around its tiles.
TEST_F(FeaturedWorldsViewTest, APictureStillToComeShowsAsAVisiblePlaceholderOnAnyGround)
{
    for (const QColor groundColour : {QColor(0x2A, 0x10, 0x22), QColor(0xEC, 0xEC, 0xEC)}) {
        SCOPED_TRACE(qPrintable(groundColour.name()));
        PaintedGround ground(groundColour);
        auto *row = new FeaturedWorldsView(&m_featured, 160, true, &ground);
        ground.resize(420, row->sizeHint().height() + 20);
        row->setGeometry(10, 10, 400, row->sizeHint().height());
        ground.show();
        QCoreApplication::processEvents();
        for (const double ratio : {1.0, 2.0}) {
            const QByteArray name = "placeholder-row-" + groundColour.name().mid(1).toLatin1()
                                    + (ratio > 1 ? "@2x" : "@1x");
            const QImage shot = featuredShot(ground, ratio, name.constData());
            const auto at = [&](QPointF point) {
                return shot.pixelColor((point * ratio).toPoint());
            };
            const QList<FeaturedWorldTile *> tiles = row->findChildren<FeaturedWorldTile *>();
            ASSERT_FALSE(tiles.isEmpty());
            const FeaturedWorldTile *first = tiles.first();
            const QPointF origin = first->mapTo(&ground, QPointF(0, 0));
            const QRectF picture = first->pictureRect().translated(origin);
            EXPECT_GE(ReadableText::contrast(
                          at(picture.center() + QPointF(0, picture.height() / 3)), groundColour),
                      1.25)
                << "the placeholder vanishes into the ground";
            // Beside the last tile, and between the row's top and the first tile: the ground.
            const FeaturedWorldTile *last = tiles.last();
            const QPointF afterLast = last->mapTo(&ground, QPointF(last->width() + 6, 10));
            if (afterLast.x() < 405) {
                EXPECT_EQ(at(afterLast), groundColour) << "the row lays a panel behind its tiles";
            }
            EXPECT_EQ(at(QPointF(picture.center().x(), picture.bottom() + 2)), groundColour);
        }
        ground.hide();
    }
}

} // namespace
} // namespace brivel
