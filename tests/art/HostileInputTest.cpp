// SPDX-License-Identifier: MIT
// Every pixel tool against the pictures an image model or an imported world can hand over:
// empty, single-pixel, extreme aspect ratios, fully transparent and fully opaque. Nothing may
// crash or read outside the picture (this suite also runs under ASan and UBSan); results are
// only checked where the answer is obvious.
#include "art/palette/PaletteExtractor.h"
#include "art/palette/PaletteHarmonizer.h"
#include "art/pixels/IconSheetSlicer.h"
#include "art/pixels/LightStrength.h"
#include "foundation/ObjectBounds.h"
#include "art/pixels/ObjectRaster.h"
#include "art/pixels/SheetPieces.h"
#include "art/pixels/SymbolIsolator.h"
#include "platform/files/ImageDecoding.h"
#include "foundation/PaintedImage.h"
#include "recipe/ThemeRecipe.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

struct Hostile
{
    const char *name;
    QImage picture;
};

QList<Hostile> hostilePictures()
{
    return {
        {"null", QImage()},
        {"1x1 transparent", test::canvas(1, 1)},
        {"1x1 opaque", test::canvas(1, 1, Qt::white)},
        {"2x2 opaque", test::canvas(2, 2, Qt::red)},
        {"7x7 opaque", test::canvas(7, 7, Qt::blue)},
        {"1x4000", test::canvas(1, 4000, Qt::green)},
        {"4000x1", test::canvas(4000, 1, Qt::green)},
        {"3x2000 half",
         [] {
             QImage p = test::canvas(3, 2000);
             test::paintRect(p, QRect(1, 500, 1, 1000), Qt::black);
             return p;
         }()},
        {"transparent 300x200", test::canvas(300, 200)},
        {"opaque 300x200", test::canvas(300, 200, QColor(250, 240, 220))},
        {"indexed 40x40",
         test::canvas(40, 40, Qt::yellow).convertToFormat(QImage::Format_Indexed8)},
        {"grey 64x64", test::canvas(64, 64, Qt::gray).convertToFormat(QImage::Format_Grayscale8)},
    };
}

TEST(HostileInput, SheetToolsNeverReadOutside)
{
    for (const Hostile &h : hostilePictures()) {
        SCOPED_TRACE(h.name);
        const auto slice = IconSheetSlicer::sliceSheet(h.picture);
        if (slice) {
            EXPECT_LE(slice->icons.size(), 20);
        }
        for (const auto &[columns, rows, count] :
             {std::tuple{4, 5, 20}, {1, 1, 1}, {3, 2, 4}, {64, 64, 9999}})
            EXPECT_LE(IconSheetSlicer::cutGrid(h.picture, columns, rows, count).size(),
                      qsizetype(columns) * rows);
        IconSheetSlicer::centerOnSquare(h.picture);
        SheetPieces::pieces(h.picture);
        if (auto bitmap = RGBABitmap::init(h.picture)) {
            IconSheetSlicer::keyOutBackground(*bitmap);
            IconSheetSlicer::gutterBorders(*bitmap, 4, 5);
            const auto inspected = IconSheetSlicer::inspectCell(-5, 1000000, -5, 1000000, *bitmap);
            EXPECT_TRUE(inspected.image.isNull());
            IconSheetSlicer::centerOnSquare(*bitmap, -10, -10, 100000, 100000);
            SheetPieces::Island outside;
            outside.members = {-1, bitmap->pixelCount(), bitmap->pixelCount() * 4};
            outside.box = {0, 0, 3, 3};
            EXPECT_TRUE(SheetPieces::pieceImage(outside, *bitmap).isNull());
        }
    }
}

TEST(HostileInput, IsolationSurvivesEverything)
{
    const SymbolIsolator isolator;
    for (const Hostile &h : hostilePictures()) {
        SCOPED_TRACE(h.name);
        const SymbolIsolator::Outcome outcome = isolator.removeBackdrop(h.picture);
        if (outcome.verdict != SymbolIsolator::Verdict::Isolated) {
            EXPECT_TRUE(outcome.image.isNull());
        }
        SymbolIsolator::judge(h.picture, true);
        isolator.instances(h.picture);
        isolator.foregroundMask(h.picture);
        if (auto bitmap = RGBABitmap::init(h.picture)) {
            SymbolIsolator::hasOpaqueBorder(*bitmap);
            SymbolIsolator::backdropMask(*bitmap);
            EXPECT_FALSE(
                SymbolIsolator::gatedMask(ByteMask(3), std::nullopt, *bitmap, 128).has_value()
                && bitmap->pixelCount() != 3)
                << "a mask that does not fit the picture is no mask";
        }
    }
    EXPECT_EQ(SymbolIsolator::maskMass(FloatMask{10, 10, std::vector<float>(3, 1.0f)}), 0.0);
    EXPECT_FALSE(SymbolIsolator::byteMask(FloatMask{2, 2, {1, 1, 1}}, 2, 2));
}

