// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/DockShelfView.h"

#include <QFuture>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QSizeF>

#include <optional>

namespace brivel {

/// A shelf drawn once into a picture, shadow and all, to be laid down as often as needed: the
/// shelf's blurred shadow is far too slow to draw again at every frame. The picture reaches
/// `margin` points past the shelf's rectangle on every side (room for the shadow and the edges
/// that stand out a little) and starts on a whole device pixel; it serves the same shelf moved
/// by whole device pixels. A plain value; drawing one touches nothing shared, so it may be drawn
/// on any thread.
struct DockShelfRaster
{
    /// Room past the shelf's rectangle: the largest shadow (radius 14, 6 down) fades out within it.
    static constexpr double margin = 24;

    DockShelfView view;
    QSizeF size; // the shelf's rectangle's size, in points
    double ratio = 0;
    QPointF phase; // where the rectangle's corner falls within a device pixel
    QImage image;
    QRegion imageShape; // its pixels at least half opaque, in points from its corner

    QRectF rect;   // where it was last placed
    QRectF target; // where the picture goes then, in points, on whole device pixels
    QRegion shape; // `imageShape` there

    /// `view` drawn in `rect` (points) at `ratio` device pixels a point, placed there. Any thread.
    static DockShelfRaster drawn(const DockShelfView &view, const QRectF &rect, double ratio);

    /// Where `rect`'s corner falls within a device pixel at `ratio`.
    static QPointF phaseOf(const QRectF &rect, double ratio);

    /// Whether this picture shows `view` in `rect` at `ratio`, wherever it was placed.
    bool fits(const DockShelfView &shownView, const QRectF &shownRect, double shownRatio) const;

    /// Moves the picture to `rect`, which it fits.
    void place(const QRectF &shownRect);
};

/// The Dock's shelf picture, drawn ahead on the shared thread pool as soon as the shelf's style
/// and place are known, so that the paint that needs it only lays it down: at start-up the
/// picture is drawn while the other windows paint, not in the Dock's own first paint. The GUI
/// thread's object; the pool's job draws only the copies it was handed, so a job left running
/// when the cache goes away touches nothing of it.
class DockShelfRasterCache
{
public:
    DockShelfRasterCache() = default;
    DockShelfRasterCache(const DockShelfRasterCache &) = delete;
    DockShelfRasterCache &operator=(const DockShelfRasterCache &) = delete;

    /// Starts drawing `view` in `rect` at `ratio` on the pool unless a picture that fits is kept
    /// or on its way. A picture of another shelf still on its way is let finish unseen.
    void prepare(const DockShelfView &view, const QRectF &rect, double ratio);

    /// The picture of `view` in `rect` at `ratio`: the one kept or the one prepared (waiting for
    /// it if it is not finished yet) when it fits, else one drawn now on this thread.
    const DockShelfRaster &raster(const DockShelfView &view, const QRectF &rect, double ratio);

    /// The picture last handed out by raster(); null until then.
    const DockShelfRaster &current() const { return m_current; }

private:
    DockShelfRaster m_current;
    struct Pending
    {
        DockShelfView view;
        QRectF rect;
        double ratio = 0;
        QFuture<DockShelfRaster> future;
    };
    std::optional<Pending> m_pending;
};

} // namespace brivel
