// SPDX-License-Identifier: MIT
#include "dock/shelf/DockShelfRaster.h"

#include <QImage>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

DockShelfView rasterShelf(DockShelf shelf)
{
    DockShelfView view{DockStyle::standard()};
    view.style.shelf = shelf;
    view.style.shadowColor = ThemeColor(0, 0, 0, 0.8);
    return view;
}

// The picture drawn ahead on the pool is the one the paint lays down, at 1x and 2x: the same
// pixels as one drawn on the spot, the shelf where it stands and its shadow past its edges.
TEST(DockShelfRasterCache, HandsOutThePicturePreparedAheadAsDrawnOnTheSpot)
{
    const DockShelfView view = rasterShelf(DockShelf::Wood);
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QRectF rect(100.5, 40, 600, 62);
        DockShelfRasterCache cache;
        cache.prepare(view, rect, ratio);
        const DockShelfRaster &prepared = cache.raster(view, rect, ratio);
        const DockShelfRaster direct = DockShelfRaster::drawn(view, rect, ratio);
        EXPECT_EQ(prepared.image, direct.image);
        EXPECT_EQ(prepared.target, direct.target);
        EXPECT_TRUE(prepared.target.contains(rect.adjusted(-20, -20, 20, 20)));
        EXPECT_TRUE(prepared.shape.contains(rect.center().toPoint()));
        EXPECT_FALSE(prepared.shape.contains(QPoint(400, 20))); // the faint shadow above
        const QPoint above = ((QPointF(400, 36) - prepared.target.topLeft()) * ratio).toPoint();
        EXPECT_GT(qAlpha(prepared.image.pixel(above)), 0);
    }
}

// A shelf moved by whole device pixels keeps its picture, only placed anew; a move by a
// fraction of a pixel, another size or another style draws it again.
TEST(DockShelfRasterCache, KeepsThePictureOfAShelfMovedByWholePixels)
{
    const DockShelfView view = rasterShelf(DockShelf::Glass);
    DockShelfRasterCache cache;
    const QRectF rect(10, 40, 300, 50);
    const qint64 first = cache.raster(view, rect, 2).image.cacheKey();

    const DockShelfRaster &moved = cache.raster(view, rect.translated(-90.5, 12), 2);
    EXPECT_EQ(moved.image.cacheKey(), first);
    EXPECT_EQ(moved.target.topLeft() - DockShelfRaster::drawn(view, rect, 2).target.topLeft(),
              QPointF(-90.5, 12));
    EXPECT_EQ(moved.rect, rect.translated(-90.5, 12));

    EXPECT_NE(cache.raster(view, rect.translated(0.25, 0), 2).image.cacheKey(), first);
    EXPECT_NE(cache.raster(view, rect.adjusted(0, 0, 10, 0), 2).image.cacheKey(), first);
    EXPECT_NE(cache.raster(rasterShelf(DockShelf::Stone), rect, 2).image.cacheKey(), first);
}

// A picture prepared for another shelf is not waited for nor shown.
TEST(DockShelfRasterCache, LeavesAPictureOfAnotherShelfUnseen)
{
    DockShelfRasterCache cache;
    const QRectF rect(0, 30, 400, 60);
    cache.prepare(rasterShelf(DockShelf::Stone), rect, 1);
    const DockShelfRaster &shown = cache.raster(rasterShelf(DockShelf::Metal), rect, 1);
    EXPECT_EQ(shown.image, DockShelfRaster::drawn(rasterShelf(DockShelf::Metal), rect, 1).image);
}

} // namespace
} // namespace brivel::test
