// SPDX-License-Identifier: MIT
#include "wallpaper/WallpaperRenderer.h"

#include "foundation/SplitMix64.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brivel {

namespace {

constexpr double kWallpaperBaseSpacing = 28; // points between pattern elements at patternScale 1
constexpr double kWallpaperMinSpacing = 4;
constexpr int kWallpaperMeshColumns = 24;
constexpr int kWallpaperMeshRows = 16;
constexpr int kWallpaperGrainTileSide = 128; // pixels in the tile, and points it covers when drawn

// The closed range, so both 0 and 1 can come up: star sizes and speck opacities reach their
// stated extremes.
double wallpaperUnitDraw(SplitMix64 &random)
{
    return random.uniform(0, 1);
}

int wallpaperByte(double component)
{
    return int(std::lround(ThemeColor::clamp01(component) * 255));
}

// Positions are start + k·step rather than a running sum, so a long walk does not drift and the
// last line lands exactly on the far edge when it should.
template<typename Visit>
void walkWallpaperSteps(double from, double to, double step, bool includingEnd, Visit &&visit)
{
    for (std::int64_t k = 0;; ++k) {
        const double position = from + static_cast<double>(k) * step;
        if (includingEnd ? !(position <= to) : !(position < to))
            return;
        visit(k, position);
    }
}

// A count of random elements, or nothing when it is not a number an integer can hold: a
// degenerate size must not turn into an undefined conversion or an endless loop.
std::optional<std::uint64_t> wallpaperElementCount(double count)
{
    if (!(count >= 0 && count < 0x1p63))
        return std::nullopt;
    return static_cast<std::uint64_t>(count);
}

void setWallpaperStops(QGradient &gradient, QList<ThemeColor> colors)
{
    if (colors.size() == 1)
        colors.append(colors.first());
    const qsizetype last = colors.size() - 1;
    for (qsizetype i = 0; i <= last; ++i)
        gradient.setColorAt(double(i) / double(last), (colors.at(i)).toQColor());
}

void drawWallpaperMesh(QPainter &painter, const QList<ThemeColor> &colors, const QRectF &area)
{
    const qsizetype n = colors.size();
    const ThemeColor &topLeft = colors.at(0);
    const ThemeColor &topRight = colors.at(1 % n);
    const ThemeColor &bottomRight = colors.at(2 % n);
    const ThemeColor &bottomLeft = colors.at(3 % n);

    QImage mesh(kWallpaperMeshColumns, kWallpaperMeshRows, QImage::Format_ARGB32_Premultiplied);
    if (mesh.isNull())
        return;
    for (int j = 0; j < kWallpaperMeshRows; ++j) {
        auto *row = reinterpret_cast<QRgb *>(mesh.scanLine(j));
        const double v = double(j) / (kWallpaperMeshRows - 1);
        for (int i = 0; i < kWallpaperMeshColumns; ++i) {
            const double u = double(i) / (kWallpaperMeshColumns - 1);
            const ThemeColor top = topLeft.mixed(topRight, u);
            const ThemeColor bottom = bottomLeft.mixed(bottomRight, u);
            const ThemeColor pixel = top.mixed(bottom, v);
            // Opaque whatever the corners' alpha: the mesh is a backdrop, never see-through.
            row[i] = qRgb(wallpaperByte(pixel.red()), wallpaperByte(pixel.green()),
                          wallpaperByte(pixel.blue()));
        }
    }
    // Bilinear smoothing of the small grid is what turns 384 cells into a soft mesh.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, mesh);
    painter.restore();
}

void drawWallpaperBackground(QPainter &painter, const ThemeWallpaper &wallpaper, const QRectF &area)
{
    const QList<ThemeColor> colors = wallpaper.colors.isEmpty() ? QList<ThemeColor>{ThemeColor()}
                                                                : wallpaper.colors;
    const QPointF centre = area.center();
    switch (wallpaper.kind) {
    case WallpaperKind::KeepCurrent:
        return;
    case WallpaperKind::Solid:
    case WallpaperKind::Pattern:
        painter.fillRect(area, colors.first().toQColor());
        return;
    case WallpaperKind::LinearGradient: {
        const double theta = wallpaper.angle * std::numbers::pi / 180;
        // An angle that is not a number gives no direction: no gradient, no background.
        if (!std::isfinite(theta))
            return;
        const QPointF direction(std::sin(theta), std::cos(theta));
        const double halfLength =
            (area.width() * std::abs(direction.x()) + area.height() * std::abs(direction.y())) / 2;
        QLinearGradient gradient(centre - halfLength * direction, centre + halfLength * direction);
        setWallpaperStops(gradient, colors);
        painter.fillRect(area, gradient);
        return;
    }
    case WallpaperKind::RadialGradient: {
        QRadialGradient gradient(centre, std::hypot(area.width(), area.height()) / 2);
        setWallpaperStops(gradient, colors);
        painter.fillRect(area, gradient);
        return;
    }
    case WallpaperKind::MeshGradient:
        drawWallpaperMesh(painter, colors, area);
        return;
    }
}

void drawWallpaperPattern(QPainter &painter, const ThemeWallpaper &wallpaper, const QRectF &area,
                          SplitMix64 &random)
{
    double s = kWallpaperBaseSpacing * wallpaper.patternScale;
    if (s <= kWallpaperMinSpacing)
        s = kWallpaperMinSpacing;
    if (!std::isfinite(s))
        return;

    const double width = area.width();
    const double height = area.height();
    const QColor color = wallpaper.patternColor.toQColor();
    // Butt caps and mitred joins: lines end exactly where the table puts them.
    const auto strokePen = [&color](double lineWidth) {
        QPen pen(color, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        return pen;
    };

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    switch (wallpaper.pattern) {
    case WallpaperPattern::None:
        break;
    case WallpaperPattern::Dots: {
        const double radius = 0.12 * s;
        walkWallpaperSteps(0, height, s, false, [&](std::int64_t, double y) {
            walkWallpaperSteps(0, width, s, false, [&](std::int64_t, double x) {
                painter.drawEllipse(QPointF(x, y), radius, radius);
            });
        });
        break;
    }
    case WallpaperPattern::Grid:
        painter.setPen(strokePen(std::max(1.0, 0.04 * s)));
        // Each line on its own, so where two cross a translucent colour shows doubled.
        walkWallpaperSteps(0, width, s, true, [&](std::int64_t, double x) {
            painter.drawLine(QLineF(x, 0, x, height));
        });
        walkWallpaperSteps(0, height, s, true, [&](std::int64_t, double y) {
            painter.drawLine(QLineF(0, y, width, y));
        });
        break;
    case WallpaperPattern::Stripes:
        painter.setPen(strokePen(0.5 * s));
        walkWallpaperSteps(-height, width, s, true, [&](std::int64_t, double x) {
            painter.drawLine(QLineF(x, height, x + height, 0));
        });
        break;
    case WallpaperPattern::Checker:
        walkWallpaperSteps(0, height, s, false, [&](std::int64_t j, double y) {
            walkWallpaperSteps(0, width, s, false, [&](std::int64_t i, double x) {
                if ((i + j) % 2 == 0)
                    painter.drawRect(QRectF(x, y, s, s));
            });
        });
        break;
    case WallpaperPattern::Stars: {
        const auto count = wallpaperElementCount(width * height / (5 * s * s));
        for (std::uint64_t n = 0; count && n < *count; ++n) {
            const double radius = 0.08 * s * wallpaperUnitDraw(random);
            const double x = width * wallpaperUnitDraw(random);
            const double y = height * wallpaperUnitDraw(random);
            painter.setOpacity(0.25 + 0.75 * wallpaperUnitDraw(random));
            painter.drawEllipse(QPointF(x, y), radius, radius);
        }
        break;
    }
    case WallpaperPattern::Noise: {
        const double side = 0.35 * s;
        const auto count = wallpaperElementCount(width * height / (s * s) * 1.5);
        for (std::uint64_t n = 0; count && n < *count; ++n) {
            painter.setOpacity(wallpaperUnitDraw(random));
            const double x = width * wallpaperUnitDraw(random);
            const double y = height * wallpaperUnitDraw(random);
            painter.drawRect(QRectF(x, y, side, side));
        }
        break;
    }
    case WallpaperPattern::Waves: {
        const double amplitude = 0.22 * s;
        const double wavelength = 4 * s;
        QPainterPath waves;
        // One row past the bottom edge, so the troughs of the last visible row are not cut off.
        walkWallpaperSteps(0, height + s, s, true, [&](std::int64_t, double y) {
            waves.moveTo(0, y);
            walkWallpaperSteps(0, width, 0.1 * s, true, [&](std::int64_t, double x) {
                waves.lineTo(x, y + amplitude * std::sin(2 * std::numbers::pi * x / wavelength));
            });
        });
        painter.strokePath(waves, strokePen(std::max(1.0, 0.04 * s)));
        break;
    }
    case WallpaperPattern::PixelGrid: {
        const double cell = 0.5 * s;
        walkWallpaperSteps(0, height, cell, false, [&](std::int64_t, double y) {
            walkWallpaperSteps(0, width, cell, false, [&](std::int64_t, double x) {
                painter.setOpacity(wallpaperUnitDraw(random));
                painter.drawRect(QRectF(x, y, cell, cell));
            });
        });
        break;
    }
    }
    painter.restore();
}

void drawWallpaperVignette(QPainter &painter, double strength, const QRectF &area)
{
    const double outer = std::hypot(area.width(), area.height()) / 2;
    // Pad spread with a transparent first stop: the inside of the inner circle is untouched and
    // the corners beyond the outer circle get the full darkness.
    QRadialGradient gradient(area.center(), outer, area.center(), 0.35 * outer);
    gradient.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0));
    gradient.setColorAt(1, QColor::fromRgbF(0, 0, 0, float(std::min(1.0, 0.85 * strength))));
    painter.fillRect(area, gradient);
}

