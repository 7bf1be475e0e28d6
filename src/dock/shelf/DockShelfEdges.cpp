// SPDX-License-Identifier: MIT
#include "dock/shelf/DockShelfEdges.h"

#include "dock/shelf/ShelfCanvas.h"

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

// One item of the edge stack before it is placed: a band, or (no colours) a gap.
struct EdgeItem
{
    double height = 0;
    std::optional<std::pair<ThemeColor, ThemeColor>> colors; // none: a gap
};

EdgeItem edgeLine(const ThemeColor &color, double unit)
{
    return {unit, std::pair{color, color}};
}

EdgeItem edgeStrip(const ThemeColor &top, const ThemeColor &bottom, double height)
{
    return {height, std::pair{top, bottom}};
}

EdgeItem edgeGap(double height)
{
    return {height, std::nullopt};
}

} // namespace

double DockShelfEdges::unit(DockShelfEdgeStyle style, double height)
{
    const double k = style == DockShelfEdgeStyle::Ornate ? 1.6 : 1.0;
    return std::max(0.018 * height * k, 1.0);
}

QList<DockShelfEdges::Band> DockShelfEdges::bands(double height) const
{
    if (style == DockShelfEdgeStyle::None || surface == DockShelfSurface::Glass
        || !std::isfinite(height) || height < 0)
        return {};
    const bool ornate = style == DockShelfEdgeStyle::Ornate;
    const double k = ornate ? 1.6 : 1.0;
    const double u = unit(style, height);
    const double h = height;

    QList<EdgeItem> top;
    QList<EdgeItem> bottom;
    switch (surface) {
    case DockShelfSurface::Glass:
        break;
    case DockShelfSurface::Wood:
        top = {edgeLine(dark.withAlpha(0.85), u), edgeLine(light.withAlpha(0.35), u)};
        if (ornate)
            top << edgeGap(0.045 * h) << edgeLine(dark.withAlpha(0.32), u);
        bottom = {edgeLine(dark.withAlpha(0.85), u)};
        break;
    case DockShelfSurface::Metal: {
        // The warm sheen: the highlight pulled toward a pale gold.
        const ThemeColor warm = light.mixed(ThemeColor(1.0, 0.9, 0.72, 1.0), 0.35);
        top = {edgeStrip(warm.withAlpha(0.75), base.withAlpha(0), 0.07 * h * k)};
        if (ornate)
            top << edgeLine(dark.withAlpha(0.32), u);
        bottom = {edgeStrip(base.withAlpha(0), dark.withAlpha(0.6), 0.07 * h)};
        break;
    }
    case DockShelfSurface::Stone:
        top = {edgeStrip(light.withAlpha(0.45), light.withAlpha(0), 0.09 * h * k),
               edgeLine(dark.withAlpha(0.55), u)};
        if (ornate)
            top << edgeGap(0.045 * h) << edgeLine(dark.withAlpha(0.32), u);
        bottom = {edgeStrip(dark.withAlpha(0), dark.withAlpha(0.55), 0.09 * h)};
        break;
    case DockShelfSurface::Plain:
        top = {edgeLine(dark.withAlpha(0.6), u)};
        break;
    }

    QList<Band> placed;
    double y = 0;
    const auto place = [&placed, &y](const QList<EdgeItem> &items) {
        for (const EdgeItem &item : items) {
            if (item.colors)
                placed.append({y, item.height, item.colors->first, item.colors->second});
            y += item.height;
        }
    };
    place(top);
    double fixed = 0;
    for (const EdgeItem &item : std::as_const(bottom))
        fixed += item.height;
    // The flexible space takes what the top and bottom groups leave, and never less than nothing.
    y = std::max(y, h - fixed);
    place(bottom);
    return placed;
}

void DockShelfEdges::paint(ShelfCanvas &canvas, const QRectF &rect) const
{
    if (!std::isfinite(rect.width()) || rect.width() < 0)
        return;
    for (const Band &band : bands(rect.height())) {
        const double top = rect.top() + band.y;
        const QRectF area(rect.left(), top, rect.width(), band.height);
        if (band.top == band.bottom)
            canvas.fillRect(area, band.top);
        else
            canvas.fillRect(
                area, ShelfGradient::vertical(top, top + band.height, {band.top, band.bottom}));
    }
}

void DockShelfEdges::paint(QPainter &painter, const QRectF &rect) const
{
    PainterShelfCanvas canvas(painter);
    paint(canvas, rect);
}

} // namespace brivel
