// SPDX-License-Identifier: MIT
#include "dock/model/WindowListOcclusion.h"

#include "platform/windowlist/WindowListSource.h"

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

QVariantMap windowListBounds(double x, double y, double width, double height)
{
    return {{QStringLiteral("X"), x},
            {QStringLiteral("Y"), y},
            {QStringLiteral("Width"), width},
            {QStringLiteral("Height"), height}};
}

TEST(WindowListOcclusion, OnlyOrdinaryVisibleWindowsOverTheBandCover)
{
    const QRectF band(0, 1000, 1728, 80);
    const QVariant over = windowListBounds(100, 900, 400, 400);
    const QString layer = WindowListOcclusion::layerKey();
    const QString alpha = WindowListOcclusion::alphaKey();
    const QString bounds = WindowListOcclusion::boundsKey();

    struct Case
    {
        const char *name;
        QVariantMap entry;
        bool covers;
    };
    const Case cases[] = {
        {"ordinary window", {{layer, 0}, {alpha, 1.0}, {bounds, over}}, true},
        {"no alpha", {{layer, 0}, {bounds, over}}, true},
        {"alpha not a number", {{layer, 0}, {alpha, QStringLiteral("0")}, {bounds, over}}, true},
        {"layer as 64-bit", {{layer, qint64(0)}, {bounds, over}}, true},
        {"layer as unsigned", {{layer, 0u}, {bounds, over}}, true},
        {"8 x 8", {{layer, 0}, {bounds, windowListBounds(10, 1010, 8, 8)}}, true},
        {"7 x 500", {{layer, 0}, {alpha, 1.0}, {bounds, windowListBounds(10, 700, 7, 500)}}, false},
        {"500 x 7", {{layer, 0}, {bounds, windowListBounds(10, 1010, 500, 7)}}, false},
        {"alpha 0", {{layer, 0}, {alpha, 0.0}, {bounds, over}}, false},
        {"alpha below 0", {{layer, 0}, {alpha, -0.5}, {bounds, over}}, false},
        {"status-bar layer", {{layer, 25}, {bounds, over}}, false},
        {"layer as text", {{layer, QStringLiteral("0")}, {bounds, over}}, false},
        {"layer as double", {{layer, 0.0}, {bounds, over}}, false},
        {"no layer", {{alpha, 1.0}, {bounds, over}}, false},
        {"no bounds", {{layer, 0}, {alpha, 1.0}}, false},
        {"bounds not a map", {{layer, 0}, {bounds, QRectF(100, 900, 400, 400)}}, false},
        {"bounds without height",
         {{layer, 0},
          {bounds, QVariantMap{{QStringLiteral("X"), 0},
                               {QStringLiteral("Y"), 0},
                               {QStringLiteral("Width"), 2000}}}},
         false},
        {"bounds with text",
         {{layer, 0},
          {bounds, QVariantMap{{QStringLiteral("X"), QStringLiteral("0")},
                               {QStringLiteral("Y"), 900},
                               {QStringLiteral("Width"), 400},
                               {QStringLiteral("Height"), 400}}}},
         false},
        {"misses the band above", {{layer, 0}, {bounds, windowListBounds(0, 0, 1728, 999)}}, false},
        {"misses the band by a hair",
         {{layer, 0}, {bounds, windowListBounds(0, 0, 1728, 999.99)}},
         false},
        {"empty entry", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowListOcclusion::covers(c.entry, band), c.covers);
    }
}

// The window list's entries are read here as they are written there.
TEST(WindowListOcclusion, ReadsTheWindowListsEntries)
{
    const QRectF band(0, 1000, 1728, 80);
    const QRectF over(100, 900, 400, 400);
    EXPECT_TRUE(WindowListOcclusion::covers(WindowListReading::windowEntry(over, 0), band));
    EXPECT_TRUE(WindowListOcclusion::covers(WindowListReading::windowEntry(over, 0, 0.5), band));
    EXPECT_FALSE(WindowListOcclusion::covers(WindowListReading::windowEntry(over, 0, 0.0), band));
    EXPECT_FALSE(WindowListOcclusion::covers(WindowListReading::windowEntry(over, 1), band));
    EXPECT_FALSE(WindowListOcclusion::covers(
        WindowListReading::windowEntry(QRectF(0, 0, 1728, 999), 0), band));
}

} // namespace
} // namespace brivel::test
