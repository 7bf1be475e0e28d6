// SPDX-License-Identifier: MIT
#include "foundation/ObjectBounds.h"
#include "art/pixels/ObjectRaster.h"
#include "art/pixels/SymbolIsolator.h"

#include "FakeSegmenter.h"
#include "TestPictures.h"

#include <QColorSpace>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace brivel {
namespace {

using test::canvas;
using test::paintDisc;
using test::paintRect;
using test::pixelAt;
using test::Rgba;

// Clears a hard-edged disc back to transparency.
void clearDisc(QImage &picture, QPointF centre, double radius)
{
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::transparent);
    painter.drawEllipse(centre, radius, radius);
}

// A hard-edged opaque ring around (128, 128) on a 256 square; `open` cuts a channel from its
// hole to the right edge.
QImage ring(bool open)
{
    QImage picture = canvas(256, 256);
    paintDisc(picture, QPointF(128, 128), 100, Qt::darkGreen, false);
    clearDisc(picture, QPointF(128, 128), 50);
    if (open)
        paintRect(picture, QRect(128, 118, 128, 20), Qt::transparent);
    return picture;
}

// --- Measuring ---------------------------------------------------------------------------

// An object 100 pixels tall whose foot stands 26 rows (about a tenth) above the bottom of a
// 256 square: rows 130 … 229, columns 78 … 177. Its shadow band is its lowest 12 rows
// (100 × 0.12); `darkColumns` of those rows are painted in `shade`.
QImage standingObject(int darkColumns, const QColor &shade)
{
    QImage picture = canvas(256, 256);
    paintRect(picture, QRect(78, 130, 100, 100), QColor(230, 220, 200));
    paintRect(picture, QRect(78, 218, darkColumns, 12), shade);
    return picture;
}

TEST(ObjectBounds, ObjectTenPercentAboveTheBottom)
{
    const ObjectBounds bounds = ObjectBounds::measure(standingObject(0, Qt::black), 24);
    EXPECT_NEAR(bounds.bottomInset, 0.1, 0.005);
    EXPECT_NEAR(bounds.heightShare, 0.39, 0.005);
    EXPECT_DOUBLE_EQ(bounds.widthShare, 100 / 256.0);
    EXPECT_DOUBLE_EQ(bounds.leadingInset, 78 / 256.0);
    EXPECT_FALSE(bounds.paintedShadow);
    EXPECT_EQ(bounds.shadowShare, 0);
}

struct ShadowCase
{
    const char *name;
    int darkColumns; // of the 100-column, 12-row band
    QColor shade;
    bool painted;
    double share;
};

class ObjectBoundsShadow : public ::testing::TestWithParam<ShadowCase>
{};

