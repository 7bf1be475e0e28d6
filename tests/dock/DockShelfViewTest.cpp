// SPDX-License-Identifier: MIT
#include "dock/shelf/DockShelfView.h"
#include "dock/shelf/ShelfCanvas.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace brivel::test {
namespace {

const ThemeColor kShelfTrim(1.0, 0.1, 0.1);

DockStyle shelfStyle(DockShelf shelf, DockShelfEdgeStyle edge = DockShelfEdgeStyle::Subtle)
{
    DockStyle style = DockStyle::standard();
    style.shelf = shelf;
    style.shelfEdge = edge;
    style.shelfColor = ThemeColor(0.45, 0.3, 0.18, 0.7);
    style.trimColor = kShelfTrim;
    style.accentColor = ThemeColor(0.2, 0.9, 1.0);
    style.shadowColor = ThemeColor(0, 0, 0, 0.75);
    return style;
}

DockFrameMaterial brassFrame(const QString &name)
{
    DockFrameMaterial frame;
    frame.tokens = SceneFolderTokens::standard();
    frame.name = name;
    return frame;
}

// The shelf painted offscreen over mid grey, with room around it for the shadow.
QImage paintedShelf(const DockShelfView &view, const QSizeF &size, double ratio = 1)
{
    const QSize pixels((size.width() + 40) * ratio, (size.height() + 40) * ratio);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(128, 128, 128));
    QPainter painter(&image);
    view.paint(painter, QRectF(QPointF(20, 20), size));
    painter.end();
    return image;
}

TEST(DockShelfView, ShapeBelongsToTheMaterial)
{
    const struct
    {
        DockShelf shelf;
        DockShelfShape shape;
    } cases[] = {
        {DockShelf::Glass, ProportionalRoundedRectangle{0.3}},
        {DockShelf::Wood, FixedRoundedRectangle{7}},
        {DockShelf::Stone, FixedRoundedRectangle{3}},
        {DockShelf::Parchment, FixedRoundedRectangle{2}},
        {DockShelf::Paper, FixedRoundedRectangle{6}},
        {DockShelf::Metal, FixedRoundedRectangle{10}},
        {DockShelf::Neon, ProportionalRoundedRectangle{0.32}},
        {DockShelf::Pixel, SteppedRectangle{40.0 / 11.0}},
        {DockShelf::Bevel, FixedRoundedRectangle{0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.shelf).toStdString());
        EXPECT_EQ(DockShelfView::shelfShape(c.shelf), c.shape);
    }
}

TEST(DockShelfView, ChoosesFrameMaterialThenShowcaseThenPlain)
{
    DockStyle clad = shelfStyle(DockShelf::Wood);
    clad.frameMaterial = brassFrame(u"Brushed brass"_s);

    // A frame material wins over showcase, and showcase drops its square corners.
    const DockShelfView::Shelf framedShowcase =
        DockShelfView{clad, false, true, true}.chosenShelf();
    ASSERT_TRUE(std::holds_alternative<DockFrameMaterialShelf>(framedShowcase));
    EXPECT_FALSE(std::get<DockFrameMaterialShelf>(framedShowcase).squareCorners);
    const DockShelfView::Shelf framed = DockShelfView{clad, true, true, false}.chosenShelf();
    ASSERT_TRUE(std::holds_alternative<DockFrameMaterialShelf>(framed));
    EXPECT_TRUE(std::get<DockFrameMaterialShelf>(framed).squareCorners);
    EXPECT_TRUE(std::get<DockFrameMaterialShelf>(framed).isVertical);

    for (const auto &[shelf, raw] : EnumRawValues<DockShelf>::values) {
        SCOPED_TRACE(raw);
        // Square corners make every plain shelf a plain rectangle, and do nothing to a showcase.
        const DockShelfView::Shelf plain =
            DockShelfView{shelfStyle(shelf), false, true, false}.chosenShelf();
        ASSERT_TRUE(std::holds_alternative<DockShelfView::PlainShelf>(plain));
        EXPECT_EQ(std::get<DockShelfView::PlainShelf>(plain).shape,
                  DockShelfShape(FixedRoundedRectangle{0}));
        const DockShelfView::Shelf shaped =
            DockShelfView{shelfStyle(shelf), false, false, false}.chosenShelf();
        EXPECT_EQ(std::get<DockShelfView::PlainShelf>(shaped).shape,
                  DockShelfView::shelfShape(shelf));
        const DockShelfView::Shelf showcase =
            DockShelfView{shelfStyle(shelf), false, true, true}.chosenShelf();
        ASSERT_TRUE(std::holds_alternative<DockShowcaseShelf>(showcase));
        const bool glassy = shelf == DockShelf::Glass || shelf == DockShelf::Neon;
        EXPECT_EQ(std::get<DockShowcaseShelf>(showcase).solid().has_value(), !glassy);
    }

    const DockShowcaseShelf paper{shelfStyle(DockShelf::Paper, DockShelfEdgeStyle::Ornate), false};
    ASSERT_TRUE(paper.solid());
    EXPECT_EQ(paper.solid()->edges().surface, DockShelfSurface::Plain);
    EXPECT_EQ(paper.solid()->edges().style, DockShelfEdgeStyle::Ornate);
}

