// SPDX-License-Identifier: MIT
#include "dock/view/DockTileContent.h"

#include "look/DesktopStyle.h"
#include "folders/SceneFolderIcon.h"
#include "recipe/ThemeArtwork.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace brivel::test {
namespace {

PaintedImage contentPicture(const QColor &color, int side = 64)
{
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    image.fill(color);
    return PaintedImage(image);
}

DockTile contentTile(DockTile::Kind kind, const QString &id = u"tile"_s)
{
    DockTile tile;
    tile.id = id;
    tile.kind = kind;
    tile.label = u"Tile"_s;
    return tile;
}

// A world with painted art: a Trash picture for each state.
std::shared_ptr<const ThemeArtwork> contentArtwork()
{
    QImage empty(32, 32, QImage::Format_RGBA8888_Premultiplied);
    empty.fill(Qt::green);
    QImage full(32, 32, QImage::Format_RGBA8888_Premultiplied);
    full.fill(Qt::red);
    return std::make_shared<const ThemeArtwork>(
        u"art"_s, QImage(),
        QMap<IconCategory, QImage>{{IconCategory::TrashEmpty, empty},
                                   {IconCategory::TrashFull, full}},
        ArtAnalysis{});
}

TEST(DockTileContent, StableIndexIsTheFnvHashOfTheUtf8Bytes)
{
    EXPECT_EQ(stableIndex(QString(), 7), qsizetype(14695981039346656037ull % 7));
    EXPECT_EQ(stableIndex(QString(), 1000), 37);
    EXPECT_EQ(stableIndex(u"a"_s, 1000), 996); // FNV-1a("a") = 0xaf63dc4c8601ec8c
    EXPECT_EQ(stableIndex(u"anything"_s, 1), 0);
    EXPECT_EQ(stableIndex(u"anything"_s, 0), 0);
    EXPECT_EQ(stableIndex(u"anything"_s, -3), 0);
}

TEST(DockTileContent, FolderPaintingIsChosenByTileId)
{
    auto scenes = std::make_shared<SceneVignetteSet>();
    for (int i = 0; i < 5; ++i) {
        QImage image(4, 4, QImage::Format_RGBA8888_Premultiplied);
        image.fill(QColor(i * 40, 0, 0));
        scenes->images.append(image);
    }
    DesktopStyle style = DesktopStyle::standard();
    EXPECT_FALSE(DockTileContent::scenePainting(contentTile(DockTile::Folder{}), style));

    style.sceneFolders = scenes;
    DockTile tile = contentTile(DockTile::Folder{}, u"/home/me/Projects"_s);
    const QImage chosen = *DockTileContent::scenePainting(tile, style);
    EXPECT_EQ(chosen.cacheKey(), scenes->images.at(stableIndex(tile.id, 5)).cacheKey());
    tile.label = u"Renamed"_s;
    tile.path = u"/elsewhere"_s;
    EXPECT_EQ(DockTileContent::scenePainting(tile, style)->cacheKey(), chosen.cacheKey());

    // A folder whose icon carries the painting the desktop shows on it shows that one.
    DockTileContent content;
    content.tile = tile;
    content.desktopStyle = &style;
    EXPECT_EQ(content.folderLook().vignette->cacheKey(), chosen.cacheKey());
    const QImage desktops = scenes->images.at((stableIndex(tile.id, 5) + 1) % 5);
    content.icon.sceneVignette = PaintedImage(desktops);
    EXPECT_EQ(content.folderLook().vignette->cacheKey(), desktops.cacheKey());
}

TEST(DockTileContent, HighlightIsARoundedSquareOfTheTile)
{
    const DockTileContent::Highlight highlight = DockTileContent::highlight(QRectF(10, 20, 50, 50),
                                                                            50);
    EXPECT_DOUBLE_EQ(highlight.rect.width(), 46);
    EXPECT_DOUBLE_EQ(highlight.rect.height(), 46);
    EXPECT_EQ(highlight.rect.center(), QPointF(35, 45));
    EXPECT_NEAR(highlight.radius, 11.04, 1e-12);
}

TEST(DockTileContent, HighlightFillsInTheIndicatorColourAtALowOpacity)
{
    DesktopStyle style = DesktopStyle::standard();
    style.dock.indicatorColor = ThemeColor(1, 0, 0, 1);
    DockTileContent content;
    content.tile = contentTile(DockTile::App{});
    content.metrics.tileSize = 50;
    content.desktopStyle = &style;

    QImage image(50, 50, QImage::Format_RGBA8888_Premultiplied);
    for (const bool highlighted : {false, true}) {
        image.fill(Qt::transparent);
        content.isHighlighted = highlighted;
        QPainter painter(&image);
        content.paint(painter, QRectF(0, 0, 50, 50));
        painter.end();
        const QColor corner = image.pixelColor(25, 25); // inside the outline; the tile has no icon
        EXPECT_EQ(corner.alpha(), highlighted ? 89 : 0) << highlighted;
        if (highlighted) {
            EXPECT_EQ(corner.red(), 255);
        }
    }
}

struct LayoutCase
{
    const char *name;
    DockTile::Kind kind;
    bool painted = false;
    bool freestanding = false;
    bool artwork = false;
    DockIconFrame frame = DockIconFrame::None;
    DockTileContent::Layout want;
};

TEST(DockTileContent, LayoutTakesTheFirstCaseThatApplies)
{
    const PaintedImage own = contentPicture(Qt::blue);
    const auto artwork = contentArtwork();
    using P = DockTileContent::Picture;
    const PaintedImage full = artwork->iconImages().value(IconCategory::TrashFull);
    const DockTile::Kind fullTrash = DockTile::Trash{TrashState::Full};

    const LayoutCase cases[] = {
        {"folder_of_painted_world",
         DockTile::Folder{},
         false,
         false,
         true,
         DockIconFrame::None,
         {P::SceneFolder, own, 48 * 0.96, {}, false, false}},
        {"folder_without_art",
         DockTile::Folder{},
         false,
         false,
         false,
         DockIconFrame::Plate,
         {P::Plain, own, 48 * 0.96, {}, false, false}},
        {"artwork_trash",
         fullTrash,
         false,
         false,
         true,
         DockIconFrame::None,
         {P::Plain, full, 48 * 0.96, {}, false, false}},
        {"artwork_trash_freestanding",
         fullTrash,
         false,
         true,
         true,
         DockIconFrame::None,
         {P::Freestanding, full, 48 * 0.96, {}, false, false}},
        {"painted_trash_over_artwork",
         fullTrash,
         true,
         true,
         true,
         DockIconFrame::None,
         {P::Freestanding, own, 48 * 0.96, {}, true, false}},
        {"painted_trash_not_freestanding",
         fullTrash,
         true,
         false,
         true,
         DockIconFrame::None,
         {P::Plain, own, 48 * 0.96, {}, false, false}},
        {"painted_app_freestanding",
         DockTile::App{},
         true,
         true,
         false,
         DockIconFrame::Plate,
         {P::Freestanding, own, 48 * 0.96, {}, true, false}},
        {"painted_app_never_framed",
         DockTile::App{},
         true,
         false,
         false,
         DockIconFrame::Gilded,
         {P::Plain, own, 48 * 0.96, {}, true, true}},
        {"framed_app",
         DockTile::App{},
         false,
         false,
         false,
         DockIconFrame::Gilded,
         {P::Plain, own, 48 * 0.92, DockIconFrame::Gilded, true, true}},
        {"freestanding_frame_is_a_plate",
         DockTile::App{},
         false,
         true,
         false,
         DockIconFrame::Freestanding,
         {P::Plain, own, 48 * 0.92, DockIconFrame::Plate, true, true}},
        {"plain_app",
         DockTile::App{},
         false,
         false,
         false,
         DockIconFrame::None,
         {P::Plain, own, 48 * 0.96, {}, true, true}},
        {"minimized_window",
         DockTile::Window{},
         true,
         true,
         false,
         DockIconFrame::Plate,
         {P::WindowCard, own, 48 * 0.92, {}, false, false}},
        {"minimized_collection",
         DockTile::MinimizedCollection{},
         false,
         false,
         false,
         DockIconFrame::Plate,
         {P::Plain, own, 48 * 0.96, {}, true, true}},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        DesktopStyle style = DesktopStyle::standard();
        style.dock.iconFrame = c.frame;
        if (c.artwork)
            style.artwork = artwork;
        DockTileContent content;
        content.tile = contentTile(c.kind);
        content.icon = ThemedIcon::plain(own);
        content.icon.isPainted = c.painted;
        content.metrics.freestanding = c.freestanding;
        content.desktopStyle = &style;
        EXPECT_EQ(content.layout(), c.want);
    }
}

// A folder of a painted world is the scene-folder icon (with its tab) at the bottom of the tile,
// its window showing the folder's painting; a new frame version fades in over the previous look.
TEST(DockTileContent, AFolderOfAPaintedWorldIsItsSceneFolderIcon)
{
    auto scenes = std::make_shared<SceneVignetteSet>();
    scenes->images.append(contentPicture(Qt::red).image());
    DesktopStyle style = DesktopStyle::standard();
    style.artwork = contentArtwork();
    style.sceneFolders = scenes;
    DockTileContent content;
    content.tile = contentTile(DockTile::Folder{});
    content.metrics.tileSize = 100;
    content.desktopStyle = &style;
    EXPECT_EQ(content.folderLook().vignette->cacheKey(), scenes->images.first().cacheKey());

    const auto render = [&content] {
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        content.paint(painter, QRectF(0, 0, 100, 100));
        return image;
    };
    // The folder's square of side 96 stands on the tile's bottom edge: top at 4.
    const QRectF folder(2, 4, 96, 96);
    const QPointF window =
        SceneFolderIcon::of(content.folderLook(), true).windowRect(folder).center();
    QImage image = render();
    if (const QString dir = qEnvironmentVariable("BRIVEL_RENDER_DIR"); !dir.isEmpty())
        image.save(dir + QStringLiteral("/dock-folder-tile.png"));
    EXPECT_GT(image.pixelColor(window.toPoint()).red(), 220) << window.x() << "," << window.y();
    EXPECT_LT(image.pixelColor(window.toPoint()).green(), 40);
    EXPECT_EQ(image.pixelColor(50, 8).alpha(), 0); // right of the tab, above the panel

    FolderLook previous = content.folderLook();
    previous.vignette = contentPicture(Qt::blue).image();
    content.folderFade = DockTileContent::Fade<FolderLook>{previous, 0};
    image = render();
    EXPECT_GT(image.pixelColor(window.toPoint()).blue(), 220);
    content.folderFade->progress = 0.5;
    image = render();
    EXPECT_GT(image.pixelColor(window.toPoint()).red(), 70);
    EXPECT_GT(image.pixelColor(window.toPoint()).blue(), 70);
}

TEST(DockTileContent, ShowcaseFolderStandsUnderTheObjectHeight)
{
    DockTileContent content;
    content.metrics = DockMetrics{70, true, true};
    EXPECT_NEAR(content.sceneFolderSide(), 70 * (1 - 0.12 * 36 / 35), 1e-9);
    content.metrics.showcase = false;
    EXPECT_DOUBLE_EQ(content.sceneFolderSide(), 70);
    content.metrics.freestanding = false;
    EXPECT_DOUBLE_EQ(content.sceneFolderSide(), 70 * 0.96);
}

} // namespace
} // namespace brivel::test
