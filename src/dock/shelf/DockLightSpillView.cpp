// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightSpillView.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

constexpr double kSpillStops[] = {0, 0.25, 0.5, 0.75, 1};
constexpr double kSpillAlphas[] = {1.0, 0.62, 0.28, 0.08, 0};

double spillUnit(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

void fillSpillEllipse(QPainter &painter, const QRectF &rect, const ThemeColor &color, double alpha)
{
    if (!(rect.width() > 0) || !(rect.height() > 0) || !std::isfinite(rect.width())
        || !std::isfinite(rect.height()))
        return;
    // A circle in the unit square stretched over the rectangle: the pool is an ellipse.
    QRadialGradient gradient(QPointF(0.5, 0.5), 0.5);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    for (int i = 0; i < 5; ++i)
        gradient.setColorAt(kSpillStops[i],
                            QColor::fromRgbF(float(spillUnit(color.red())), float(spillUnit(color.green())),
                                             float(spillUnit(color.blue())),
                                             float(spillUnit(alpha * kSpillAlphas[i]))));
    painter.fillRect(rect, gradient);
}

} // namespace

void DockLightSpillView::paint(QPainter &painter, const QRectF &rect) const
{
    const double shown = std::clamp(opacity.value_or(look.isOn ? 1.0 : 0.0), 0.0, 1.0);
    if (!(shown > 0))
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * shown);
    // The spill brightens the shelf beneath, as light does.
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    fillSpillEllipse(painter, rect, look.light.color, look.spill.opacity);
    fillSpillEllipse(painter, core, look.light.color, look.spill.opacity * 0.6);
    painter.restore();
}

} // namespace brivel