TEST(DockShelfView, SwatchStandsOnePointTwoThicknessesHigh)
{
    EXPECT_DOUBLE_EQ(DockFrameMaterialShelf::swatchScale(80, 10), 9.6);
    EXPECT_DOUBLE_EQ(DockFrameMaterialShelf::swatchScale(80, 0.5), 96); // counts as 1 point
}

TEST(DockShelfView, FrameMaterialTilesItsSwatchUnderAVeil)
{
    auto paintings = std::make_shared<SceneVignetteSet>();
    paintings->swatch = QImage(20, 20, QImage::Format_RGBA8888_Premultiplied);
    paintings->swatch.setDevicePixelRatio(2); // 10 points high
    paintings->swatch.fill(QColor(30, 120, 60));
    {
        QPainter corner(&paintings->swatch);
        corner.fillRect(QRectF(0, 0, 2.5, 2.5), QColor(200, 200, 60)); // 5 × 5 pixels
    }
    DockStyle style = shelfStyle(DockShelf::Wood);
    style.frameMaterial = brassFrame(u"carved walnut"_s);
    style.frameMaterial->paintings = paintings;
    RecordingShelfCanvas canvas;
    DockShelfView{style}.paint(canvas, QRectF(10, 5, 600, 80));

    const QList<ShelfCanvasOp> fills = canvas.ops(ShelfCanvasOp::Kind::FillPath);
    ASSERT_GE(fills.size(), 2);
    const auto *pattern = std::get_if<ShelfPattern>(&fills[0].paint);
    ASSERT_TRUE(pattern);
    // A 10-point swatch (20 pixels at 2x) on a shelf 80 thick: 9.6 times, anchored at the shelf.
    EXPECT_DOUBLE_EQ(pattern->transform.m11(), 9.6);
    EXPECT_DOUBLE_EQ(pattern->transform.m22(), 9.6);
    EXPECT_EQ(pattern->transform.map(QPointF(0, 0)), QPointF(10, 5));
    EXPECT_TRUE(std::holds_alternative<ShelfGradient>(fills[1].paint));
    EXPECT_EQ(canvas.ops(ShelfCanvasOp::Kind::SetOpacity).value(0).opacity, 0.25);

    // Painted, one swatch stands 96 points high: its yellow corner (24 points) at the shelf's
    // top left, its green beyond, both through the veil.
    const QImage image = paintedShelf(DockShelfView{style}, QSizeF(600, 80));
    const QColor corner = image.pixelColor(20 + 21, 20 + 21);
    const QColor beyond = image.pixelColor(20 + 60, 20 + 40);
    EXPECT_GT(corner.red(), 150);
    EXPECT_LT(beyond.red(), 100);
    EXPECT_GT(beyond.green(), beyond.red());
}

TEST(DockShelfView, FrameMaterialShowsNoSeamWhereItsSwatchRepeats)
{
    // A swatch that runs from dark at its left edge to light at its right, as a painted one
    // never wraps: laid side by side, its copies must still meet without a step.
    auto paintings = std::make_shared<SceneVignetteSet>();
    paintings->swatch = QImage(20, 20, QImage::Format_RGBA8888_Premultiplied);
    for (int x = 0; x < 20; ++x) {
        for (int y = 0; y < 20; ++y)
            paintings->swatch.setPixelColor(x, y, QColor::fromHsv(0, 0, 20 + x * 11));
    }
    DockStyle style = shelfStyle(DockShelf::Wood);
    style.frameMaterial = brassFrame(u"carved walnut"_s);
    style.frameMaterial->paintings = paintings;
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage image = paintedShelf(DockShelfView{style}, QSizeF(600, 80), ratio);
        // Along the shelf's middle, well inside its rounded ends: one swatch is 96 points wide.
        const int y = int(60 * ratio);
        int steepest = 0;
        for (int x = int(40 * ratio); x < int(600 * ratio); ++x) {
            steepest = std::max(steepest, std::abs(image.pixelColor(x, y).value()
                                                   - image.pixelColor(x - 1, y).value()));
        }
        EXPECT_LT(steepest, 30);
    }
}

