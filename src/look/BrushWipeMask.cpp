// SPDX-License-Identifier: MIT
#include "look/BrushWipeMask.h"

#include <algorithm>

namespace brivel {

namespace {

// The brush's soft edge, in gradient units: the lead runs ahead of the fully shown part by this
// much, and the lead is stretched by the same amount so that it still reaches 1 at progress 1.
constexpr double kBrushEdge = 0.35;

} // namespace

double BrushWipeMask::trailAt(double progress)
{
    return std::clamp((1 + kBrushEdge) * progress - kBrushEdge, 0.0, 1.0);
}

double BrushWipeMask::headAt(double progress)
{
    const double lead = (1 + kBrushEdge) * progress;
    return std::clamp(std::max(lead, trailAt(progress)), 0.0, 1.0);
}

QLinearGradient BrushWipeMask::maskFor(const QRectF &content, double progress)
{
    // Two sizes beyond the content on every side: the content covers locations 0.4…0.6 of the
    // diagonal, so the brush enters it softly instead of starting on its corner.
    const QRectF span = content.adjusted(-2 * content.width(), -2 * content.height(),
                                         2 * content.width(), 2 * content.height());
    QLinearGradient gradient(span.bottomLeft(), span.topRight());
    gradient.setSpread(QGradient::PadSpread);
    gradient.setColorAt(trailAt(progress), Qt::white);
    gradient.setColorAt(headAt(progress), Qt::transparent);
    return gradient;
}

} // namespace brivel