TEST_P(ObjectBoundsShadow, CountsDarkHalfTransparentPixelsOfTheFoot)
{
    const ShadowCase &c = GetParam();
    const ObjectBounds bounds = ObjectBounds::measure(standingObject(c.darkColumns, c.shade), 24);
    EXPECT_EQ(bounds.paintedShadow, c.painted);
    EXPECT_DOUBLE_EQ(bounds.shadowShare, c.share);
    // The band is part of the object: it never moves the box.
    EXPECT_NEAR(bounds.heightShare, 100 / 256.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, ObjectBoundsShadow,
    ::testing::Values(ShadowCase{"tenth_alpha100", 10, QColor(0, 0, 0, 100), true, 0.1},
                      ShadowCase{"tenth_opaque", 10, QColor(0, 0, 0), false, 0},
                      ShadowCase{"tenth_alpha229", 10, QColor(0, 0, 0, 229), true, 0.1},
                      ShadowCase{"tenth_alpha230", 10, QColor(0, 0, 0, 230), false, 0},
                      ShadowCase{"exactly_the_line", 6, QColor(0, 0, 0, 100), true, 0.06},
                      ShadowCase{"below_the_line", 5, QColor(0, 0, 0, 100), false, 0.05},
                      ShadowCase{"bright_half_transparent", 10, QColor(200, 200, 200, 100), false,
                                 0}),
    [](const auto &info) { return std::string(info.param.name); });

// --- Solid share -------------------------------------------------------------------------

struct ShareCase
{
    const char *name;
    QImage picture;
    double low, high;
};

class ObjectRasterSolidShare : public ::testing::TestWithParam<ShareCase>
{};

TEST_P(ObjectRasterSolidShare, SharesOfTheObjectArea)
{
    const ShareCase &c = GetParam();
    const double share = ObjectRaster::solidShare(c.picture);
    EXPECT_GE(share, c.low);
    EXPECT_LE(share, c.high);
}

QImage disc(int side, const QColor &color, bool antialiased = false)
{
    QImage picture = canvas(side, side);
    paintDisc(picture, QPointF(side / 2.0, side / 2.0), side * 0.4, color, antialiased);
    return picture;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ObjectRasterSolidShare,
    ::testing::Values(
        ShareCase{"opaque_disc", disc(256, Qt::red), 1, 1},
        // Drawn down from 1024 pixels the rim softens, but nearly all of the disc stays solid.
        ShareCase{"large_antialiased_disc", disc(1024, Qt::red, true), 0.97, 1},
        ShareCase{"ring_open_to_the_edge", ring(true), 1, 1},
        // The enclosed hole (π·50²) counts as object area: 1 − 50² / 100² = 0.75.
        ShareCase{"closed_ring", ring(false), 0.73, 0.77},
        ShareCase{"disc_alpha_128", disc(256, QColor(255, 0, 0, 128)), 0, 0},
        ShareCase{"transparent", canvas(64, 64), 0, 0},
        ShareCase{"fully_opaque", canvas(300, 20, Qt::blue), 1, 1},
        ShareCase{"null", QImage(), 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// --- Firming -----------------------------------------------------------------------------

TEST(ObjectRasterFirmInterior, MakesTheInsideOpaqueInItsOwnColourAndKeepsTheRim)
{
    const QColor colour(40, 160, 220, 200);
    QImage picture = canvas(256, 256);
    paintDisc(picture, QPointF(128, 128), 80, colour, false);
    // The leftmost pixel of the disc's middle row: within the erosion radius (2 at 256 pixels).
    int rimX = 0;
    while (pixelAt(picture, rimX, 128).alpha == 0)
        ++rimX;
    const Rgba rimBefore = pixelAt(picture, rimX, 128);

    const QImage firmed = ObjectRaster::firmInterior(picture);
    ASSERT_EQ(firmed.size(), picture.size());
    const Rgba centre = pixelAt(firmed, 128, 128);
    EXPECT_EQ(centre.alpha, 255);
    EXPECT_NEAR(centre.red, colour.red(), 1);
    EXPECT_NEAR(centre.green, colour.green(), 1);
    EXPECT_NEAR(centre.blue, colour.blue(), 1);
    EXPECT_EQ(pixelAt(firmed, rimX, 128), rimBefore);
    EXPECT_EQ(rimBefore.alpha, 200);
    EXPECT_EQ(pixelAt(firmed, rimX + 3, 128).alpha, 255);
    EXPECT_EQ(pixelAt(firmed, 5, 5), (Rgba{0, 0, 0, 0}));

    // Solid paint is left as it is.
    const QImage opaque = disc(64, Qt::red);
    EXPECT_EQ(ObjectRaster::firmInterior(opaque), opaque);
    EXPECT_TRUE(ObjectRaster::firmInterior(QImage()).isNull());
}

// --- Thumbnail distance ------------------------------------------------------------------

// A 48 × 48 thumbnail whose first `opaqueColumns` columns are `colour` (opaque), the rest clear.
RGBABitmap thumbnail(const QColor &colour, int opaqueColumns = 48)
{
    RGBABitmap bitmap{48, 48, std::vector<std::uint8_t>(48 * 48 * 4, 0)};
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < opaqueColumns; ++x) {
            std::uint8_t *p = bitmap.pixels.data() + (y * 48 + x) * 4;
            p[0] = std::uint8_t(colour.red());
            p[1] = std::uint8_t(colour.green());
            p[2] = std::uint8_t(colour.blue());
            p[3] = 255;
        }
    }
    return bitmap;
}

TEST(ObjectRasterColorDistance, MeanChannelDifferenceOverTheSharedOpaqueArea)
{
    const RGBABitmap red = thumbnail(QColor(200, 0, 0));
    EXPECT_EQ(ObjectRaster::colorDistance(red, red), 0.0);

    // 51 apart on one channel of three: 0.2 / 3.
    const auto apart = ObjectRaster::colorDistance(red, thumbnail(QColor(200, 51, 0)));
    ASSERT_TRUE(apart);
    EXPECT_NEAR(*apart, 0.2 / 3, 1e-12);

    // Only pixels opaque in both count.
    EXPECT_EQ(ObjectRaster::colorDistance(thumbnail(QColor(200, 0, 0), 30), red), 0.0);

    // Overlap is measured against each thumbnail's own opaque area: 29/48 is 60.4 %, 28/48 58.3 %.
    EXPECT_TRUE(ObjectRaster::colorDistance(red, thumbnail(QColor(200, 0, 0), 29)));
    EXPECT_FALSE(ObjectRaster::colorDistance(red, thumbnail(QColor(200, 0, 0), 28)));
    EXPECT_TRUE(ObjectRaster::colorDistance(thumbnail(QColor(200, 0, 0), 29), red));
    EXPECT_FALSE(ObjectRaster::colorDistance(thumbnail(QColor(200, 0, 0), 28), red));
    EXPECT_FALSE(ObjectRaster::colorDistance(thumbnail(Qt::red, 0), thumbnail(Qt::red, 0)));
}

TEST(ObjectRasterColorDistance, NoDistanceForThumbnailsOfTheWrongShape)
{
    const RGBABitmap good = thumbnail(Qt::red);
    RGBABitmap narrow{47, 48, std::vector<std::uint8_t>(47 * 48 * 4, 255)};
    RGBABitmap flat{48 * 48, 1, good.pixels};
    RGBABitmap shortBytes = good;
    shortBytes.pixels.resize(100);
    RGBABitmap longBytes = good;
    longBytes.pixels.resize(good.pixels.size() + 4, 255);
    for (const RGBABitmap *bad : {&narrow, &flat, &shortBytes, &longBytes}) {
        EXPECT_FALSE(ObjectRaster::colorDistance(good, *bad));
        EXPECT_FALSE(ObjectRaster::colorDistance(*bad, good));
    }
    EXPECT_FALSE(ObjectRaster::colorDistance(RGBABitmap(), RGBABitmap()));
}

// --- Scaled copies and the copy cache ----------------------------------------------------

TEST(ObjectRasterScaledCopy, ScalesOnceAndReturnsTheSameHandle)
{
    const PaintedImage image(disc(1024, Qt::red, true), 2.0);
    const PaintedImage copy = ObjectRaster::scaledCopy(image, 64, 2);
    EXPECT_EQ(copy.pixelSize(), QSize(128, 128));
    EXPECT_EQ(copy.size(), QSizeF(64, 64));
    EXPECT_FALSE(copy == image);
    EXPECT_EQ(pixelAt(copy.image(), 64, 64), (Rgba{255, 0, 0, 255}));
    EXPECT_TRUE(ObjectRaster::scaledCopy(image, 64, 2) == copy);
    // 63.75 × 2 rounds half away from zero to the same 128 pixels.
    EXPECT_TRUE(ObjectRaster::scaledCopy(image, 63.75, 2) == copy);

    // Nothing to shrink, or nothing sensible asked: the image itself.
    const double infinity = std::numeric_limits<double>::infinity();
    for (const auto &[side, scale] : {std::pair{512.0, 2.0},
                                      {600.0, 2.0},
                                      {0.0, 2.0},
                                      {64.0, -1.0},
                                      {0.2, 2.0},
                                      {std::nan(""), 2.0},
                                      {64.0, infinity}}) {
        EXPECT_TRUE(ObjectRaster::scaledCopy(image, side, scale) == image)
            << side << " × " << scale;
    }
    EXPECT_TRUE(ObjectRaster::scaledCopy(PaintedImage(), 64, 2).isNull());

    // The longer side sets the size.
    const PaintedImage wide(canvas(1000, 250, Qt::blue));
    EXPECT_EQ(ObjectRaster::scaledCopy(wide, 100, 1).pixelSize(), QSize(100, 25));
}

TEST(ObjectRasterScaledCopy, KeepsFiveCopiesAndDropsTheOldestMadeFirst)
{
    const PaintedImage image(disc(256, Qt::red));
    QList<PaintedImage> copies;
    for (int side = 10; side < 15; ++side)
        copies.append(ObjectRaster::scaledCopy(image, side, 1));
    // A hit does not refresh the first copy's place.
    EXPECT_TRUE(ObjectRaster::scaledCopy(image, 10, 1) == copies[0]);
    const PaintedImage sixth = ObjectRaster::scaledCopy(image, 15, 1);
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(ObjectRaster::scaledCopy(image, 10 + i, 1) == copies[i]) << 10 + i;
    EXPECT_TRUE(ObjectRaster::scaledCopy(image, 15, 1) == sixth);
    const PaintedImage remade = ObjectRaster::scaledCopy(image, 10, 1);
    EXPECT_FALSE(remade == copies[0]);
    EXPECT_EQ(remade.pixelSize(), QSize(10, 10));
}

TEST(ObjectRasterDownsample, LongerSideKeepsItsColourSpace)
{
    QImage picture = canvas(1000, 10, Qt::green);
    const QImage wide = ObjectRaster::downsample(picture, 100);
    EXPECT_EQ(wide.size(), QSize(100, 1));
    EXPECT_EQ(wide.format(), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(wide.colorSpace(), QColorSpace(QColorSpace::SRgb));
    EXPECT_EQ(ObjectRaster::downsample(canvas(1, 4000, Qt::green), 128).size(), QSize(1, 128));

    picture.setColorSpace(QColorSpace::DisplayP3);
    EXPECT_EQ(ObjectRaster::downsample(picture, 100).colorSpace(),
              QColorSpace(QColorSpace::DisplayP3));
    picture.setColorSpace(QColorSpace());
    EXPECT_EQ(ObjectRaster::downsample(picture, 100).colorSpace(), QColorSpace(QColorSpace::SRgb));

    EXPECT_TRUE(ObjectRaster::downsample(QImage(), 100).isNull());
    EXPECT_TRUE(ObjectRaster::downsample(picture, 0).isNull());
    // Growing to a size that cannot be held gives nothing rather than a failed allocation.
    EXPECT_TRUE(ObjectRaster::downsample(canvas(100, 100), 1'000'000).isNull());
}

// --- Silhouettes -------------------------------------------------------------------------

TEST(ObjectRasterSilhouette, FillsEnclosedHolesWhiteAndClearsTheBackground)
{
    const QImage mask = ObjectRaster::silhouetteImage(ring(false));
    ASSERT_EQ(mask.size(), QSize(256, 256));
    const Rgba white{255, 255, 255, 255};
    const Rgba clear{0, 0, 0, 0};
    EXPECT_EQ(pixelAt(mask, 128, 128), white); // the hole
    EXPECT_EQ(pixelAt(mask, 128, 40), white);  // the ring
    EXPECT_EQ(pixelAt(mask, 5, 5), clear);
    // An open ring's hole is background.
    EXPECT_EQ(pixelAt(ObjectRaster::silhouetteImage(ring(true)), 128, 128), clear);

    EXPECT_EQ(pixelAt(ObjectRaster::silhouetteImage(canvas(3, 3, Qt::blue)), 0, 0), white);
    EXPECT_TRUE(ObjectRaster::silhouetteImage(QImage()).isNull());
}

// --- Finding the matching piece -----------------------------------------------------------

// A sheet with one hard-edged disc per colour in a row of 256-pixel cells, and a segmenter
// that finds exactly those discs.
struct Sheet
{
    QImage picture;
    std::shared_ptr<test::FakeSegmenter> segmenter;
};

Sheet sheetOf(const QList<QColor> &colours, double hole = 0)
{
    const int width = 256 * std::max<int>(1, colours.size());
    Sheet sheet{canvas(width, 256), nullptr};
    QList<FloatMask> masks;
    for (int i = 0; i < colours.size(); ++i) {
        const QPointF centre(128 + 256 * i, 128);
        paintDisc(sheet.picture, centre, 90, colours[i], false);
        QImage shape = canvas(width, 256);
        paintDisc(shape, centre, 90, Qt::white, false);
        if (hole > 0) {
            clearDisc(sheet.picture, centre, hole);
            clearDisc(shape, centre, hole);
        }
        masks.append(test::FakeSegmenter::maskOf(shape));
    }
    sheet.segmenter = test::FakeSegmenter::make(masks);
    return sheet;
}

QImage referenceDisc(const QColor &colour, double hole = 0)
{
    QImage picture = canvas(128, 128);
    paintDisc(picture, QPointF(64, 64), 40, colour, false);
    if (hole > 0)
        clearDisc(picture, QPointF(64, 64), hole * 40 / 90);
    return picture;
}

QImage matchIn(const QImage &reference, const Sheet &sheet)
{
    return ObjectRaster::bestMatch(reference, {sheet.picture}, SymbolIsolator(sheet.segmenter));
}

QImage centreOf(const QImage &picture)
{
    return picture.copy(picture.width() / 2, picture.height() / 2, 1, 1);
}

TEST(ObjectRasterBestMatch, PicksTheClosestInstanceAcrossSheets)
{
    const QImage reference = referenceDisc(QColor(220, 30, 30));
    const Sheet sheet = sheetOf({QColor(30, 30, 220), QColor(220, 90, 30), QColor(220, 30, 30)});

    const QImage match = matchIn(reference, sheet);
    ASSERT_FALSE(match.isNull());
    EXPECT_EQ(pixelAt(centreOf(match), 0, 0), (Rgba{220, 30, 30, 255}));
    EXPECT_EQ(sheet.segmenter->calls(), 1);

    // Sheets are searched one after the other; masks that do not fit a sheet find nothing.
    const Sheet far = sheetOf({QColor(30, 30, 220)});
    const SymbolIsolator isolator(sheet.segmenter);
    EXPECT_TRUE(matchIn(reference, far).isNull());
    EXPECT_FALSE(
        ObjectRaster::bestMatch(reference, {far.picture, sheet.picture}, isolator).isNull());

    EXPECT_TRUE(matchIn(reference, sheetOf({})).isNull());
    EXPECT_TRUE(ObjectRaster::bestMatch(reference, {}, isolator).isNull());
    EXPECT_TRUE(ObjectRaster::bestMatch(QImage(), {sheet.picture}, isolator).isNull());
    EXPECT_TRUE(ObjectRaster::bestMatch(canvas(64, 64), {sheet.picture}, isolator).isNull());
}

TEST(ObjectRasterBestMatch, RejectsDistantColoursAndHollowPieces)
{
    const QImage reference = referenceDisc(QColor(220, 30, 30));
    // One channel 60 apart is a mean of about 0.08; 120 apart about 0.16, above 0.12.
    const QImage near = matchIn(reference, sheetOf({QColor(220, 90, 30)}));
    ASSERT_FALSE(near.isNull());
    EXPECT_EQ(pixelAt(centreOf(near), 0, 0), (Rgba{220, 90, 30, 255}));
    EXPECT_TRUE(matchIn(reference, sheetOf({QColor(220, 150, 30)})).isNull());

    // A matching ring whose hole takes 60 % of its area is not solid enough to use; one with a
    // small hole is.
    const QColor red(220, 30, 30);
    EXPECT_TRUE(matchIn(referenceDisc(red, 70), sheetOf({red}, 70)).isNull());
    EXPECT_FALSE(matchIn(referenceDisc(red, 40), sheetOf({red}, 40)).isNull());
}

// --- Hostile shapes ----------------------------------------------------------------------

TEST(ObjectRasterHostileInput, EveryToolSurvivesDegenerateShapes)
{
    const QList<QImage> pictures{QImage(),
                                 canvas(1, 1, Qt::red),
                                 canvas(1, 4000, Qt::red),
                                 canvas(4000, 1, Qt::red),
                                 canvas(300, 300),
                                 canvas(300, 300, Qt::red)};
    for (const QImage &picture : pictures) {
        SCOPED_TRACE(testing::Message() << picture.width() << " × " << picture.height());
        const double share = ObjectRaster::solidShare(picture);
        EXPECT_GE(share, 0);
        EXPECT_LE(share, 1);
        const ObjectBounds bounds = ObjectBounds::measure(picture, 24);
        EXPECT_GE(bounds.widthShare, 0);
        EXPECT_LE(bounds.widthShare, 1);
        EXPECT_EQ(ObjectRaster::firmInterior(picture).size(), picture.size());
        EXPECT_EQ(ObjectRaster::silhouetteImage(picture).size(), picture.size());
        const PaintedImage image(picture);
        EXPECT_EQ(ObjectRaster::scaledCopy(image, 16, 2).isNull(), picture.isNull());
    }
}

} // namespace
} // namespace brivel
