// SPDX-License-Identifier: MIT
#include "dock/view/DockIconProvider.h"

#include "recipe/ArtAnalysis.h"
#include "foundation/MeasuredBounds.h"
#include "art/pixels/PngData.h"
#include "look/DesktopStyle.h"
#include "dock/model/DockContents.h"
#include "symbols/TrashObjects.h"
#include "platform/workspace/FakeWorkspace.h"
#include "recipe/ThemeArtwork.h"
#include "support/FakeImageGenerator.h"
#include "symbols/AppIconResolver.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace brivel::test {
namespace {

const QString kExecutableType = QStringLiteral("application/x-executable");

DockTile appTile(std::optional<QString> path, std::optional<qint32> pid = std::nullopt)
{
    DockTile tile;
    tile.id = path.value_or(QStringLiteral("pid"));
    tile.kind = DockTile::App{};
    tile.path = std::move(path);
    tile.processIdentifier = pid;
    return tile;
}

DockTile kindTile(DockTile::Kind kind, std::optional<QString> path = std::nullopt)
{
    DockTile tile;
    tile.id = QStringLiteral("tile");
    tile.kind = std::move(kind);
    tile.path = std::move(path);
    return tile;
}

DockTile trashTile(TrashState state)
{
    return kindTile(DockTile::Trash{state});
}

// A picture with a centred opaque square of `side` pixels in a clear 64 × 64 field.
PaintedImage squareIn64(int side)
{
    QImage image(64, 64, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    const int start = (64 - side) / 2;
    for (int y = start; y < start + side; ++y)
        for (int x = start; x < start + side; ++x)
            image.setPixelColor(x, y, Qt::black);
    return PaintedImage(image);
}

class DockIconProviderTest : public ::testing::Test
{
protected:
    // A world painted with artwork: the Trash pictures painted, the app icons painted.
    DesktopStyle paintedStyle(bool withTrashArt = true) const
    {
        DesktopStyle style = DesktopStyle::standard();
        style.dock.appIcons.style = DockAppIconStyle::Painted;
        QMap<IconCategory, QImage> icons;
        if (withTrashArt) {
            icons.insert(IconCategory::TrashFull, squareIn64(40).image());
            icons.insert(IconCategory::TrashEmpty, squareIn64(30).image());
        }
        style.artwork = std::make_shared<const ThemeArtwork>(QStringLiteral("art"), QImage(), icons,
                                                             ArtAnalysis());
        return style;
    }

    FakeWorkspace workspace;
    AppIconResolver resolver;
    DockIconProvider provider{workspace, resolver};
};

TEST_F(DockIconProviderTest, OnePathTwiceGivesTheSameHandleFromOneLookup)
{
    const PaintedImage first = provider.iconForPath(QStringLiteral("/apps/a.desktop"));
    const PaintedImage again = provider.icon(appTile(QStringLiteral("/apps/a.desktop")));
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(first, again);
    EXPECT_EQ(workspace.iconForFileCalls, 1);

    // Another spelling of the same folder is another entry.
    provider.iconForPath(QStringLiteral("/a/"));
    provider.iconForPath(QStringLiteral("/a"));
    provider.iconForPath(QStringLiteral("/a/"));
    EXPECT_EQ(workspace.iconForFileCalls, 3);
}

TEST_F(DockIconProviderTest, PlainPictureByKind)
{
    const QImage running = FakeWorkspace::solidIcon(qRgb(0, 200, 0));
    workspace.processIcons.insert(4242, running);

    const PaintedImage runningIcon = provider.icon(appTile(std::nullopt, 4242));
    EXPECT_EQ(runningIcon.image(), running);
    EXPECT_EQ(provider.icon(appTile(std::nullopt, 4242)), runningIcon); // one handle per picture
    EXPECT_EQ(provider.icon(appTile(QStringLiteral("/apps/b.desktop"), 4242)),
              provider.iconForPath(QStringLiteral("/apps/b.desktop")));
    const PaintedImage generic = provider.icon(appTile(std::nullopt));
    EXPECT_EQ(generic.image(), workspace.iconForContentType(kExecutableType));
    EXPECT_EQ(provider.icon(appTile(std::nullopt, 77)), generic); // a pid without an icon
    EXPECT_EQ(provider.icon(kindTile(DockTile::Folder{}, QStringLiteral("/home/u/Downloads"))),
              provider.iconForPath(QStringLiteral("/home/u/Downloads")));

    const PaintedImage symbol = provider.icon(kindTile(DockTile::MinimizedCollection{}));
    EXPECT_EQ(symbol, AppIconResolver::minimizedWindowsSymbol());
    EXPECT_EQ(symbol.pixelSize(), QSize(256, 256));
}

TEST_F(DockIconProviderTest, BrivelsOwnTileShowsBrivelsIconInstalledOrNot)
{
    const DockContents::HiddenApp &own = DockContents::application();
    const DockTile brivel = appTile(own.bundlePath, 4242);

    // Not installed: no theme icon of that name and no desktop entry at the path; the copy that
    // comes with the app, not the workspace's picture of the executable.
    const QImage bundled = provider.icon(brivel).image();
    ASSERT_FALSE(bundled.isNull());
    EXPECT_NE(bundled, workspace.iconForFile(own.bundlePath));
    EXPECT_GT(qAlpha(bundled.pixel(bundled.width() * 26 / 64, bundled.height() * 26 / 64)), 200)
        << "the sparkle's middle is drawn";
    EXPECT_EQ(qAlpha(bundled.pixel(2, bundled.height() - 3)), 0) << "a corner stays clear";

    // Installed: the icon theme's icon of the app's name, as for any other app.
    DockIconProvider installed{workspace, resolver};
    const QImage themed = FakeWorkspace::solidIcon(qRgb(90, 40, 200));
    workspace.namedIcons.insert(own.bundleIdentifier, themed);
    EXPECT_EQ(installed.icon(brivel).image(), themed);
}

TEST_F(DockIconProviderTest, TrashTakesTheThemesTrashElseTheFolderIcon)
{
    const QImage folder = workspace.iconForContentType(QStringLiteral("inode/directory"));
    EXPECT_EQ(provider.icon(trashTile(TrashState::Full)).image(), folder);

    const QImage full = FakeWorkspace::solidIcon(qRgb(200, 0, 0));
    const QImage empty = FakeWorkspace::solidIcon(qRgb(0, 0, 200));
    workspace.namedIcons.insert(QStringLiteral("user-trash-full"), full);
    workspace.namedIcons.insert(QStringLiteral("user-trash"), empty);
    EXPECT_EQ(provider.icon(trashTile(TrashState::Full)).image(), full);
    EXPECT_EQ(provider.icon(trashTile(TrashState::Empty)).image(), empty);
}

TEST_F(DockIconProviderTest, PaintedWorldTrashNeedsACleanShelf)
{
    const DesktopStyle style = paintedStyle();
    const ThemedIcon kept = provider.styledIcon(trashTile(TrashState::Full), style, false);
    EXPECT_EQ(kept, ThemedIcon::plain(provider.icon(trashTile(TrashState::Full))));

    EXPECT_EQ(provider.styledIcon(trashTile(TrashState::Full), style, true).image,
              style.artwork->iconImages().value(IconCategory::TrashFull));
    EXPECT_EQ(provider.styledIcon(trashTile(TrashState::Empty), style, true).image,
              style.artwork->iconImages().value(IconCategory::TrashEmpty));

    // A world that painted no Trash keeps the system picture, clean shelf or not.
    EXPECT_EQ(provider.styledIcon(trashTile(TrashState::Empty), paintedStyle(false), true).image,
              provider.icon(trashTile(TrashState::Empty)));
}

TEST_F(DockIconProviderTest, AFullPaintedTrashTakesTheWorldsFullTrashObjectPaintedOnce)
{
    QTemporaryDir root;
    FakeImageGenerator generator;
    QImage filled(200, 200, QImage::Format_RGBA8888_Premultiplied);
    filled.fill(Qt::transparent);
    QPainter painter(&filled);
    painter.setBrush(Qt::darkGreen);
    painter.drawEllipse(QRect(60, 50, 80, 100));
    painter.end();
    GeneratedImage answer;
    answer.data = *pngData(filled);
    generator.sheets.append(answer);
    generator.sheetGate.emplace();
    TrashObjects objects({root.path(), &generator, nullptr, nullptr});
    provider.setTrashObjects(&objects);
    DesktopStyle style = paintedStyle();
    style.worldID = QString(64, u'e');

    EXPECT_EQ(provider.styledIcon(trashTile(TrashState::Empty), style, true).image,
              style.artwork->iconImages().value(IconCategory::TrashEmpty));
    EXPECT_TRUE(generator.requests.isEmpty()) << "an empty Trash asks for nothing";

    const PaintedImage artworkFull = style.artwork->iconImages().value(IconCategory::TrashFull);
    EXPECT_EQ(provider.styledIcon(trashTile(TrashState::Full), style, true).image, artworkFull)
        << "while painting: the world's artwork";
    provider.styledIcon(trashTile(TrashState::Full), style, true);
    ASSERT_EQ(generator.requests.size(), 1);
    EXPECT_EQ(generator.requests.first().references.first().png,
              *pngData(style.artwork->iconImages().value(IconCategory::TrashEmpty).image()));

    generator.sheetGate->fire();
    const PaintedImage full = objects.fullTrashImage(*style.worldID);
    ASSERT_FALSE(full.isNull());
    EXPECT_EQ(provider.styledIcon(trashTile(TrashState::Full), style, true).image, full);
}

TEST_F(DockIconProviderTest, MinimizedWindowsTileIsPaintedOnlyInAPaintedWorld)
{
    const DockTile tile = kindTile(DockTile::MinimizedCollection{});
    const ThemedIcon painted = provider.styledIcon(tile, paintedStyle(), false);
    EXPECT_EQ(painted, resolver.minimizedIcon(paintedStyle()));
    EXPECT_TRUE(painted.isPainted);

    DesktopStyle framed = paintedStyle();
    framed.dock.appIcons.style = DockAppIconStyle::Framed;
    EXPECT_FALSE(provider.styledIcon(tile, framed, true).isPainted);
    DesktopStyle noArtwork = paintedStyle();
    noArtwork.artwork.reset();
    EXPECT_FALSE(provider.styledIcon(tile, noArtwork, true).isPainted);
}

TEST_F(DockIconProviderTest, AppsGoThroughTheResolverAndFoldersNever)
{
    const QString entry = QStringLiteral("/apps/org.example.Editor.desktop");
    const DesktopStyle style = paintedStyle();

    EXPECT_EQ(provider.styledIcon(appTile(entry), style, true).image, provider.iconForPath(entry));
    const DockTile window = kindTile(DockTile::Window{},
                                     QStringLiteral("/apps/org.example.Mail.desktop"));
    provider.styledIcon(window, style, true);
    EXPECT_EQ(resolver.apps().size(), 2);
    EXPECT_EQ(resolver.apps().value(entry).key, entry); // no entry can be read there

    const DockTile folder = kindTile(DockTile::Folder{}, QStringLiteral("/home/u/Work"));
    EXPECT_EQ(provider.styledIcon(folder, style, true),
              ThemedIcon::plain(provider.iconForPath(QStringLiteral("/home/u/Work"))));
    provider.styledIcon(appTile(std::nullopt, 4242), style, true); // no path: not an app entry
    EXPECT_EQ(resolver.apps().size(), 2);
}

TEST_F(DockIconProviderTest, ObjectBoundsMeasuresEachImageOnce)
{
    const PaintedImage half = squareIn64(32);
    const ObjectBounds measured = provider.objectBounds(half);
    EXPECT_NEAR(measured.widthShare, 0.5, 0.02);
    EXPECT_NEAR(measured.heightShare, 0.5, 0.02);
    EXPECT_EQ(provider.objectBounds(half), measured);
    EXPECT_EQ(provider.measurementCount(), 1);

    // The same pixels in another handle are another image.
    EXPECT_EQ(provider.objectBounds(PaintedImage(half.image())), measured);
    EXPECT_EQ(provider.measurementCount(), 2);
}

TEST_F(DockIconProviderTest, ObjectBoundsTakesAnAttachedMeasurementAsIs)
{
    const PaintedImage image = squareIn64(32);
    const ObjectBounds attached{0.1, 0.2, 0.3, 0.4, true, 0.5};
    MeasuredBounds::attach(image, attached);
    EXPECT_EQ(provider.objectBounds(image), attached);
    EXPECT_EQ(provider.measurementCount(), 0);

    EXPECT_EQ(provider.objectBounds(PaintedImage()), ObjectBounds::neutral());
    EXPECT_EQ(provider.measurementCount(), 0);
}

TEST_F(DockIconProviderTest, ObjectBoundsForgetsReleasedImages)
{
    for (int side = 8; side <= 64; side += 8) {
        SCOPED_TRACE(side);
        // Each picture dies before the next one is made, so its identity may come back; the
        // answer must still be the new picture's own.
        const ObjectBounds bounds = provider.objectBounds(squareIn64(side));
        EXPECT_NEAR(bounds.widthShare, side / 64.0, 0.02);
    }
    EXPECT_EQ(provider.measurementCount(), 8);
}

} // namespace
} // namespace brivel::test
