// SPDX-License-Identifier: MIT
#include "art/pixels/SheetPieces.h"

#include "art/pixels/IconSheetSlicer.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::canvas;
using test::paintDisc;
using test::paintRect;

BoolMask maskOf(std::initializer_list<int> entries)
{
    BoolMask mask;
    for (int entry : entries)
        mask.push_back(entry != 0);
    return mask;
}

BoolMask opaqueMask(const RGBABitmap &bitmap)
{
    BoolMask mask(std::size_t(bitmap.pixelCount()));
    for (int i = 0; i < bitmap.pixelCount(); ++i)
        mask[i] = bitmap.alphaAt(i) > 24;
    return mask;
}

TEST(SheetPieces, IslandsComeInOrderOfTheirFirstPixel)
{
    // clang-format off
    const BoolMask mask = maskOf({1, 1, 0, 0, 1,
                                  0, 1, 0, 1, 1,
                                  0, 0, 0, 0, 0});
    // clang-format on
    const QList<SheetPieces::Island> found = SheetPieces::islands(mask, 5, 3);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].members, (std::vector<int>{0, 1, 6}));
    EXPECT_EQ(found[0].box, (SheetPieces::Box{0, 0, 1, 1}));
    EXPECT_EQ(found[1].members, (std::vector<int>{4, 9, 8}));
    EXPECT_EQ(found[1].box, (SheetPieces::Box{3, 0, 4, 1}));

    // Members in the order the fill pops them: neighbours pushed left, right, up, down.
    const QList<SheetPieces::Island> square = SheetPieces::islands(maskOf({1, 1, 1, 1}), 2, 2);
    ASSERT_EQ(square.size(), 1);
    EXPECT_EQ(square[0].members, (std::vector<int>{0, 2, 3, 1}));

    EXPECT_TRUE(SheetPieces::islands(maskOf({0, 0, 0, 0}), 2, 2).isEmpty());
    EXPECT_TRUE(SheetPieces::islands(maskOf({1, 1, 1}), 2, 2).isEmpty()) << "wrong length";
    EXPECT_TRUE(SheetPieces::islands({}, 0, 0).isEmpty());
}

TEST(SheetPieces, NearbyPartsJoinIntoOnePiece)
{
    // On a 1024 sheet the opaque areas grow by 12 pixels: gaps up to 24 pixels close.
    const struct
    {
        int gap;
        int pieces;
    } cases[] = {{3, 1}, {24, 1}, {25, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gap);
        QImage sheet = canvas(1024, 1024);
        paintRect(sheet, QRect(300, 300, 100, 100), Qt::red);
        paintRect(sheet, QRect(400 + c.gap, 300, 100, 60), Qt::blue);
        const QList<QImage> found = SheetPieces::pieces(sheet);
        ASSERT_EQ(found.size(), c.pieces);
        if (c.pieces == 1) {
            EXPECT_EQ(found[0], IconSheetSlicer::centerOnSquare(sheet));
        }
    }
}

TEST(SheetPieces, DropsPiecesAtTheEdgeAndCrumbs)
{
    QImage sheet = canvas(1024, 1024);
    paintRect(sheet, QRect(0, 100, 150, 150), Qt::red);   // touches the edge
    paintRect(sheet, QRect(100, 1013, 150, 8), Qt::red);  // within the growth of the edge
    paintRect(sheet, QRect(400, 100, 37, 37), Qt::green); // grows to 61 = 6 % of 1024: kept
    paintRect(sheet, QRect(700, 100, 36, 36), Qt::green); // grows to 60: a crumb
    paintDisc(sheet, QPointF(500, 600), 120, Qt::blue);

    QImage kept = canvas(1024, 1024);
    paintRect(kept, QRect(400, 100, 37, 37), Qt::green);
    QImage disc = canvas(1024, 1024);
    paintDisc(disc, QPointF(500, 600), 120, Qt::blue);

    const QList<QImage> found = SheetPieces::pieces(sheet);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0], IconSheetSlicer::centerOnSquare(kept));
    EXPECT_EQ(found[1], IconSheetSlicer::centerOnSquare(disc));
}

TEST(SheetPieces, PieceImageRefusesCardsAndForeignIslands)
{
    QImage sheet = canvas(200, 200);
    paintRect(sheet, QRect(20, 20, 60, 60), Qt::blue); // a card: opaque to its edge
    paintDisc(sheet, QPointF(140, 140), 40, Qt::red, false);
    const RGBABitmap bitmap = *RGBABitmap::init(sheet);
    const QList<SheetPieces::Island> found = SheetPieces::islands(opaqueMask(bitmap), 200, 200);
    ASSERT_EQ(found.size(), 2);

    EXPECT_TRUE(SheetPieces::pieceImage(found[0], bitmap).isNull()) << "card";
    QImage disc = canvas(200, 200);
    paintDisc(disc, QPointF(140, 140), 40, Qt::red, false);
    EXPECT_EQ(SheetPieces::pieceImage(found[1], bitmap), IconSheetSlicer::centerOnSquare(disc));

    SheetPieces::Island outside = found[1];
    outside.members.push_back(200 * 200);
    EXPECT_TRUE(SheetPieces::pieceImage(outside, bitmap).isNull());
    SheetPieces::Island beyondBox = found[1];
    beyondBox.members.push_back(0);
    EXPECT_TRUE(SheetPieces::pieceImage(beyondBox, bitmap).isNull());
    SheetPieces::Island overhanging = found[1];
    overhanging.box.maxX = 200;
    EXPECT_TRUE(SheetPieces::pieceImage(overhanging, bitmap).isNull());
    EXPECT_TRUE(SheetPieces::pieceImage(SheetPieces::Island{}, bitmap).isNull());
    EXPECT_TRUE(SheetPieces::pieceImage(found[1], RGBABitmap{}).isNull());
}

TEST(SheetPieces, SurvivesHostileSheets)
{
    const QImage sheets[] = {
        QImage(),        canvas(1, 1, Qt::red),   canvas(1, 4000, Qt::red),
        canvas(4000, 1), canvas(64, 64, Qt::red), canvas(64, 64),
    };
    for (const QImage &sheet : sheets) {
        SCOPED_TRACE(sheet.width());
        EXPECT_TRUE(SheetPieces::pieces(sheet).isEmpty());
    }
}

} // namespace
} // namespace brivel