TEST(DockShelfView, GlassyFrameMaterialDrawsItsSheenInsteadOfEdges)
{
    const QRectF rect(0, 0, 500, 70);
    const auto recorded = [&](const char *material) {
        DockStyle style = shelfStyle(DockShelf::Wood, DockShelfEdgeStyle::Ornate);
        style.frameMaterial = brassFrame(QString::fromUtf8(material));
        RecordingShelfCanvas canvas;
        DockShelfView{style}.paint(canvas, rect);
        return canvas;
    };
    const ThemeColor highlight = SceneFolderTokens::standard().highlight;

    const RecordingShelfCanvas glass = recorded("frosted acrylic");
    const QList<ShelfCanvasOp> glassRects = glass.ops(ShelfCanvasOp::Kind::FillRect);
    ASSERT_EQ(glassRects.size(), 1); // the front band, no edge bands
    EXPECT_EQ(glassRects[0].rect, QRectF(0, 63, 500, 7));
    EXPECT_EQ(glassRects[0].color(), highlight.withAlpha(0.18));
    ASSERT_EQ(glass.ops(ShelfCanvasOp::Kind::StrokePath).size(), 1);     // the inner border
    EXPECT_EQ(glass.ops(ShelfCanvasOp::Kind::StrokePath)[0].width, 1.0); // 0.98 raised to 1
    EXPECT_EQ(glass.ops(ShelfCanvasOp::Kind::BeginLayer).value(0).layer.shadows,
              QList<ShelfShadow>{(ShelfShadow{ThemeColor(0, 0, 0, 0.45), 14, QPointF(0, 6)})});

    const RecordingShelfCanvas walnut = recorded("carved walnut");
    EXPECT_TRUE(walnut.ops(ShelfCanvasOp::Kind::StrokePath).isEmpty());
    const QList<ShelfCanvasOp> walnutRects = walnut.ops(ShelfCanvasOp::Kind::FillRect);
    ASSERT_EQ(walnutRects.size(), 4); // ornate wood edges
    EXPECT_EQ(walnutRects[0].color(), SceneFolderTokens::standard().frameDark.withAlpha(0.85));
    // No procedural surface under a frame material.
    EXPECT_TRUE(walnut.ops(ShelfCanvasOp::Kind::StrokeLine).isEmpty());
    EXPECT_TRUE(walnut.ops(ShelfCanvasOp::Kind::Rotate).isEmpty());
}

TEST(DockShelfView, OnlyThePlainGlassShelfAsksForBlurBehind)
{
    const QRectF rect(0, 0, 900, 60);
    const QPainterPath glass = DockShelfView{shelfStyle(DockShelf::Glass)}.blurBehindShape(rect);
    EXPECT_EQ(glass, ProportionalRoundedRectangle{0.3}.path(rect));
    EXPECT_TRUE(DockShelfView{shelfStyle(DockShelf::Neon)}.blurBehindShape(rect).isEmpty());
    const DockShelfView glassShowcase{shelfStyle(DockShelf::Glass), false, false, true};
    EXPECT_TRUE(glassShowcase.blurBehindShape(rect).isEmpty());
}

TEST(DockShelfView, VerticalTurnPutsTheSurfaceTopAlongTheRightSide)
{
    RecordingShelfCanvas canvas;
    const QRectF rect(10, 20, 80, 600);
    DockShelfView{shelfStyle(DockShelf::Wood), true}.paint(canvas, rect);

    // The trim line (0, 0.75)–(length, 0.75) runs down the right side, the whole length.
    bool found = false;
    for (const ShelfCanvasOp &op : canvas.ops(ShelfCanvasOp::Kind::StrokeLine)) {
        if (op.color() != kShelfTrim || op.line.y1() != 0.75)
            continue;
        found = true;
        EXPECT_EQ(op.transform.map(op.line.p1()), QPointF(10 + 80 - 0.75, 20));
        EXPECT_EQ(op.transform.map(op.line.p2()), QPointF(10 + 80 - 0.75, 20 + 600));
    }
    EXPECT_TRUE(found);
    // The shadow and the clip stay in screen terms.
    const QList<ShelfCanvasOp> layers = canvas.ops(ShelfCanvasOp::Kind::BeginLayer);
    ASSERT_EQ(layers.size(), 1);
    EXPECT_EQ(layers[0].layer.shadows.value(0),
              (ShelfShadow{ThemeColor(0, 0, 0, 0.75 * 0.55), 10, QPointF(0, 3)}));
    EXPECT_EQ(canvas.ops(ShelfCanvasOp::Kind::ClipPath).value(0).path,
              FixedRoundedRectangle{7}.path(rect));
}