// 16,384 grey levels continuing the pattern's sequence, so the grain of a starry wallpaper
// differs from a dotted one's while each stays the same from render to render.
QImage wallpaperGrainTile(SplitMix64 &random)
{
    QImage tile(kWallpaperGrainTileSide, kWallpaperGrainTileSide,
                QImage::Format_ARGB32_Premultiplied);
    if (tile.isNull())
        return tile;
    for (int y = 0; y < kWallpaperGrainTileSide; ++y) {
        auto *row = reinterpret_cast<QRgb *>(tile.scanLine(y));
        for (int x = 0; x < kWallpaperGrainTileSide; ++x) {
            const int grey = int(255 * wallpaperUnitDraw(random));
            row[x] = qRgb(grey, grey, grey);
        }
    }
    return tile;
}

void drawWallpaperGrain(QPainter &painter, double strength, const QRectF &area, SplitMix64 &random)
{
    const QImage tile = wallpaperGrainTile(random);
    if (tile.isNull())
        return;
    painter.save();
    painter.setOpacity(strength);
    painter.setCompositionMode(QPainter::CompositionMode_Overlay);
    // Nearest sampling: at scale 2 each grain pixel stays a crisp 2 × 2 block, not a blur.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.fillRect(area, QBrush(tile));
    painter.restore();
}

} // namespace

