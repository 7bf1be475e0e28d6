// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightSpillView.h"

#include "dock/shelf/DockLightBands.h"

#include <QList>
#include <QMutex>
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
                            QColor::fromRgbF(float(spillUnit(color.red())),
                                             float(spillUnit(color.green())),
                                             float(spillUnit(color.blue())),
                                             float(spillUnit(alpha * kSpillAlphas[i]))));
    painter.fillRect(rect, gradient);
}

void fillSpill(QPainter &painter, const QRectF &rect, const QRectF &core, const DockLightLook &look)
{
    fillSpillEllipse(painter, rect, look.light.color, look.spill.opacity);
    fillSpillEllipse(painter, core, look.light.color, look.spill.opacity * 0.6);
}

// The spill of a look rendered once at a device size: both gradients are costly per pixel, and
// a spill stays the same from frame to frame while only its opacity moves.
struct SpillRaster
{
    QSize pixels;
    QRectF core; // in pixels of the raster
    ThemeColor color;
    double opacity = 0;
    QImage image;
};

QImage spillRaster(const QSize &pixels, const QRectF &core, const DockLightLook &look)
{
    static QMutex mutex;
    static QList<SpillRaster> kept; // the spills drawn lately, newest first
    constexpr qsizetype keptCount = 32;
    const QMutexLocker lock(&mutex);
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const SpillRaster &raster) {
        return raster.pixels == pixels && raster.core == core && raster.color == look.light.color
               && raster.opacity == look.spill.opacity;
    });
    if (found != kept.end()) {
        kept.move(found - kept.begin(), 0);
        return kept.first().image;
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // Both layers add up, as they do on the shelf.
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        fillSpill(painter, QRectF(QPointF(0, 0), QSizeF(pixels)), core, look);
    }
    kept.prepend(SpillRaster{pixels, core, look.light.color, look.spill.opacity, image});
    if (kept.size() > keptCount)
        kept.resize(keptCount);
    return image;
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
    const std::optional<DockLightBands::Snapped> snapped = DockLightBands::snapped(painter, rect);
    if (snapped && snapped->pixels.width() <= 4096 && snapped->pixels.height() <= 4096) {
        // The core in the raster's pixels, relative to the snapped rectangle.
        const double sx = snapped->pixels.width() / snapped->rect.width();
        const double sy = snapped->pixels.height() / snapped->rect.height();
        const QRectF pixelCore((core.left() - snapped->rect.left()) * sx,
                               (core.top() - snapped->rect.top()) * sy, core.width() * sx,
                               core.height() * sy);
        DockLightBands::draw(painter, snapped->rect, spillRaster(snapped->pixels, pixelCore, look));
    } else {
        fillSpill(painter, rect, core, look);
    }
    painter.restore();
}

} // namespace brivel
