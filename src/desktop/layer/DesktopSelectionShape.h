// SPDX-License-Identifier: MIT
#pragma once

#include <QRectF>

class QPainter;

namespace brivel {

struct DesktopStyle;

/// Paints the selection mark of `style` over `rect`: a rounded rectangle of the selection corner
/// radius filled with the selection fill, then, when the stroke has a width, stroked on its inner
/// edge (inset by half the line width, so the whole line stays within `rect`).
void paintDesktopSelectionShape(QPainter &painter, const QRectF &rect, const DesktopStyle &style);

} // namespace brivel
