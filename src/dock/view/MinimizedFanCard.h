// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockTile.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace brivel {

struct DesktopStyle;

/// One minimized window in the fan: a square picture in the world's folder frame holding the
/// window's `preview`, its app's `seal` worn in the bottom-right corner; without a preview the
/// frame is empty and shows the seal over the window's title instead. Also the card's state:
/// pointer over it, how far it is dragged, and whether its restore has begun (which lasts for
/// the card's life). A painter value; keeps nothing.
struct MinimizedFanCard
{
    static constexpr double hoverScale = 1.06;
    static constexpr double restoringScale = 0.5;
    static constexpr double draggedOpacity = 0.85;

    MinimizedWindow window;
    QImage preview; // null: none
    QImage seal;    // null: none
    double side = 0;
    bool isHovering = false;
    QPointF drag; // the drag's translation; zero when not dragged
    bool isRestoring = false;

    /// The card's resting scale about its centre: 0.5 while restoring, else 1.06 while hovered,
    /// else 1.
    double scale() const;
    /// 0 while restoring, else 0.85 while dragged, else 1.
    double opacity() const;
    QString toolTip() const { return window.title; }

    /// Paints the card, unscaled and opaque, as a `side` square centred on `center`, in
    /// `style`'s folder tokens, swatch and label colour. No shadow; a side that is not a positive
    /// finite number draws nothing.
    void paint(QPainter &painter, const QPointF &center, const DesktopStyle &style) const;
};

/// The empty folder (no tab) the fan's cards and chip are drawn in, in `style`'s folder tokens
/// and swatch, its window showing `vignette` (none: the frame colours' wash).
void paintMinimizedFanFolder(QPainter &painter, const QRectF &rect, const DesktopStyle &style,
                             const QImage &vignette);

/// The fan's text font: the system font, semibold, `size` points (one logical pixel each).
QFont minimizedFanFont(double size);

} // namespace brivel
