// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QRegion>

#include <functional>

class QImage;
class QPainter;

namespace brivel {

/// The shape of what a floating window (the Dock, a stack, the wish bar, a notice) draws, for a
/// window shaped to it where no compositing manager blends clear pixels with what lies below
/// (they would show black): the pixels at least half opaque, in points.
struct DrawnShape
{
    /// The pixels of `image` at least half opaque, with the image's top-left corner at `at`; an
    /// image of device pixel ratio r is read at that ratio and given back in points.
    static QRegion ofImage(const QImage &image, const QPoint &at);
    /// What `paint` draws inside `area` (points; painted at one pixel per point).
    static QRegion ofPainting(const QRect &area, const std::function<void(QPainter &)> &paint);
    /// What a filled rounded rectangle of `radius` drawn over the whole of `area` covers: a
    /// panel's rounded outline.
    static QRegion ofRoundedRect(const QRect &area, double radius);
};

} // namespace brivel
