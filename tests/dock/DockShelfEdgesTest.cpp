// SPDX-License-Identifier: MIT
#include "dock/shelf/DockShelfEdges.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace brivel::test {
namespace {

DockShelfEdges edgesFor(DockShelfSurface surface, DockShelfEdgeStyle style)
{
    return {surface, style, ThemeColor(0.9, 0.8, 0.7), ThemeColor(0.5, 0.4, 0.3),
            ThemeColor(0.1, 0.1, 0.1)};
}

TEST(DockShelfEdgeStyle, DecodesOnlyItsExactRawTexts)
{
    EXPECT_EQ(RecipeJson::enumValue<DockShelfEdgeStyle>(QJsonValue(u"ornate"_s), u"shelfEdge"_s),
              DockShelfEdgeStyle::Ornate);
    EXPECT_EQ(allRawValues<DockShelfEdgeStyle>(),
              (QStringList{u"none"_s, u"subtle"_s, u"ornate"_s}));
    for (const QString &text : {u"Ornate"_s, u"ornate "_s, u""_s}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(enumFromRawValue<DockShelfEdgeStyle>(text));
        EXPECT_THROW(RecipeJson::enumValue<DockShelfEdgeStyle>(QJsonValue(text), u"shelfEdge"_s),
                     DecodingError);
    }
    EXPECT_EQ(qHash(DockShelfEdgeStyle::Subtle), qHash(u"subtle"_s));
}

TEST(DockShelfEdges, UnitAndStripsScaleWithTheStyle)
{
    EXPECT_DOUBLE_EQ(DockShelfEdges::unit(DockShelfEdgeStyle::Subtle, 40), 1.0); // 0.72 raised
    EXPECT_DOUBLE_EQ(DockShelfEdges::unit(DockShelfEdgeStyle::Ornate, 40), 1.152);

    const QList<DockShelfEdges::Band> subtle =
        edgesFor(DockShelfSurface::Metal, DockShelfEdgeStyle::Subtle).bands(40);
    ASSERT_EQ(subtle.size(), 2);
    EXPECT_DOUBLE_EQ(subtle[0].y, 0);
    EXPECT_DOUBLE_EQ(subtle[0].height, 2.8);
    EXPECT_DOUBLE_EQ(subtle[1].height, 2.8);
    EXPECT_DOUBLE_EQ(subtle[1].y, 40 - 2.8);

    const QList<DockShelfEdges::Band> ornate =
        edgesFor(DockShelfSurface::Metal, DockShelfEdgeStyle::Ornate).bands(40);
    ASSERT_EQ(ornate.size(), 3);
    EXPECT_DOUBLE_EQ(ornate[0].height, 4.48);
    EXPECT_DOUBLE_EQ(ornate[1].y, 4.48); // the ornate line right under the strip
    EXPECT_DOUBLE_EQ(ornate[1].height, 1.152);
    EXPECT_DOUBLE_EQ(ornate[2].height, 2.8);
    EXPECT_DOUBLE_EQ(ornate[2].y, 40 - 2.8);
    // The warm sheen fades into the clear body colour; the bottom strip darkens.
    EXPECT_DOUBLE_EQ(ornate[0].top.alpha(), 0.75);
    EXPECT_EQ(ornate[0].bottom, ThemeColor(0.5, 0.4, 0.3, 0));
    EXPECT_EQ(ornate[2].bottom, ThemeColor(0.1, 0.1, 0.1, 0.6));
}

TEST(DockShelfEdges, OrnateWoodPlacesLinesAndGap)
{
    const DockShelfEdges wood = edgesFor(DockShelfSurface::Wood, DockShelfEdgeStyle::Ornate);
    const QList<DockShelfEdges::Band> bands = wood.bands(100);
    ASSERT_EQ(bands.size(), 4);
    const double u = 2.88;
    const double ys[] = {0, u, 2 * u + 4.5, 100 - u};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(bands[i].y, ys[i], 1e-12);
        EXPECT_NEAR(bands[i].height, u, 1e-12);
        EXPECT_EQ(bands[i].top, bands[i].bottom); // solid lines
    }
    EXPECT_EQ(bands[0].top, ThemeColor(0.1, 0.1, 0.1, 0.85));
    EXPECT_EQ(bands[1].top, ThemeColor(0.9, 0.8, 0.7, 0.35));
    EXPECT_EQ(bands[2].top, ThemeColor(0.1, 0.1, 0.1, 0.32));
}

TEST(DockShelfEdges, DrawsNothingForNoneGlassOrBadSizes)
{
    for (DockShelfSurface surface :
         {DockShelfSurface::Glass, DockShelfSurface::Wood, DockShelfSurface::Metal,
          DockShelfSurface::Stone, DockShelfSurface::Plain}) {
        SCOPED_TRACE(int(surface));
        EXPECT_TRUE(edgesFor(surface, DockShelfEdgeStyle::None).bands(60).isEmpty());
        EXPECT_TRUE(edgesFor(surface, DockShelfEdgeStyle::Ornate).bands(NAN).isEmpty());
        EXPECT_TRUE(edgesFor(surface, DockShelfEdgeStyle::Ornate).bands(-1).isEmpty());
        EXPECT_EQ(edgesFor(surface, DockShelfEdgeStyle::Subtle).bands(60).isEmpty(),
                  surface == DockShelfSurface::Glass);
    }
    // A shelf thinner than its edges: the flexible space shrinks to nothing, never below.
    const QList<DockShelfEdges::Band> thin =
        edgesFor(DockShelfSurface::Stone, DockShelfEdgeStyle::Subtle).bands(1);
    ASSERT_EQ(thin.size(), 3);
    EXPECT_DOUBLE_EQ(thin[2].y, thin[1].y + thin[1].height);
}

} // namespace
} // namespace brivel::test
