// SPDX-License-Identifier: MIT
#include "art/pixels/SymbolIsolator.h"

#include "art/pixels/ComponentSegmenter.h"
#include "art/pixels/IconSheetSlicer.h"

#include "FakeSegmenter.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace brivel {
namespace {

using test::canvas;
using test::FakeSegmenter;
using test::paintDisc;
using test::paintRect;
using Verdict = SymbolIsolator::Verdict;

using test::kCream;

QImage discOn(const QColor &backdrop, double radius, bool antialiased = false)
{
    QImage picture = canvas(200, 200, backdrop);
    paintDisc(picture, QPointF(100, 100), radius, Qt::red, antialiased);
    return picture;
}

FloatMask rectMask(int width, int height, const QRect &rect)
{
    QImage shape = canvas(width, height);
    paintRect(shape, rect, Qt::white);
    return FakeSegmenter::maskOf(shape);
}

TEST(SymbolIsolator, IsolatesAnObjectOnTransparencyWithoutSegmenting)
{
    const auto fake = FakeSegmenter::make();
    const QImage picture = discOn(Qt::transparent, 50, true);
    const SymbolIsolator::Outcome outcome = SymbolIsolator(fake).removeBackdrop(picture);
    EXPECT_EQ(outcome.verdict, Verdict::Isolated);
    EXPECT_EQ(outcome.image, IconSheetSlicer::centerOnSquare(picture)) << "the object, untouched";
    EXPECT_EQ(fake->calls(), 0);
}

TEST(SymbolIsolator, EmptyAndBoxedPicturesStopWithoutCutting)
{
    QImage boxed = canvas(200, 200);
    paintRect(boxed, QRect(50, 50, 100, 100), Qt::blue);
    paintRect(boxed, QRect(50, 50, 10, 20), Qt::transparent); // 98 % of its box
    QImage notched = canvas(200, 200);
    paintRect(notched, QRect(50, 50, 100, 100), Qt::blue);
    paintRect(notched, QRect(50, 50, 20, 20), Qt::transparent); // 96 %

    const struct
    {
        const char *name;
        QImage picture;
        Verdict verdict;
    } cases[] = {
        {"null", QImage(), Verdict::Empty},
        {"transparent", canvas(200, 200), Verdict::Empty},
        {"faint", canvas(200, 200, QColor(0, 0, 0, 24)), Verdict::Empty},
        {"boxed", boxed, Verdict::Boxed},
        {"notched", notched, Verdict::Isolated},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto fake = FakeSegmenter::make();
        const SymbolIsolator::Outcome outcome = SymbolIsolator(fake).removeBackdrop(c.picture);
        EXPECT_EQ(outcome.verdict, c.verdict);
        EXPECT_EQ(outcome.image.isNull(), c.verdict != Verdict::Isolated);
        EXPECT_EQ(fake->calls(), 0);
    }
}

TEST(SymbolIsolator, CutsAnObjectOffAFlatBackdropWithTheSegmenter)
{
    // The segmenter's instance is smaller than the painted disc, so the result shows whose
    // mask made the cut.
    QImage instance = canvas(200, 200);
    paintDisc(instance, QPointF(100, 100), 30, Qt::white, false);
    const auto fake = FakeSegmenter::make({FakeSegmenter::maskOf(instance)});

    const SymbolIsolator::Outcome outcome = SymbolIsolator(fake).removeBackdrop(discOn(kCream, 50));
    EXPECT_EQ(outcome.verdict, Verdict::Isolated);
    EXPECT_EQ(outcome.image, IconSheetSlicer::centerOnSquare(discOn(Qt::transparent, 30)));
    EXPECT_EQ(fake->calls(), 1);
}

TEST(SymbolIsolator, FallsBackToTheFloodOfTheBorderColour)
{
    const QImage expected = IconSheetSlicer::centerOnSquare(discOn(Qt::transparent, 50));
    const struct
    {
        const char *name;
        QList<FloatMask> masks;
    } cases[] = {
        {"no instance", {}},
        {"instance of the wrong size", {rectMask(100, 100, QRect(0, 0, 100, 100))}},
        {"instance with too few values", {FloatMask{200, 200, std::vector<float>(10, 1.0f)}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto fake = FakeSegmenter::make(c.masks);
        const SymbolIsolator::Outcome outcome = SymbolIsolator(fake).removeBackdrop(
            discOn(kCream, 50));
        EXPECT_EQ(outcome.verdict, Verdict::Isolated);
        EXPECT_EQ(outcome.image, expected);
        EXPECT_EQ(fake->calls(), 1);
    }
}

TEST(SymbolIsolator, DefaultSegmenterIsolatesAnAntialiasedObjectOnABackdrop)
{
    QImage picture = discOn(kCream, 60, true);
    paintDisc(picture, QPointF(100, 80), 15, Qt::yellow);
    const SymbolIsolator::Outcome outcome = SymbolIsolator().removeBackdrop(picture);
    ASSERT_EQ(outcome.verdict, Verdict::Isolated);
    EXPECT_EQ(test::pixelAt(outcome.image, 0, 0).alpha, 0);
    const int middle = outcome.image.width() / 2;
    EXPECT_EQ(test::pixelAt(outcome.image, middle, middle), (test::Rgba{255, 0, 0, 255}));
    // The disc is 121 pixels across at most; a leftover backdrop ring would widen the canvas.
    EXPECT_LE(outcome.image.width(), 145);
}

TEST(SymbolIsolator, ReturnsTheVerdictOfTheLastCandidateWhenNoneIsIsolated)
{
    // Left half black, right half white: no flat colour to flood, so every cut keeps the
    // backdrop.
    QImage halves = canvas(100, 100, Qt::black);
    paintRect(halves, QRect(50, 0, 50, 100), Qt::white);
    const SymbolIsolator::Outcome backdrop =
        SymbolIsolator(FakeSegmenter::make()).removeBackdrop(halves);
    EXPECT_TRUE(backdrop.image.isNull());
    EXPECT_EQ(backdrop.verdict, Verdict::Backdrop);

    // A striped frame at alpha 220: the cuts down to floor 200 still carry it (backdrop);
    // only floor 240 drops it, and what is left touches the left edge. The last verdict wins.
    QImage framed = canvas(100, 100);
    for (int x = 0; x < 100; ++x) {
        const QColor stripe = x % 2 ? QColor(255, 255, 255, 220) : QColor(0, 0, 0, 220);
        paintRect(framed, QRect(x, 0, 1, 100), stripe);
    }
    paintRect(framed, QRect(6, 6, 88, 88), Qt::transparent);
    paintRect(framed, QRect(1, 40, 60, 21), Qt::red);
    const auto fake = FakeSegmenter::make({rectMask(100, 100, QRect(0, 0, 100, 100))});
    const SymbolIsolator::Outcome touching = SymbolIsolator(fake).removeBackdrop(framed);
    EXPECT_TRUE(touching.image.isNull());
    EXPECT_EQ(touching.verdict, Verdict::TouchesEdge);
}

TEST(SymbolIsolator, JudgesEachVerdict)
{
    // An L shape fills 5/9 of its box, so only its position decides.
    auto ell = [](int x, int y) {
        QImage picture = canvas(100, 100);
        paintRect(picture, QRect(x, y, 30, 10), Qt::green);
        paintRect(picture, QRect(x, y + 10, 10, 20), Qt::green);
        return picture;
    };
    QImage onBackdrop = canvas(100, 100, kCream);
    paintDisc(onBackdrop, QPointF(50, 50), 20, Qt::red);
    QImage fullBox = canvas(100, 100);
    paintRect(fullBox, QRect(20, 20, 60, 60), Qt::blue);

    const struct
    {
        const char *name;
        QImage picture;
        bool checkBackdrop;
        Verdict verdict;
    } cases[] = {
        {"null", QImage(), true, Verdict::Empty},
        {"transparent", canvas(100, 100), true, Verdict::Empty},
        {"backdrop", onBackdrop, true, Verdict::Backdrop},
        {"backdrop unchecked", onBackdrop, false, Verdict::TouchesEdge},
        {"left margin 1", ell(1, 40), true, Verdict::TouchesEdge},
        {"left margin 2", ell(2, 40), true, Verdict::Isolated},
        {"top margin 1", ell(40, 1), true, Verdict::TouchesEdge},
        {"right margin 2", ell(68, 40), true, Verdict::Isolated}, // last column 97
        {"right margin 1", ell(69, 40), true, Verdict::TouchesEdge},
        {"bottom margin 1", ell(40, 69), true, Verdict::TouchesEdge},
        {"boxed", fullBox, true, Verdict::Boxed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SymbolIsolator::judge(c.picture, c.checkBackdrop), c.verdict);
    }
}

TEST(SymbolIsolator, OpaqueBorder)
{
    struct Case
    {
        const char *name;
        QList<QPoint> opaque;
        int alpha = 255;
        bool expected;
    };
    QList<QPoint> edge101, edge100;
    for (int x = 1; x <= 98; ++x)
        edge101.append(QPoint(x, 0));
    edge100 = edge101;
    edge101 << QPoint(0, 1) << QPoint(0, 2) << QPoint(99, 50);
    edge100 << QPoint(0, 1) << QPoint(99, 50);
    const Case cases[] = {
        {"none", {}, 255, false},
        {"top left", {QPoint(0, 0)}, 255, true},
        {"top right", {QPoint(99, 0)}, 255, true},
        {"bottom left", {QPoint(0, 99)}, 255, true},
        {"bottom right", {QPoint(99, 99)}, 255, true},
        {"corner at alpha 229", {QPoint(0, 0)}, 229, false},
        {"corner at alpha 230", {QPoint(0, 0)}, 230, true},
        {"101 edge pixels", edge101, 255, true},
        {"100 edge pixels", edge100, 255, false},
        {"inside only", {QPoint(1, 1), QPoint(50, 50)}, 255, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RGBABitmap bitmap{100, 100, std::vector<std::uint8_t>(100 * 100 * 4, 0)};
        for (const QPoint &p : c.opaque)
            bitmap.pixels[std::size_t(p.y() * 100 + p.x()) * 4 + 3] = std::uint8_t(c.alpha);
        EXPECT_EQ(SymbolIsolator::hasOpaqueBorder(bitmap), c.expected);
    }
    EXPECT_FALSE(SymbolIsolator::hasOpaqueBorder(*RGBABitmap::init(canvas(1, 100, Qt::black))));
    EXPECT_FALSE(SymbolIsolator::hasOpaqueBorder(RGBABitmap{2, 2, {255, 255}})) << "too few bytes";
}

TEST(SymbolIsolator, ForegroundMaskPrefersTheMiddleAndTheFirstOfEquals)
{
    const QImage picture = canvas(100, 100);
    const FloatMask side = rectMask(100, 100, QRect(0, 45, 10, 10));
    const FloatMask otherSide = rectMask(100, 100, QRect(90, 45, 10, 10));
    const FloatMask middle = rectMask(100, 100, QRect(45, 45, 10, 10));
    const FloatMask wrongSize = rectMask(50, 50, QRect(0, 0, 50, 50));
    const std::optional<ByteMask> middleBytes = SymbolIsolator::byteMask(middle, 100, 100);
    const std::optional<ByteMask> sideBytes = SymbolIsolator::byteMask(side, 100, 100);

    auto chosen = [&](QList<FloatMask> masks, const QImage &of) {
        return SymbolIsolator(FakeSegmenter::make(std::move(masks))).foregroundMask(of);
    };
    EXPECT_EQ(chosen({side, middle}, picture), middleBytes);
    EXPECT_EQ(chosen({side, otherSide}, picture), sideBytes) << "equal mass: the first stays";
    EXPECT_EQ(chosen({wrongSize, side}, picture), sideBytes);
    EXPECT_FALSE(chosen({wrongSize}, picture));
    EXPECT_FALSE(chosen({}, picture));
    EXPECT_FALSE(chosen({side}, QImage()));
}

TEST(SymbolIsolator, MaskMassAndByteMask)
{
    // Of a 4 × 4 mask, the 2 × 2 centre counts twice.
    EXPECT_DOUBLE_EQ(SymbolIsolator::maskMass(FloatMask{4, 4, std::vector<float>(16, 1.0f)}), 20.0);
    EXPECT_DOUBLE_EQ(SymbolIsolator::maskMass(FloatMask{4, 4, std::vector<float>(15, 1.0f)}), 0.0);
    EXPECT_DOUBLE_EQ(SymbolIsolator::maskMass(FloatMask{}), 0.0);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const FloatMask values{3, 2, {-1.0f, 0.5f, 2.0f, 0.2f, nan, 1.0f}};
    EXPECT_EQ(SymbolIsolator::byteMask(values, 3, 2), (ByteMask{0, 128, 255, 51, 0, 255}));
    EXPECT_FALSE(SymbolIsolator::byteMask(values, 2, 3));
    EXPECT_FALSE(SymbolIsolator::byteMask(FloatMask{3, 2, {1.0f}}, 3, 2));
}

TEST(SymbolIsolator, FloodPassesTransparentAndNearColoursOnly)
{
    // A single row: every pixel is a seed, so each one shows the pass test alone.
    const RGBABitmap row{4,
                         1,
                         {9, 9, 9, 0, /**/ 100, 100, 100, 255,
                          /**/ 199, 100, 100, 255, /**/ 208, 100, 100, 255}};
    const double grey = 100 / 255.0;
    EXPECT_EQ(SymbolIsolator::floodBackdrop(row, grey, grey, grey),
              (BoolMask{true, true, true, false}))
        << "mean differences 0, 0.129 and 0.141";

    // The flood comes in from the edges only: a hole of backdrop colour inside a ring stays.
    QImage ring = canvas(20, 20, kCream);
    paintRect(ring, QRect(5, 5, 10, 10), Qt::darkBlue);
    paintRect(ring, QRect(8, 8, 4, 4), kCream);
    const RGBABitmap bitmap = *RGBABitmap::init(ring);
    const std::optional<ThemeColor> border = SymbolIsolator::borderColor(bitmap);
    ASSERT_TRUE(border);
    EXPECT_NEAR(border->red(), 240 / 255.0, 1e-9);
    const ByteMask mask = SymbolIsolator::backdropMask(bitmap);
    ASSERT_EQ(mask.size(), 400u);
    EXPECT_EQ(mask[0], 0);
    EXPECT_EQ(mask[4 * 20 + 4], 0);
    EXPECT_EQ(mask[5 * 20 + 5], 255);
    EXPECT_EQ(mask[9 * 20 + 9], 255) << "enclosed hole";
    EXPECT_EQ(std::count(mask.begin(), mask.end(), 255), 100);

    // A transparent border has no colour: nothing is backdrop.
    QImage clear = canvas(20, 20);
    paintRect(clear, QRect(5, 5, 10, 10), kCream);
    const RGBABitmap clearBitmap = *RGBABitmap::init(clear);
    EXPECT_FALSE(SymbolIsolator::borderColor(clearBitmap));
    EXPECT_EQ(SymbolIsolator::backdropMask(clearBitmap), ByteMask(400, 255));

    // Only edge pixels with some alpha make the border colour, each flattened on black.
    QImage oneEdge = canvas(5, 5);
    paintRect(oneEdge, QRect(2, 0, 1, 1), QColor(255, 255, 255, 128));
    paintRect(oneEdge, QRect(2, 2, 1, 1), Qt::red);
    const std::optional<ThemeColor> faint = SymbolIsolator::borderColor(*RGBABitmap::init(oneEdge));
    ASSERT_TRUE(faint);
    EXPECT_NEAR(faint->green(), 128 / 255.0, 0.01);
    EXPECT_DOUBLE_EQ(faint->alpha(), 1.0);
}

TEST(SymbolIsolator, GatedMaskPrefersTheForegroundMask)
{
    const RGBABitmap bitmap{2, 1, {50, 50, 50, 100, /**/ 1, 2, 3, 255}};
    const ByteMask foreground{9, 9};
    const ByteMask backdrop{7, 7};
    EXPECT_EQ(SymbolIsolator::gatedMask(foreground, backdrop, bitmap, 200), (ByteMask{0, 9}));
    EXPECT_EQ(SymbolIsolator::gatedMask(std::nullopt, backdrop, bitmap, 200), (ByteMask{0, 7}));
    EXPECT_EQ(SymbolIsolator::gatedMask(std::nullopt, backdrop, bitmap, 0), backdrop);
    EXPECT_FALSE(SymbolIsolator::gatedMask(std::nullopt, std::nullopt, bitmap, 0));
    EXPECT_FALSE(SymbolIsolator::gatedMask(ByteMask{1, 2, 3}, backdrop, bitmap, 0));
}

TEST(SymbolIsolator, InstancesCutsEveryObjectOffASheet)
{
    QImage sheet = canvas(300, 100);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i)
        paintDisc(sheet, QPointF(50 + 100 * i, 50), 30, colours[i], false);
    paintRect(sheet, QRect(5, 5, 2, 2), Qt::black); // a speck, not an object

    const QList<QImage> objects = SymbolIsolator().instances(sheet);
    ASSERT_EQ(objects.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QImage alone = canvas(300, 100);
        paintDisc(alone, QPointF(50 + 100 * i, 50), 30, colours[i], false);
        EXPECT_EQ(objects[i], IconSheetSlicer::centerOnSquare(alone));
    }

    // Masks that do not fit the sheet are skipped, and so is an instance with nothing painted.
    const auto fake = FakeSegmenter::make({rectMask(100, 100, QRect(0, 0, 10, 10)),
                                           rectMask(300, 100, QRect(0, 50, 10, 10)),
                                           rectMask(300, 100, QRect(100, 0, 100, 100))});
    const QList<QImage> scripted = SymbolIsolator(fake).instances(sheet);
    ASSERT_EQ(scripted.size(), 1);
    EXPECT_EQ(test::pixelAt(scripted[0], scripted[0].width() / 2, scripted[0].height() / 2),
              (test::Rgba{0, 255, 0, 255}));

    EXPECT_TRUE(SymbolIsolator().instances(canvas(300, 100)).isEmpty());
    EXPECT_TRUE(SymbolIsolator().instances(QImage()).isEmpty());
}

TEST(SymbolIsolator, SurvivesHostileSizes)
{
    const struct
    {
        const char *name;
        QImage picture;
    } cases[] = {
        {"null", QImage()},
        {"1x1 opaque", canvas(1, 1, Qt::red)},
        {"1x1 transparent", canvas(1, 1)},
        {"1x4000 opaque", canvas(1, 4000, Qt::red)},
        {"4000x1 transparent", canvas(4000, 1)},
        {"3x3 opaque", canvas(3, 3, kCream)},
        {"opaque", canvas(60, 60, kCream)},
    };
    const SymbolIsolator isolator;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SymbolIsolator::Outcome outcome = isolator.removeBackdrop(c.picture);
        EXPECT_TRUE(outcome.image.isNull());
        EXPECT_NE(outcome.verdict, Verdict::Isolated);
        EXPECT_TRUE(isolator.instances(c.picture).isEmpty());
        EXPECT_FALSE(isolator.foregroundMask(c.picture));
    }
}

TEST(ComponentSegmenter, SplitsSeparateObjectsAndIgnoresSpecks)
{
    // 200 × 100: a speck needs 20 pixels (0.1 %) to count as an object.
    QImage picture = canvas(200, 100);
    paintRect(picture, QRect(120, 10, 30, 30), Qt::blue); // first pixel in row 10
    paintRect(picture, QRect(20, 30, 40, 40), Qt::red);   // first pixel in row 30
    paintRect(picture, QRect(60, 50, 10, 20), Qt::red);   // touches the red square: one object
    paintRect(picture, QRect(30, 40, 10, 10), Qt::transparent); // an enclosed hole
    paintRect(picture, QRect(180, 80, 4, 4), Qt::black);        // 16 pixels: a speck
    paintRect(picture, QRect(180, 5, 5, 5), Qt::black);         // 25 pixels: an object

    const QList<FloatMask> masks = ComponentSegmenter().instanceMasks(*RGBABitmap::init(picture));
    ASSERT_EQ(masks.size(), 3);
    for (const FloatMask &mask : masks) {
        EXPECT_EQ(mask.width, 200);
        EXPECT_EQ(mask.height, 100);
        ASSERT_EQ(mask.values.size(), 20000u);
    }
    auto ones = [](const FloatMask &mask) {
        return std::count(mask.values.begin(), mask.values.end(), 1.0f);
    };
    EXPECT_EQ(ones(masks[0]), 25);
    EXPECT_EQ(ones(masks[1]), 900);
    EXPECT_EQ(ones(masks[2]), 1600 + 200) << "the hole counts as object";
    EXPECT_EQ(masks[2].values[45 * 200 + 35], 1.0f);
    EXPECT_EQ(masks[2].values[20 * 200 + 125], 0.0f) << "the blue square is another instance";
}

TEST(ComponentSegmenter, FindsObjectsOnAFlatBackdropOnly)
{
    const ComponentSegmenter segmenter;
    QImage onBackdrop = canvas(100, 100, kCream);
    paintRect(onBackdrop, QRect(30, 30, 40, 40), Qt::red);
    const QList<FloatMask> masks = segmenter.instanceMasks(*RGBABitmap::init(onBackdrop));
    ASSERT_EQ(masks.size(), 1);
    EXPECT_EQ(std::count(masks[0].values.begin(), masks[0].values.end(), 1.0f), 1600);

    EXPECT_TRUE(segmenter.instanceMasks(*RGBABitmap::init(canvas(100, 100))).isEmpty());
    EXPECT_TRUE(segmenter.instanceMasks(*RGBABitmap::init(canvas(100, 100, kCream))).isEmpty());
    EXPECT_TRUE(segmenter.instanceMasks(RGBABitmap{}).isEmpty());
    EXPECT_TRUE(segmenter.instanceMasks(RGBABitmap{10, 10, {1, 2, 3}}).isEmpty());
}

TEST(ComponentSegmenter, ASpeckAtTheEdgeDoesNotTurnItsColourIntoBackdrop)
{
    // Regression: on a transparent picture the border colour was the speck's, and its flood ran
    // on into the same-coloured object, which then counted as backdrop (verdict empty).
    QImage alone = canvas(200, 200);
    paintDisc(alone, QPointF(100, 100), 50, Qt::red, false);
    QImage picture = alone;
    paintRect(picture, QRect(0, 120, 3, 3), Qt::red); // 9 pixels: a speck touching the edge

    const QList<FloatMask> masks = ComponentSegmenter().instanceMasks(*RGBABitmap::init(picture));
    ASSERT_EQ(masks.size(), 1);
    const auto painted = [](const QImage &image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += test::pixelAt(image, x, y).alpha > 0;
        return count;
    };
    EXPECT_EQ(std::count(masks[0].values.begin(), masks[0].values.end(), 1.0f), painted(alone));

    const SymbolIsolator::Outcome outcome = SymbolIsolator().removeBackdrop(picture);
    EXPECT_EQ(outcome.verdict, Verdict::Isolated);
    EXPECT_EQ(outcome.image, IconSheetSlicer::centerOnSquare(alone));
}

} // namespace
} // namespace brivel
