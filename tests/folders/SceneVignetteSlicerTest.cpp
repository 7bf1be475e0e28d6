// SPDX-License-Identifier: MIT
#include "folders/SceneVignetteSlicer.h"

#include "VignettePaintings.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace brivel {
namespace {

namespace Slicer = SceneVignetteSlicer;
using Slicer::CellIssue;

const QColor kOffWhite(245, 242, 234);

// A cell of `side` pixels: an off-white border of a sixth of the side around `painting`.
QImage borderedCell(int side, const QImage &painting)
{
    QImage cell(side, side, QImage::Format_RGBA8888_Premultiplied);
    cell.fill(kOffWhite);
    QPainter painter(&cell);
    const int margin = side / 6;
    painter.drawImage(QRect(margin, margin, side - 2 * margin, side - 2 * margin), painting);
    return cell;
}

QImage flatImage(int side, const QColor &color)
{
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    image.fill(color);
    return image;
}

// A 2 × 2 sheet of the given cells (null cells stay off-white).
QImage slicerSheet(int side, const QList<QImage> &cells)
{
    QImage sheet(side, side, QImage::Format_RGBA8888_Premultiplied);
    sheet.fill(kOffWhite);
    QPainter painter(&sheet);
    for (int i = 0; i < cells.size(); ++i) {
        if (!cells.at(i).isNull())
            painter.drawImage(QPoint((i % 2) * side / 2, (i / 2) * side / 2), cells.at(i));
    }
    return sheet;
}

std::optional<CellIssue> issueOf(const std::variant<Slicer::CellPicture, CellIssue> &checked)
{
    if (const CellIssue *issue = std::get_if<CellIssue>(&checked))
        return *issue;
    return std::nullopt;
}

TEST(SceneVignetteSlicer, JudgesCells)
{
    const QRect whole(0, 0, 256, 256);
    EXPECT_EQ(issueOf(Slicer::checkCell(whole, flatImage(256, kOffWhite), {})), CellIssue::Blank);
    EXPECT_EQ(issueOf(Slicer::checkCell(whole, flatImage(256, QColor(30, 25, 20)), {})),
              CellIssue::Bleeds);
    // The painting runs to the edges: no border anywhere.
    EXPECT_EQ(issueOf(Slicer::checkCell(whole, test::vignettePainting(256), {})),
              CellIssue::Bleeds);
    const auto accepted = Slicer::checkCell(whole, borderedCell(256, test::vignettePainting(200)),
                                            {});
    EXPECT_EQ(issueOf(accepted), std::nullopt);

    const auto square = Slicer::innerSquare(flatImage(256, kOffWhite));
    ASSERT_TRUE(square);
    EXPECT_EQ(square->second, 4);
    // A border of more than 25 lines counts as 25 on every side: 78 of 128 lines stay content.
    EXPECT_NEAR(square->first.width(), 256.0 * 78 / 128 - 2 * 0.015 * 256, 2.0);
}

TEST(SceneVignetteSlicer, SliceAcceptsResizesAndFindsDuplicates)
{
    const QImage cell = borderedCell(512, test::vignettePainting(400));
    const QImage sheet = slicerSheet(
        1024, {cell, cell, QImage(), borderedCell(512, test::vignettePainting(400, true))});
    const Slicer::SliceResult result = Slicer::slice(sheet, 2, 2, {});
    EXPECT_EQ(result.cells, (QList<int>{0, 3}));
    EXPECT_EQ(result.issues,
              (QMap<int, CellIssue>{{1, CellIssue::Duplicate}, {2, CellIssue::Blank}}));
    ASSERT_EQ(result.images.size(), 2);
    EXPECT_EQ(result.images.at(0).size(), QSize(384, 384));
    EXPECT_EQ(result.prints.size(), 2);

    // A known print of the same painting keeps the sheet from bringing it again.
    const Slicer::SliceResult again = Slicer::slice(sheet, 2, 2, {result.prints.at(0)});
    EXPECT_EQ(again.cells, QList<int>{3});
}

TEST(SceneVignetteSlicer, DuplicateNeedsFewerThanElevenDifferingBits)
{
    const QImage cell = borderedCell(256, test::vignettePainting(200));
    const auto accepted = Slicer::checkCell(QRect(0, 0, 256, 256), cell, {});
    ASSERT_TRUE(std::holds_alternative<Slicer::CellPicture>(accepted));
    const Slicer::Fingerprint own = std::get<Slicer::CellPicture>(accepted).print;
    // A layout that does not correlate with the painting's, so only the hash can match.
    QList<double> unrelated(256);
    for (int i = 0; i < 256; ++i)
        unrelated[i] = (i * 37 % 17) / 17.0;
    ASSERT_LE(Slicer::correlation(own.layout, unrelated), 0.92);
    const Slicer::Fingerprint eleven{own.hash ^ 0x7FFull, unrelated};
    const Slicer::Fingerprint ten{own.hash ^ 0x3FFull, unrelated};
    EXPECT_EQ(issueOf(Slicer::checkCell(QRect(0, 0, 256, 256), cell, {eleven})), std::nullopt);
    EXPECT_EQ(issueOf(Slicer::checkCell(QRect(0, 0, 256, 256), cell, {ten})), CellIssue::Duplicate);
}

TEST(SceneVignetteSlicer, OddAndEmptySheets)
{
    // 1001 pixels: cells of 500, the last row and column belong to no cell.
    QImage odd = slicerSheet(1000, {borderedCell(500, test::vignettePainting(400))});
    odd = odd.copy(0, 0, 1001, 1001);
    const Slicer::SliceResult result = Slicer::slice(odd, 2, 2, {});
    EXPECT_EQ(result.cells, QList<int>{0});

    const Slicer::SliceResult empty = Slicer::slice(QImage(), 2, 2, {});
    EXPECT_TRUE(empty.images.isEmpty());
    EXPECT_EQ(empty.issues.size(), 4);
    for (CellIssue issue : empty.issues)
        EXPECT_EQ(issue, CellIssue::Blank);
    EXPECT_TRUE(Slicer::slice(odd, 0, 2, {}).issues.isEmpty());
}

TEST(SceneVignetteSlicer, Statistics)
{
    EXPECT_DOUBLE_EQ(Slicer::standardDeviation({}), 0);
    EXPECT_DOUBLE_EQ(Slicer::standardDeviation({1, 3}), 1);
    EXPECT_DOUBLE_EQ(Slicer::correlation({1, 2, 3}, {2, 4, 6}), 1);
    EXPECT_DOUBLE_EQ(Slicer::correlation({1, 2, 3}, {1, 2}), 0);
    EXPECT_DOUBLE_EQ(Slicer::correlation({1, 1, 1}, {1, 2, 3}), 0);
    EXPECT_EQ(rawValue(CellIssue::Bleeds), QStringLiteral("bleeds"));
}

} // namespace
} // namespace brivel
