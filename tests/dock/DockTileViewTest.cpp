// SPDX-License-Identifier: MIT
#include "dock/view/DockTileView.h"

#include "look/DesktopStyle.h"
#include "dock/shelf/DockLightProviding.h"
#include "platform/workspace/Workspace.h"
#include "look/AppSymbolSet.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace brivel::test {
namespace {

PaintedImage tileViewPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::blue);
    return PaintedImage(image);
}

DockTileView tileViewOf(DockTile::Kind kind)
{
    DockTileView view;
    view.tile.id = u"tile"_s;
    view.tile.kind = kind;
    view.tile.label = u"Tile"_s;
    view.metrics.tileSize = 48;
    return view;
}

TEST(DockTileView, MagnificationStopsAtThePaintedPicturesOwnPixels)
{
    const struct
    {
        const char *name;
        bool painted;
        PaintedImage image;
        double scale;
        double magnification;
        double want;
    } cases[] = {
        {"painted_capped", true, tileViewPicture(256, 200), 2, 3, 256 / 92.16},
        {"painted_below_cap", true, tileViewPicture(256, 200), 2, 2, 2},
        {"system_icon_not_capped", false, tileViewPicture(256, 200), 2, 3, 3},
        {"no_pixels", true, PaintedImage(), 2, 3, 1},
        {"no_scale", true, tileViewPicture(256, 200), 0, 3, 1},
        {"small_picture_holds_at_one", true, tileViewPicture(16, 16), 2, 3, 1},
        {"shrinking_unchanged", true, tileViewPicture(16, 16), 2, 0.8, 0.8},
        {"one_unchanged", true, tileViewPicture(16, 16), 2, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DockTileView view = tileViewOf(DockTile::App{});
        view.icon = ThemedIcon::plain(c.image);
        view.icon.isPainted = c.painted;
        view.displayScale = c.scale;
        view.magnification = c.magnification;
        EXPECT_NEAR(view.effectiveMagnification(), c.want, 1e-9);
    }
}

TEST(DockTileView, FreestandingMagnificationFollowsTheDrawnObjectSize)
{
    DockTileView view = tileViewOf(DockTile::App{});
    view.icon = ThemedIcon::plain(tileViewPicture(512, 512));
    view.icon.isPainted = true;
    view.metrics = DockMetrics{64, true, false};
    view.objectBounds = [](const PaintedImage &) {
        ObjectBounds bounds;
        bounds.widthShare = 0.5;
        return bounds;
    };
    view.displayScale = 2;
    view.magnification = 4;
    // The object is drawn 83.2 points high: 512 pixels hold up to 512 / 166.4.
    EXPECT_NEAR(view.effectiveMagnification(), 512 / 166.4, 1e-9);
}

TEST(DockTileView, IndicatorStripLiesBetweenIconAndScreenEdge)
{
    DockTileView view = tileViewOf(DockTile::App{});
    const double t = 48;
    const double strip = 0.12 * t;

    view.orientation = DockOrientation::Bottom;
    EXPECT_EQ(view.spaceSize(), QSizeF(t, t + strip));
    DockTileView::Layout bottom = view.layout(QRectF(QPointF(0, 0), view.spaceSize()));
    EXPECT_EQ(bottom.strip, QRectF(0, t, t, strip));
    EXPECT_EQ(bottom.iconSquare, QRectF(0, 0, t, t));
    EXPECT_EQ(bottom.scaleOrigin, QPointF(t / 2, t));

    view.orientation = DockOrientation::Left;
    DockTileView::Layout left = view.layout(QRectF(QPointF(0, 0), view.spaceSize()));
    EXPECT_EQ(left.strip, QRectF(0, 0, strip, t));
    EXPECT_EQ(left.iconSquare, QRectF(strip, 0, t, t));
    EXPECT_EQ(left.scaleOrigin, QPointF(strip, t / 2));

    view.orientation = DockOrientation::Right;
    DockTileView::Layout right = view.layout(QRectF(QPointF(0, 0), view.spaceSize()));
    EXPECT_EQ(right.strip, QRectF(t, 0, strip, t));
    EXPECT_EQ(right.iconSquare, QRectF(0, 0, t, t));
    EXPECT_EQ(right.scaleOrigin, QPointF(t, t / 2));
}

TEST(DockTileView, LiftAndBounceMoveAwayFromTheEdge)
{
    DockTileView view = tileViewOf(DockTile::App{});
    view.motion.liftProgress = 1;
    view.motion.bounce = 10;
    const double away = 0.08 * 48 + 10;
    const QRectF rect(QPointF(0, 0), view.spaceSize());
    EXPECT_EQ(view.layout(rect).offset, QPointF(0, -away));
    view.orientation = DockOrientation::Left;
    EXPECT_EQ(view.layout(rect).offset, QPointF(away, 0));
    view.orientation = DockOrientation::Right;
    EXPECT_EQ(view.layout(rect).offset, QPointF(-away, 0));
}

TEST(DockTileView, BounceIsThreeHopsInOnePointTwoSeconds)
{
    const double h = 0.3 * 48;
    EXPECT_EQ(DockTileView::bounceOffset(0ms, h), 0);
    EXPECT_DOUBLE_EQ(DockTileView::bounceOffset(170ms, h), h);
    EXPECT_NEAR(DockTileView::bounceOffset(285ms, h), h / 2, 1e-3); // halfway down
    EXPECT_NEAR(DockTileView::bounceOffset(400ms, h), 0, 1e-9);
    EXPECT_DOUBLE_EQ(DockTileView::bounceOffset(570ms, h), h);
    EXPECT_DOUBLE_EQ(DockTileView::bounceOffset(970ms, h), h);
    EXPECT_EQ(DockTileView::bounceOffset(1200ms, h), 0);
    EXPECT_EQ(DockTileView::bounceOffset(2000ms, h), 0);
    // Smooth: it stands nearly still at the top of a hop (a straight track would be 0.4 lower).
    EXPECT_NEAR(DockTileView::bounceOffset(165ms, h), h, 0.05);
    EXPECT_NEAR(DockTileView::bounceOffset(175ms, h), h, 0.05);
}

TEST(DockTileView, LabelStaysOnScreenAndAboveTheTile)
{
    DockTileView view = tileViewOf(DockTile::App{});
    view.showsLabel = true;
    view.screenWidth = 1440;
    view.motion.labelSize = QSizeF(200, 24);
    const QRectF rect(QPointF(0, 0), view.spaceSize());
    const struct
    {
        double centre;
        double width;
        double shift;
    } cases[] = {{50, 200, 58}, {1400, 200, -68}, {700, 200, 0}, {50, 1430, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.centre);
        view.anchor = QRectF(c.centre - 24, 0, 48, 54);
        view.motion.labelSize = QSizeF(c.width, 24);
        const DockTileView::Layout layout = view.layout(rect);
        EXPECT_NEAR(layout.label.center().x() - rect.center().x(), c.shift, 1e-9);
        EXPECT_NEAR(layout.label.bottom(), rect.top() - 4.8, 1e-9); // the gap at rest
    }
}

TEST(DockTileView, LabelShowsOnHoverOnlyWithAHandlerAndNeverOnMinimizedWindows)
{
    DockTileView view = tileViewOf(DockTile::App{});
    view.motion.isHovering = true;
    EXPECT_FALSE(view.showsLabelTag()); // a preview without handler
    view.showsLabel = true;
    EXPECT_TRUE(view.showsLabelTag());

    DockTileView minimized = tileViewOf(DockTile::MinimizedCollection{});
    minimized.showsLabel = true;
    minimized.motion.isHovering = true;
    EXPECT_FALSE(minimized.showsLabelTag());
    EXPECT_TRUE(minimized.layout(QRectF(0, 0, 48, 54)).label.isEmpty());
}

// A lamp for every object of "world-1": an unlit blue block that lights up yellow.
class TileViewLamp final : public DockLightProviding
{
public:
    DockLightLook given;
    std::optional<DockLightLook> look(const QString &, const QString &worldID) const override
    {
        return worldID == u"world-1"_s ? std::optional(given) : std::nullopt;
    }
};

TEST(DockTileView, ALitObjectIsSpottedWhereItIsDrawnAndShinesAtItsBehavioursOpacity)
{
    QImage block(128, 128, QImage::Format_RGBA8888_Premultiplied);
    block.fill(Qt::transparent);
    QPainter(&block).fillRect(QRect(32, 16, 64, 112), Qt::blue);
    QImage lit = block.copy();
    QPainter(&lit).fillRect(QRect(32, 16, 64, 112), Qt::yellow);
    TileViewLamp lamp;
    lamp.given.unlit = PaintedImage(block);
    lamp.given.lit = PaintedImage(lit);
    lamp.given.isOn = true;
    DesktopStyle style;
    auto symbols = std::make_shared<AppSymbolSet>();
    symbols->recipeID = u"world-1"_s;
    style.appSymbols = symbols;

    DockTileView view = tileViewOf(DockTile::App{});
    view.icon = ThemedIcon::plain(PaintedImage(block));
    view.icon.isPainted = true;
    view.icon.objectKey = u"lamp"_s;
    view.metrics = DockMetrics{48, true, false};
    view.desktopStyle = &style;
    view.lights = &lamp;
    view.displayScale = 2;
    const QRectF rect(QPointF(100, 20), view.spaceSize());

    const QMap<QString, DockLightSpot> resting = view.lightSpots(rect, 2);
    ASSERT_EQ(resting.keys(), QStringList{u"lamp"_s});
    const DockLightSpot spot = resting.value(u"lamp"_s);
    EXPECT_EQ(spot.look, lamp.given);
    // Magnified about the slot's bottom middle (as far as the picture's pixels allow) and
    // lifted: the spot goes along.
    view.magnification = 2;
    view.motion.liftProgress = 1;
    const DockTileView::Layout parts = view.layout(rect);
    const DockLightSpot grown = view.lightSpots(rect, 2).value(u"lamp"_s);
    const QPointF origin = parts.scaleOrigin;
    const double k = parts.scale;
    EXPECT_GT(k, 1.2);
    EXPECT_NEAR(grown.frame.width(), k * spot.frame.width(), 1e-9);
    EXPECT_NEAR(grown.frame.left(), origin.x() + k * (spot.frame.left() - origin.x()), 1e-9);
    EXPECT_NEAR(grown.frame.bottom(),
                origin.y() + parts.offset.y() + k * (spot.frame.bottom() - origin.y()), 1e-9);
    EXPECT_NEAR(grown.offset.width(), k * spot.offset.width(), 1e-9);
    EXPECT_NEAR(grown.offset.height(), k * spot.offset.height(), 1e-9);

    // Drawn at rest, the light shows at the opacity its behaviour gives it.
    view.magnification = 1;
    view.motion.liftProgress = 0;
    const QPointF middle = spot.frame.center() + QPointF(spot.offset.width(), spot.offset.height());
    const auto yellowAt = [&](std::optional<double> opacity) {
        QHash<QString, double> opacities;
        if (opacity)
            opacities.insert(u"lamp"_s, *opacity);
        view.lightOpacities = &opacities;
        QImage canvas(400, 200, QImage::Format_ARGB32_Premultiplied);
        canvas.setDevicePixelRatio(2);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        view.paint(painter, rect);
        painter.end();
        return canvas.pixelColor((middle * 2).toPoint()).green();
    };
    EXPECT_LT(yellowAt(0.0), 40);
    EXPECT_GT(yellowAt(1.0), 220);
    EXPECT_NEAR(yellowAt(0.5), 128, 12);
    EXPECT_GT(yellowAt(std::nullopt), 220); // no behaviour: on while the look is on
}

TEST(DockTileView, TheFileManagersPlaceIsLabelledFilesWhateverNameItWasImportedWith)
{
    DockTileView view = tileViewOf(DockTile::App{});
    view.tile.label = u"Finder"_s;
    view.tile.path = Workspace::fileManagerBundlePath();
    EXPECT_EQ(view.labelText(), u"Files"_s);
    view.tile.path = u"/usr/share/applications/org.gnome.Nautilus.desktop"_s;
    EXPECT_EQ(view.labelText(), u"Finder"_s) << "another app keeps its own name";
}

} // namespace
} // namespace brivel::test