TEST(DockShelfView, BadSizesDrawNothing)
{
    DockStyle clad = shelfStyle(DockShelf::Stone);
    clad.frameMaterial = brassFrame(u"marble"_s);
    for (const QRectF &rect :
         {QRectF(0, 0, NAN, 60), QRectF(0, 0, 900, -1), QRectF(0, 0, INFINITY, 60)}) {
        for (const DockShelfView &view :
             {DockShelfView{shelfStyle(DockShelf::Stone)},
              DockShelfView{shelfStyle(DockShelf::Stone), false, false, true},
              DockShelfView{shelfStyle(DockShelf::Glass), false, false, true},
              DockShelfView{clad}}) {
            RecordingShelfCanvas canvas;
            view.paint(canvas, rect);
            EXPECT_TRUE(canvas.ops().isEmpty());
        }
    }
}

TEST(DockShelfViewPixels, VerticalWoodTrimRunsAlongTheRightSide)
{
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage image = paintedShelf(DockShelfView{shelfStyle(DockShelf::Wood), true},
                                          QSizeF(80, 600), ratio);
        const auto at = [&](double x, double y) {
            return image.pixelColor(int(x * ratio), int(y * ratio));
        };
        // Device column just inside the right side, halfway down; the left side is the dark lip.
        const QColor right = at(20 + 80 - 0.5, 320);
        EXPECT_GT(right.red(), 230);
        EXPECT_LT(right.green(), 60);
        const QColor left = at(20 + 0.5, 320);
        EXPECT_LT(left.red(), 150);
    }
}

TEST(DockShelfViewPixels, GlassShowcaseBandStaysAlongTheBottom)
{
    const auto lightness = [](const QImage &image, double x, double y) {
        return image.pixelColor(int(x), int(y)).lightness();
    };
    // Vertical: t = 80, the band is the bottom 8 points of the tall shelf, not its right side.
    const QImage vertical = paintedShelf(
        DockShelfView{shelfStyle(DockShelf::Glass), true, false, true}, QSizeF(80, 600));
    const int bandLift = lightness(vertical, 60, 20 + 600 - 4)
                         - lightness(vertical, 60, 20 + 600 - 20);
    EXPECT_GT(bandLift, 25);
    const int rightLift = lightness(vertical, 20 + 80 - 4, 320)
                          - lightness(vertical, 20 + 80 - 20, 320);
    EXPECT_LT(rightLift, bandLift / 2);
    const QImage horizontal = paintedShelf(
        DockShelfView{shelfStyle(DockShelf::Neon), false, false, true}, QSizeF(600, 80));
    EXPECT_GT(lightness(horizontal, 320, 20 + 80 - 4),
              lightness(horizontal, 320, 20 + 80 - 20) + 10);
}

TEST(DockShelfViewPixels, EdgesShowOnTheSolidShowcaseOnly)
{
    const QSizeF size(500, 70);
    const auto painted = [&](DockShelfEdgeStyle edge, bool showcase) {
        return paintedShelf(
            DockShelfView{shelfStyle(DockShelf::Wood, edge), false, false, showcase}, size);
    };
    const QImage plainNone = painted(DockShelfEdgeStyle::None, false);
    EXPECT_EQ(plainNone, painted(DockShelfEdgeStyle::Subtle, false));
    EXPECT_EQ(plainNone, painted(DockShelfEdgeStyle::Ornate, false));
    const QImage showcaseNone = painted(DockShelfEdgeStyle::None, true);
    const QImage showcaseSubtle = painted(DockShelfEdgeStyle::Subtle, true);
    EXPECT_NE(showcaseNone, showcaseSubtle);
    EXPECT_NE(showcaseSubtle, painted(DockShelfEdgeStyle::Ornate, true));
}

} // namespace
} // namespace brivel::test
