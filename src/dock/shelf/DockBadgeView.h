// SPDX-License-Identifier: MIT
#pragma once

#include "look/DockStyle.h"
#include "dock/shelf/DockBadge.h"
#include "dock/shelf/DockBadgeInk.h"
#include "foundation/PaintedImage.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace brivel {

/// The badge on a Dock tile: a `size` × `size` medallion carrying the badge's text. On the world's
/// painted medallion (fitted, aspect kept) the number is set in the measured ink; without one the
/// medallion is a circle in the style's accent colour with a trim-coloured ring. A calm disc sits
/// behind the text when the ink asks for one; the text glows faintly against the backdrop and the
/// whole badge casts a small shadow. A painter value: `paint` keeps nothing and takes no clicks.
struct DockBadgeView
{
    /// The dark ink: a grey of white level 0.1.
    static ThemeColor darkInk() { return ThemeColor(0.1, 0.1, 0.1, 1); }

    DockBadge badge;
    std::optional<PaintedImage> painted;
    DockBadgeInk ink = DockBadgeInk::defaultInk();
    DockStyle style;
    double size = 0;         // points
    qint64 versionToken = 0; // the desktop style's "badge" version: a new one reveals the medallion
    /// While a replaced medallion is revealed: the one being covered and the reveal's progress
    /// (0 shows only the previous one).
    std::optional<PaintedImage> previousPainted;
    double crossFade = 1;

    friend bool operator==(const DockBadgeView &, const DockBadgeView &) = default;

    /// What the badge shows: a number above 99 as "99+", another number in decimal digits, a
    /// label that is no number as its first four characters (grapheme clusters).
    QString text() const;
    /// The font size asked for: half the badge, never below 11 points (only the fitting shrink,
    /// to 60 % at most, draws smaller).
    double fontSize() const;
    /// The heavy rounded face at `fontSize`, one point per logical pixel.
    QFont font() const;

    /// Draws the badge in the `size` square centred in `rect`.
    void paint(QPainter &painter, const QRectF &rect) const;
};

} // namespace brivel