std::optional<QImage> WallpaperRenderer::render(const ThemeWallpaper &wallpaper, int width,
                                                int height, double scale) const
{
    const bool onlyTheUsersOwn = wallpaper.kind == WallpaperKind::KeepCurrent
                                 && wallpaper.pattern == WallpaperPattern::None
                                 && !(wallpaper.tintOpacity > 0) && !(wallpaper.vignette > 0);
    if (onlyTheUsersOwn && !(wallpaper.grain > 0))
        return std::nullopt;
    if (width < 1 || height < 1 || !std::isfinite(scale) || !(scale > 0))
        return std::nullopt;

    // Drawn in the raster engine's native format, whose blends (the grain's overlay above all)
    // have fast paths, then swizzled once into the byte order our bitmaps use.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.fill(Qt::transparent);

    QPainter painter(&image);
    if (!painter.isActive())
        return std::nullopt;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    const QRectF area(0, 0, width / scale, height / scale);

    SplitMix64 random(kSeed);
    drawWallpaperBackground(painter, wallpaper, area);
    if (wallpaper.pattern != WallpaperPattern::None)
        drawWallpaperPattern(painter, wallpaper, area, random);
    if (wallpaper.tintOpacity > 0) {
        // The tint's strength is its opacity alone; the colour's own alpha is not part of it.
        const ThemeColor tint = wallpaper.tintColor.withAlpha(wallpaper.tintOpacity);
        painter.fillRect(area, tint.toQColor());
    }
    if (wallpaper.vignette > 0)
        drawWallpaperVignette(painter, wallpaper.vignette, area);
    if (wallpaper.grain > 0)
        drawWallpaperGrain(painter, wallpaper.grain, area, random);
    painter.end();
    image.convertTo(QImage::Format_RGBA8888_Premultiplied);
    return image;
}

} // namespace brivel
