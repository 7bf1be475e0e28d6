// SPDX-License-Identifier: MIT
#include "dock/shelf/DockShelfPainter.h"

#include "dock/shelf/ShelfCanvas.h"
#include "foundation/SplitMix64.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace brivel::test {
namespace {

using Op = ShelfCanvasOp::Kind;

const ThemeColor kSurfaceShelf(0.55, 0.35, 0.2, 0.6); // translucent, to see who keeps the alpha
const ThemeColor kSurfaceTrim(0.9, 0.8, 0.5, 1);
const ThemeColor kSurfaceAccent(0.2, 0.9, 1.0, 1);

DockStyle surfaceStyle(DockShelf shelf)
{
    DockStyle style = DockStyle::standard();
    style.shelf = shelf;
    style.shelfColor = kSurfaceShelf;
    style.trimColor = kSurfaceTrim;
    style.accentColor = kSurfaceAccent;
    return style;
}

RecordingShelfCanvas recordSurface(DockShelf shelf, double length, double thickness)
{
    RecordingShelfCanvas canvas;
    DockShelfPainter(surfaceStyle(shelf), length, thickness).paint(canvas);
    return canvas;
}

QList<ShelfCanvasOp> strokesOfWidth(const RecordingShelfCanvas &canvas, Op kind, double width)
{
    QList<ShelfCanvasOp> found;
    for (const ShelfCanvasOp &op : canvas.ops(kind)) {
        if (op.width == width)
            found.append(op);
    }
    return found;
}

const ThemeColor kOpaqueBase = kSurfaceShelf.withAlpha(1);
const ThemeColor kBlackColor(0, 0, 0, 1);
const ThemeColor kWhiteColor(1, 1, 1, 1);

struct WoodCountCase
{
    const char *name;
    double length;
    double thickness;
    qsizetype grains;
    qsizetype knots;
};

class WoodCounts : public ::testing::TestWithParam<WoodCountCase>
{};

TEST_P(WoodCounts, GrainFollowsTheThicknessAndKnotsTheLength)
{
    const WoodCountCase &c = GetParam();
    const RecordingShelfCanvas canvas = recordSurface(DockShelf::Wood, c.length, c.thickness);
    EXPECT_EQ(canvas.ops(Op::StrokePath).size(), c.grains);
    EXPECT_EQ(canvas.ops(Op::StrokeEllipse).size(), c.knots);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WoodCounts,
                         ::testing::Values(WoodCountCase{"w1000_h60", 1000, 60, 8, 3},
                                           WoodCountCase{"w1000_h20", 1000, 20, 3, 3},
                                           WoodCountCase{"w200_h60", 200, 60, 8, 1},
                                           WoodCountCase{"w0_h0", 0, 0, 3, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DockShelfPainter, WoodGrainIsAWaveFromTheFirstDrawsToPastTheRightEnd)
{
    const RecordingShelfCanvas canvas = recordSurface(DockShelf::Wood, 1000, 60);
    const ShelfCanvasOp first = canvas.ops(Op::StrokePath).front();
    const QPainterPath &grain = first.path;
    // The seed's first three draws: y0 = 0.5544595540503978 × 60; the third, 0.808, is > 0.5.
    EXPECT_NEAR(grain.elementAt(0).y, 33.27, 0.005);
    EXPECT_EQ(grain.elementAt(0).x, 0);
    EXPECT_EQ(first.color(), kOpaqueBase.mixed(kBlackColor, 0.22).withAlpha(0.45));
    EXPECT_EQ(grain.elementAt(1).x, 6);
    const double phase = 0.7650567289791221;
    EXPECT_NEAR(grain.elementAt(1).y,
                33.27 + 1.6 * std::sin(2 * std::numbers::pi * (phase + 6.0 / 90)), 0.005);
    EXPECT_EQ(grain.elementAt(grain.elementCount() - 1).x, 1002); // the first sample past 1000
    EXPECT_GE(first.width, 1);
    EXPECT_LE(first.width, 2);

    const ShelfCanvasOp knot = canvas.ops(Op::StrokeEllipse).front();
    EXPECT_EQ(knot.rect.size(), QSizeF(14, 4));
    EXPECT_LE(knot.rect.y(), 0.76 * 60);
    EXPECT_EQ(knot.width, 1);

    // Ledge lip, then the trim line along the top, drawn last.
    const ShelfCanvasOp trim = canvas.ops().back();
    EXPECT_EQ(trim.line, QLineF(0, 0.75, 1000, 0.75));
    EXPECT_EQ(trim.color(), kSurfaceTrim);
    EXPECT_EQ(trim.width, 1.5);
    const ShelfCanvasOp lipBand = canvas.ops(Op::FillRect).back();
    EXPECT_EQ(lipBand.rect, QRectF(0, 0.76 * 60, 1000, 60 - 0.76 * 60));
    EXPECT_EQ(lipBand.color(), kBlackColor.withAlpha(0.12));
}

TEST(DockShelfPainter, StoneSpecklesGrowWithTheAreaAndJointsKeepTheirSpacing)
{
    const RecordingShelfCanvas canvas = recordSurface(DockShelf::Stone, 1000, 60);
    const QList<ShelfCanvasOp> speckles = canvas.ops(Op::FillEllipse);
    EXPECT_EQ(speckles.size(), 1764);
    for (const ShelfCanvasOp &speckle : speckles) {
        const ThemeColor c = speckle.color();
        ASSERT_TRUE(c.red() == 0 || c.red() == 1);
        ASSERT_LE(c.alpha(), 0.22);
        ASSERT_EQ(speckle.rect.size(), QSizeF(1.6, 1.6));
    }

    QList<double> joints;
    for (const ShelfCanvasOp &line : strokesOfWidth(canvas, Op::StrokeLine, 1.5)) {
        if (line.line.x1() == line.line.x2() && line.line.y1() == 0 && line.line.y2() == 60)
            joints.append(line.line.x1());
    }
    ASSERT_GE(joints.size(), 3);
    EXPECT_LT(joints.front(), 192);
    for (qsizetype i = 1; i < joints.size(); ++i) {
        EXPECT_GE(joints[i] - joints[i - 1], 192);
        EXPECT_LE(joints[i] - joints[i - 1], 288);
    }
    EXPECT_LT(joints.back(), 1000);
    EXPECT_GT(joints.back(), 1000 - 288);
}

TEST(DockShelfPainter, StoneWithoutThicknessSkipsItsJointsAndReturns)
{
    const RecordingShelfCanvas canvas = recordSurface(DockShelf::Stone, 1000, 0);
    EXPECT_TRUE(canvas.ops(Op::FillEllipse).isEmpty());
    for (const ShelfCanvasOp &line : canvas.ops(Op::StrokeLine))
        EXPECT_EQ(line.line.dy(), 0) << "a joint was drawn";
}

TEST(DockShelfPainter, PaperFlecksAtHalfTheSpeckleRate)
{
    const RecordingShelfCanvas canvas = recordSurface(DockShelf::Paper, 1000, 60);
    qsizetype flecks = 0;
    for (const ShelfCanvasOp &fill : canvas.ops(Op::FillRect)) {
        if (fill.rect.size() == QSizeF(1, 1)) {
            ++flecks;
            EXPECT_LE(fill.color().alpha(), 0.12);
        }
    }
    EXPECT_EQ(flecks, 882);
    EXPECT_EQ(canvas.ops().back().line, QLineF(0, 58.5, 1000, 58.5));
}

TEST(DockShelfPainter, ParchmentAlwaysDrawsEighteenFibres)
{
    const ThemeColor fibre = kOpaqueBase.mixed(kBlackColor, 0.18).withAlpha(0.12);
    for (const QSizeF size : {QSizeF(1000, 60), QSizeF(40, 8), QSizeF(3000, 140), QSizeF(0, 0)}) {
        SCOPED_TRACE(size.width());
        const RecordingShelfCanvas canvas = recordSurface(DockShelf::Parchment, size.width(),
                                                          size.height());
        qsizetype fibres = 0;
        for (const ShelfCanvasOp &line : canvas.ops(Op::StrokeLine))
            fibres += line.color() == fibre;
        EXPECT_EQ(fibres, 18);
        EXPECT_EQ(canvas.ops(Op::FillPath).size(), 2); // the two diamonds
    }
}

TEST(DockShelfPainter, MetalIsBrushedEveryTwoPointsStartingWhite)
{
    const RecordingShelfCanvas canvas = recordSurface(DockShelf::Metal, 1000, 60);
    const QList<ShelfCanvasOp> brushing = strokesOfWidth(canvas, Op::StrokeLine, 1);
    ASSERT_EQ(brushing.size(), 30);
    for (qsizetype i = 0; i < brushing.size(); ++i) {
        EXPECT_EQ(brushing[i].line, QLineF(0, 2.0 * i, 1000, 2.0 * i));
        const double grey = i % 2 == 0 ? 1 : 0;
        EXPECT_EQ(brushing[i].color(), ThemeColor(grey, grey, grey, 0.07));
    }
    const QList<ShelfCanvasOp> rivets = canvas.ops(Op::FillEllipse);
    ASSERT_EQ(rivets.size(), 4);
    EXPECT_EQ(rivets[3].rect, QRectF(987.5, 47.5, 5, 5));
    const RecordingShelfCanvas flat = recordSurface(DockShelf::Metal, 1000, 0);
    EXPECT_TRUE(strokesOfWidth(flat, Op::StrokeLine, 1).isEmpty());
}

TEST(DockShelfPainter, PixelBlockFollowsTheThicknessRoundedHalfAway)
{
    const std::pair<double, double> cases[] = {{60, 3}, {33, 2}, {55, 3}, {20, 2}, {0, 2}};
    for (const auto &[thickness, step] : cases) {
        SCOPED_TRACE(thickness);
        EXPECT_EQ(DockShelfPainter::pixelStep(thickness), step);
        const RecordingShelfCanvas canvas = recordSurface(DockShelf::Pixel, 300, thickness);
        EXPECT_EQ(canvas.ops(Op::FillRect)[1].rect, QRectF(0, 0, 300, step)); // the trim band
        const ShelfCanvasOp border = canvas.ops().back();
        EXPECT_EQ(border.kind, Op::StrokePath);
        EXPECT_EQ(border.width, step);
        EXPECT_EQ(border.path.elementAt(0).x, step / 2 + step);
    }
}

TEST(DockShelfPainter, NeonGlowsUnderTheTubeAloneWithCapsuleEnds)
{
    const RecordingShelfCanvas canvas = recordSurface(DockShelf::Neon, 1000, 60);
    const QList<ShelfCanvasOp> &ops = canvas.ops();
    ASSERT_EQ(ops.size(), 5);
    EXPECT_EQ(ops[1].kind, Op::BeginLayer);
    EXPECT_EQ(ops[1].layer.shadows,
              (QList<ShelfShadow>{{kSurfaceTrim, 7, {}}, {kSurfaceTrim, 3.5, {}}}));
    EXPECT_EQ(ops[2].kind, Op::StrokePath);
    EXPECT_EQ(ops[2].width, 2.2);
    EXPECT_EQ(ops[2].path.boundingRect(), QRectF(3.5, 3.5, 993, 53));
    EXPECT_EQ(ops[3].kind, Op::EndLayer);
    // The inner line, outside the glowing layer.
    EXPECT_EQ(ops[4].kind, Op::StrokePath);
    EXPECT_EQ(ops[4].color(), kSurfaceAccent.withAlpha(0.45));
    EXPECT_EQ(ops[4].path.boundingRect(), QRectF(7, 7, 986, 46));

    // A radius of h / 2 = 30 on a tube 53 high is limited to 26.5: the ends are half circles.
    EXPECT_TRUE(ops[2].path.contains(QPointF(3.5 + 26.5, 3.5 + 0.5)));
    EXPECT_FALSE(ops[2].path.contains(QPointF(3.5 + 1, 3.5 + 1)));
}

TEST(DockShelfPainter, BevelIsLitFromTheTopLeft)
{
    const RecordingShelfCanvas canvas = recordSurface(DockShelf::Bevel, 200, 40);
    const QList<ShelfCanvasOp> strokes = canvas.ops(Op::StrokePath);
    ASSERT_EQ(strokes.size(), 4);
    const ThemeColor light = kOpaqueBase.mixed(kWhiteColor, 0.6);
    const ThemeColor dark = kOpaqueBase.mixed(kBlackColor, 0.55);
    EXPECT_EQ(strokes[0].color(), light);
    EXPECT_EQ(strokes[0].path.elementAt(0), QPointF(1, 39));
    EXPECT_EQ(strokes[0].path.elementAt(2), QPointF(199, 1));
    EXPECT_EQ(strokes[1].color(), dark);
    EXPECT_EQ(strokes[3].path.elementAt(0), QPointF(197.5, 2.5));
    EXPECT_EQ(strokes[3].width, 1);
}

struct MaterialCase
{
    const char *name;
    DockShelf shelf;
    bool drawsAtRandom;
    bool keepsShelfAlpha;
};

class SurfaceMaterials : public ::testing::TestWithParam<MaterialCase>
{};

// The alphas of the first fill's paint, the surface's body.
QList<double> bodyAlphas(const RecordingShelfCanvas &canvas)
{
    const ShelfPaint &paint = canvas.ops().front().paint;
    if (const auto *solid = std::get_if<ThemeColor>(&paint))
        return {solid->alpha()};
    QList<double> alphas;
    for (const auto &[position, color] : std::get<ShelfGradient>(paint).stops)
        alphas.append(color.alpha());
    return alphas;
}

TEST_P(SurfaceMaterials, DrawAtRandomAndKeepTheShelfAlphaOnlyWhereTheyShould)
{
    const MaterialCase &c = GetParam();
    SplitMix64 generator(99);
    generator.next();
    const std::uint64_t before = generator.state();
    RecordingShelfCanvas canvas;
    DockShelfPainter(surfaceStyle(c.shelf), 1000, 60).paint(canvas, generator);
    EXPECT_EQ(generator.state() != before, c.drawsAtRandom);

    ASSERT_FALSE(canvas.ops().isEmpty());
    EXPECT_EQ(canvas.ops().front().rect, QRectF(0, 0, 1000, 60));
    EXPECT_EQ(bodyAlphas(canvas).contains(kSurfaceShelf.alpha()), c.keepsShelfAlpha);
    if (!c.keepsShelfAlpha) {
        EXPECT_EQ(bodyAlphas(canvas), QList<double>(bodyAlphas(canvas).size(), 1.0));
    }
}

TEST_P(SurfaceMaterials, SizesThatAreNotFiniteOrNegativeDrawNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const QSizeF size : {QSizeF(nan, 60), QSizeF(1000, nan), QSizeF(inf, 60),
                              QSizeF(1000, -inf), QSizeF(-1, 60), QSizeF(1000, -0.5)}) {
        SCOPED_TRACE(QString("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        EXPECT_TRUE(recordSurface(GetParam().shelf, size.width(), size.height()).ops().isEmpty());
    }
}

// Painted twice into pictures, the same style and size give the same bytes: the textures never
// shimmer between redraws.
TEST_P(SurfaceMaterials, RepaintsIdentically)
{
    auto render = [&] {
        QImage image(QSize(600, 70) * 2, QImage::Format_RGBA8888_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        {
            PainterShelfCanvas canvas(painter);
            DockShelfPainter(surfaceStyle(GetParam().shelf), 600, 70).paint(canvas);
        }
        painter.end();
        return image;
    };
    const QImage first = render();
    EXPECT_EQ(first, render());
    EXPECT_NE(first.pixel(300, 70), 0u) << "nothing was painted";
}

INSTANTIATE_TEST_SUITE_P(All, SurfaceMaterials,
                         ::testing::Values(MaterialCase{"glass", DockShelf::Glass, false, true},
                                           MaterialCase{"wood", DockShelf::Wood, true, false},
                                           MaterialCase{"stone", DockShelf::Stone, true, false},
                                           MaterialCase{"parchment", DockShelf::Parchment, true,
                                                        false},
                                           MaterialCase{"paper", DockShelf::Paper, true, false},
                                           MaterialCase{"metal", DockShelf::Metal, false, false},
                                           MaterialCase{"neon", DockShelf::Neon, false, true},
                                           MaterialCase{"pixel", DockShelf::Pixel, false, false},
                                           MaterialCase{"bevel", DockShelf::Bevel, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brivel::test