TEST(HostileInput, RasterChecksFallBackToTheirEmptyResults)
{
    for (const Hostile &h : hostilePictures()) {
        SCOPED_TRACE(h.name);
        const ObjectBounds bounds = ObjectBounds::measure(h.picture, 24);
        EXPECT_GE(bounds.widthShare, 0);
        EXPECT_LE(bounds.widthShare, 1);
        const double solid = ObjectRaster::solidShare(h.picture);
        EXPECT_GE(solid, 0);
        EXPECT_LE(solid, 1);
        ObjectRaster::firmInterior(h.picture);
        ObjectRaster::downsample(h.picture, 16);
        ObjectRaster::downsample(h.picture, 0);
        ObjectRaster::silhouetteImage(h.picture);
        const PaintedImage painted(h.picture);
        ObjectRaster::scaledCopy(painted, 8, 2);
        ObjectRaster::bestMatch(h.picture, {h.picture}, SymbolIsolator());
    }
}

TEST(HostileInput, LightMeasuresReturnNothingRatherThanGuess)
{
    for (const Hostile &h : hostilePictures()) {
        SCOPED_TRACE(h.name);
        const LightStrength::Share share = LightStrength::brightShare(h.picture);
        EXPECT_TRUE(std::isfinite(share.solid) && std::isfinite(share.soft));
        LightStrength::compareRenderings(h.picture, h.picture);
        LightStrength::measure(h.picture, h.picture);
        if (const auto emission = LightStrength::differenceImage(h.picture, h.picture)) {
            EXPECT_TRUE(std::isfinite(emission->floor));
            LightStrength::bloomImage(emission->picture);
            LightStrength::sourceRect(emission->picture);
            LightStrength::addingEmission(emission->picture, h.picture);
        }
        LightStrength::bloomImage(h.picture);
        LightStrength::sourceRect(h.picture);
        LightStrength::addingEmission(h.picture, h.picture);
        EXPECT_FALSE(LightStrength::compareRenderings(h.picture, test::canvas(5, 5))
                     && h.picture.size() != QSize(5, 5));
    }
}

TEST(HostileInput, PaletteAnalysisAlwaysGivesOpaqueColours)
{
    for (const Hostile &h : hostilePictures()) {
        SCOPED_TRACE(h.name);
        for (GridAlignment alignment : {GridAlignment::Right, GridAlignment::Left}) {
            const auto analysis = PaletteExtractor::analyze(h.picture, alignment, 0.33);
            if (h.picture.isNull()) {
                EXPECT_FALSE(analysis);
                continue;
            }
            ASSERT_TRUE(analysis);
            EXPECT_FALSE(analysis->swatches.isEmpty());
            EXPECT_EQ(analysis->labelBackdrop.alpha(), 1.0);
            PaletteHarmonizer::harmonize(ThemeRecipe::defaultRecipe(), *analysis);
        }
    }
    EXPECT_EQ(
        PaletteExtractor::averageColor(80, 50, std::vector<std::uint8_t>(7), QRectF(0, 0, 1, 1)),
        ThemeColor());
}

TEST(HostileInput, MasksOfTheWrongLengthGiveEmptyResults)
{
    const RGBABitmap bitmap = *RGBABitmap::init(test::canvas(4, 4, Qt::white));
    EXPECT_TRUE(bitmap.applyMask(ByteMask(15, 255)).isNull());
    EXPECT_TRUE(bitmap.applyMask(ByteMask(17, 255)).isNull());
    EXPECT_TRUE(bitmap.gateMask(ByteMask(17, 255), 0).empty());
    EXPECT_TRUE(RGBABitmap::erode(BoolMask(15, true), 4, 4, 1).empty());
    EXPECT_TRUE(SheetPieces::islands(BoolMask(15, true), 4, 4).isEmpty());
    EXPECT_FALSE(ObjectRaster::colorDistance(bitmap, bitmap)) << "thumbnails must be 48 × 48";
}

TEST(HostileInput, DecodingRefusesBrokenAndOversizedPictures)
{
    EXPECT_TRUE(decodeImage({}).isNull());
    EXPECT_TRUE(decodeImage(QByteArray("\x89PNG\r\n\x1a\n garbage", 17)).isNull());
    // A PNG header that claims 100000 × 100000 pixels is refused before anything is allocated.
    const QByteArray huge(
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x01\x86"
        "\xa0\x00\x01\x86\xa0\x08\x06\x00\x00\x00\xa8\x52\x0b\xc8",
        33);
    EXPECT_TRUE(decodeImage(huge).isNull());
}

} // namespace
} // namespace brivel
