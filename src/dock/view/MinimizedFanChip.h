// SPDX-License-Identifier: MIT
#pragma once

#include <QPointF>
#include <QString>

class QPainter;

namespace brivel {

struct DesktopStyle;

/// The fan's overflow chip: an empty folder frame with "+count" over it, standing for the
/// windows not shown as cards. A painter value; keeps nothing.
struct MinimizedFanChip
{
    int count = 0;
    double side = 0;

    QString text() const;
    /// "<count> more minimized".
    QString toolTip() const;
    /// Paints the chip, without shadow, as a `side` square centred on `center`; a side that is
    /// not a positive finite number draws nothing.
    void paint(QPainter &painter, const QPointF &center, const DesktopStyle &style) const;

    friend bool operator==(const MinimizedFanChip &, const MinimizedFanChip &) = default;
};

} // namespace brivel
