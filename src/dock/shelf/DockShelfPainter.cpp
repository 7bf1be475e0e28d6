// SPDX-License-Identifier: MIT
#include "dock/shelf/DockShelfPainter.h"

#include "dock/shelf/ShelfCanvas.h"
#include "dock/shelf/SteppedRectangle.h"
#include "foundation/SplitMix64.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace brivel {

namespace {

const ThemeColor kShelfWhite(1, 1, 1, 1);
const ThemeColor kShelfBlack(0, 0, 0, 1);

ThemeColor shelfGrey(double level, double alpha)
{
    return ThemeColor(level, level, level, alpha);
}

// Counts drop their fraction. The sizes reaching here are finite and not negative; the cap only
// keeps an absurdly large one from overflowing the cast.
std::int64_t truncatedCount(double value)
{
    return std::int64_t(std::min(std::trunc(value), 1e15));
}

// `rect` inset by `by` on every side, or nothing when that leaves a negative width or height:
// such a rectangle has no outline to draw.
std::optional<QRectF> insetOrNothing(const QRectF &rect, double by)
{
    const QRectF inset = rect.adjusted(by, by, -by, -by);
    if (inset.width() < 0 || inset.height() < 0)
        return std::nullopt;
    return inset;
}

// A rounded rectangle whose radius never exceeds half its shorter side, so a large radius gives
// capsule ends rather than crossed corners.
QPainterPath cappedRoundedRect(const QRectF &rect, double radius)
{
    const double limited = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(rect, limited, limited);
    return path;
}

} // namespace

DockShelfPainter::DockShelfPainter(const DockStyle &style, double length, double thickness)
    : m_style(style)
    , m_length(length)
    , m_thickness(thickness)
{
}

// A NaN or infinite size would reach integer counts and never-ending loops; a negative one has
// no surface. Neither is drawn.
bool DockShelfPainter::drawable() const
{
    return std::isfinite(m_length) && std::isfinite(m_thickness) && m_length >= 0
           && m_thickness >= 0;
}

double DockShelfPainter::pixelStep(double thickness)
{
    return std::max(2.0, std::round(thickness / 22));
}

void DockShelfPainter::paint(ShelfCanvas &canvas) const
{
    SplitMix64 generator(kSeed);
    paint(canvas, generator);
}

void DockShelfPainter::paint(ShelfCanvas &canvas, SplitMix64 &generator) const
{
    if (!drawable())
        return;
    switch (m_style.shelf) {
    case DockShelf::Glass:
        return paintGlass(canvas);
    case DockShelf::Wood:
        return paintWood(canvas, generator);
    case DockShelf::Stone:
        return paintStone(canvas, generator);
    case DockShelf::Parchment:
        return paintParchment(canvas, generator);
    case DockShelf::Paper:
        return paintPaper(canvas, generator);
    case DockShelf::Metal:
        return paintMetal(canvas);
    case DockShelf::Neon:
        return paintNeon(canvas);
    case DockShelf::Pixel:
        return paintPixel(canvas);
    case DockShelf::Bevel:
        return paintBevel(canvas);
    }
}

namespace {

// The bright line along the shelf's top edge that most materials finish with.
void paintTrimLine(ShelfCanvas &canvas, const ThemeColor &trim, double length)
{
    canvas.strokeLine(QLineF(0, 0.75, length, 0.75), trim, 1.5);
}

} // namespace

// Most materials start from the shelf colour made opaque; only glass and neon let it show
// through.
ThemeColor DockShelfPainter::paintOpaqueBase(ShelfCanvas &canvas) const
{
    const ThemeColor base = m_style.shelfColor.withAlpha(1);
    canvas.fillRect(QRectF(0, 0, m_length, m_thickness), base);
    return base;
}

void DockShelfPainter::paintGlass(ShelfCanvas &canvas) const
{
    if (!drawable())
        return;
    const ThemeColor &shelf = m_style.shelfColor;
    canvas.fillRect(QRectF(0, 0, m_length, m_thickness),
                    ShelfGradient::vertical(
                        0, m_thickness,
                        {shelf.mixed(kShelfWhite, 0.35), shelf, shelf.mixed(kShelfBlack, 0.18)}));
    paintTrimLine(canvas, m_style.trimColor, m_length);
}

void DockShelfPainter::paintWood(ShelfCanvas &canvas, SplitMix64 &generator) const
{
    if (!drawable())
        return;
    generator = SplitMix64(kSeed);
    const double w = m_length;
    const double h = m_thickness;
    const ThemeColor base = paintOpaqueBase(canvas);

    const std::int64_t grains = std::max<std::int64_t>(3, truncatedCount(0.14 * h));
    for (std::int64_t i = 0; i < grains; ++i) {
        const double y0 = generator.uniform(0, 1) * h;
        const double phase = generator.uniform(0, 1);
        const bool dark = generator.uniform(0, 1) > 0.5;
        const ThemeColor color =
            (dark ? base.mixed(kShelfBlack, 0.22) : base.mixed(kShelfWhite, 0.12)).withAlpha(0.45);
        // The wave is sampled every 6 points until one point lies past the right end, so the
        // stroke reaches the edge whatever the length.
        QPainterPath grain(QPointF(0, y0));
        double x = 0;
        do {
            x += 6;
            grain.lineTo(
                x,
                y0 + 1.6 * std::sin(2 * std::numbers::pi * phase + 2 * std::numbers::pi * x / 90));
        } while (x <= w);
        const double width = generator.uniform(1, 2);
        canvas.strokePath(grain, color, width);
    }

    const std::int64_t knots = std::max<std::int64_t>(1, truncatedCount(w / 260));
    const ThemeColor knotColor = base.mixed(kShelfBlack, 0.22).withAlpha(0.45);
    for (std::int64_t i = 0; i < knots; ++i) {
        const double x = generator.uniform(0, 1) * w;
        const double y = 0.76 * (generator.uniform(0, 1) * h);
        canvas.strokeEllipse(QRectF(x, y, 14, 4), knotColor, 1);
    }

    paintLedgeLip(canvas, base);
    paintTrimLine(canvas, m_style.trimColor, w);
}

void DockShelfPainter::paintStone(ShelfCanvas &canvas, SplitMix64 &generator) const
{
    if (!drawable())
        return;
    generator = SplitMix64(kSeed);
    const double w = m_length;
    const double h = m_thickness;
    const ThemeColor base = paintOpaqueBase(canvas);

    const std::int64_t speckles = truncatedCount(w * h / 34);
    for (std::int64_t i = 0; i < speckles; ++i) {
        const double x = generator.uniform(0, 1) * w;
        const double y = generator.uniform(0, 1) * h;
        const double level = generator.uniform(0, 1) > 0.5 ? 0 : 1;
        const double alpha = generator.uniform(0, 0.22);
        canvas.fillEllipse(QRectF(x, y, 1.6, 1.6), shelfGrey(level, alpha));
    }

    // A zero thickness makes the spacing zero, and the joint walk would never advance.
    const double spacing = 3.2 * h;
    if (std::isfinite(spacing) && spacing > 0) {
        const ThemeColor jointColor = base.mixed(kShelfBlack, 0.4).withAlpha(0.28);
        double x = generator.uniform(0, 1) * spacing;
        while (x < w) {
            canvas.strokeLine(QLineF(x, 0, x, h), jointColor, 1.5);
            x += spacing * generator.uniform(1, 1.5);
        }
    }

    paintLedgeLip(canvas, base);
    paintTrimLine(canvas, m_style.trimColor, w);
}

void DockShelfPainter::paintParchment(ShelfCanvas &canvas, SplitMix64 &generator) const
{
    if (!drawable())
        return;
    generator = SplitMix64(kSeed);
    const double w = m_length;
    const double h = m_thickness;
    const ThemeColor base = m_style.shelfColor.withAlpha(1);
    const ThemeColor edge = base.mixed(kShelfBlack, 0.18);
    canvas.fillRect(QRectF(0, 0, w, h),
                    ShelfGradient{QPointF(0, 0),
                                  QPointF(0, h),
                                  {{0.0, edge}, {0.24, base}, {0.76, base}, {1.0, edge}}});

    const ThemeColor fibre = edge.withAlpha(0.12);
    for (int i = 0; i < 18; ++i) {
        const double y = generator.uniform(0, 1) * h;
        const double x = generator.uniform(0, 1) * w;
        const double x2 = x + h * generator.uniform(1, 2);
        const double y2 = y + generator.uniform(0, 2);
        canvas.strokeLine(QLineF(x, y, x2, y2), fibre, 1);
    }

    const ThemeColor &trim = m_style.trimColor;
    canvas.strokeLine(QLineF(0, 4, w, 4), trim, 1.5);
    canvas.strokeLine(QLineF(0, h - 4, w, h - 4), trim, 1.5);
    const ThemeColor faint = trim.withAlpha(trim.alpha() * 0.5);
    canvas.strokeLine(QLineF(0, 7, w, 7), faint, 1);
    canvas.strokeLine(QLineF(0, h - 7, w, h - 7), faint, 1);

    for (const QPointF centre : {QPointF(12, h / 2), QPointF(w - 12, h / 2)}) {
        QPainterPath diamond(QPointF(centre.x(), centre.y() - 3.5));
        diamond.lineTo(centre.x() + 3.5, centre.y());
        diamond.lineTo(centre.x(), centre.y() + 3.5);
        diamond.lineTo(centre.x() - 3.5, centre.y());
        diamond.closeSubpath();
        canvas.fillPath(diamond, trim);
    }
}

void DockShelfPainter::paintPaper(ShelfCanvas &canvas, SplitMix64 &generator) const
{
    if (!drawable())
        return;
    generator = SplitMix64(kSeed);
    const double w = m_length;
    const double h = m_thickness;
    paintOpaqueBase(canvas);

    const std::int64_t flecks = truncatedCount((w * h / 34) * 0.5);
    for (std::int64_t i = 0; i < flecks; ++i) {
        const double x = generator.uniform(0, 1) * w;
        const double y = generator.uniform(0, 1) * h;
        const double alpha = generator.uniform(0, 0.12);
        canvas.fillRect(QRectF(x, y, 1, 1), kShelfBlack.withAlpha(alpha));
    }

    canvas.strokeLine(QLineF(0, 0.75, w, 0.75), kShelfWhite.withAlpha(0.45), 1);
    canvas.strokeLine(QLineF(0, h - 1.5, w, h - 1.5), m_style.trimColor, 1.5);
}

void DockShelfPainter::paintMetal(ShelfCanvas &canvas) const
{
    if (!drawable())
        return;
    const double w = m_length;
    const double h = m_thickness;
    const ThemeColor base = m_style.shelfColor.withAlpha(1);
    canvas.fillRect(QRectF(0, 0, w, h),
                    ShelfGradient::vertical(
                        0, h, {base.mixed(kShelfWhite, 0.3), base, base.mixed(kShelfBlack, 0.3)}));

    bool light = true;
    for (double y = 0; y < h; y += 2) {
        canvas.strokeLine(QLineF(0, y, w, y), shelfGrey(light ? 1 : 0, 0.07), 1);
        light = !light;
    }

    const ThemeColor rivet = base.mixed(kShelfWhite, 0.5);
    for (const QPointF corner : {QPointF(7.5, 7.5), QPointF(7.5, h - 12.5), QPointF(w - 12.5, 7.5),
                                 QPointF(w - 12.5, h - 12.5)})
        canvas.fillEllipse(QRectF(corner, QSizeF(5, 5)), rivet);

    paintTrimLine(canvas, m_style.trimColor, w);
}

void DockShelfPainter::paintNeon(ShelfCanvas &canvas) const
{
    if (!drawable())
        return;
    const double w = m_length;
    const double h = m_thickness;
    const QRectF whole(0, 0, w, h);
    canvas.fillRect(whole, m_style.shelfColor);

    const ThemeColor &trim = m_style.trimColor;
    if (const auto tube = insetOrNothing(whole, 3.5)) {
        // The glows belong to the tube alone: they are the layer's shadows, so the inner line
        // drawn after it stays crisp.
        canvas.beginLayer(ShelfLayer{1.0, {ShelfShadow{trim, 7, {}}, ShelfShadow{trim, 3.5, {}}}});
        canvas.strokePath(cappedRoundedRect(*tube, h / 2), trim, 2.2);
        canvas.endLayer();
    }
    if (const auto inner = insetOrNothing(whole, 7))
        canvas.strokePath(cappedRoundedRect(*inner, h / 2), m_style.accentColor.withAlpha(0.45), 1);
}

void DockShelfPainter::paintPixel(ShelfCanvas &canvas) const
{
    if (!drawable())
        return;
    const double w = m_length;
    const double h = m_thickness;
    const double p = pixelStep(h);
    const ThemeColor base = paintOpaqueBase(canvas);
    const ThemeColor shade = base.mixed(kShelfBlack, 0.35);
    canvas.fillRect(QRectF(0, 0, w, p), m_style.trimColor);
    canvas.fillRect(QRectF(0, p, w, p), base.mixed(kShelfWhite, 0.35));
    canvas.fillRect(QRectF(0, h - p, w, p), shade);

    const ThemeColor dither = kShelfBlack.withAlpha(0.16);
    for (std::int64_t row = 0;; ++row) {
        const double y = 0.76 * h + double(row) * p;
        if (!(y < h - p))
            break;
        for (double x = p * double(row % 2); x < w; x += 2 * p)
            canvas.fillRect(QRectF(x, y, p, p), dither);
    }

    const QRectF border = QRectF(0, 0, w, h).adjusted(p / 2, p / 2, -p / 2, -p / 2);
    canvas.strokePath(SteppedRectangle{p}.path(border), shade, p);
}

void DockShelfPainter::paintBevel(ShelfCanvas &canvas) const
{
    if (!drawable())
        return;
    const QRectF whole(0, 0, m_length, m_thickness);
    const ThemeColor base = paintOpaqueBase(canvas);
    const ThemeColor light = base.mixed(kShelfWhite, 0.6);
    const ThemeColor dark = base.mixed(kShelfBlack, 0.55);
    // Light falls from the top left: the raised panel's upper and left sides catch it.
    for (const auto &[inset, width] : {std::pair{1.0, 2.0}, std::pair{2.5, 1.0}}) {
        const auto r = insetOrNothing(whole, inset);
        if (!r)
            continue;
        QPainterPath lit(r->bottomLeft());
        lit.lineTo(r->topLeft());
        lit.lineTo(r->topRight());
        canvas.strokePath(lit, light, width);
        QPainterPath shaded(r->topRight());
        shaded.lineTo(r->bottomRight());
        shaded.lineTo(r->bottomLeft());
        canvas.strokePath(shaded, dark, width);
    }
}

void DockShelfPainter::paintLedgeLip(ShelfCanvas &canvas, const ThemeColor &color) const
{
    if (!drawable())
        return;
    const double w = m_length;
    const double h = m_thickness;
    const double y0 = 0.76 * h;
    canvas.fillRect(QRectF(0, y0, w, h - y0), kShelfBlack.withAlpha(0.12));
    canvas.strokeLine(QLineF(0, y0, w, y0), color.mixed(kShelfWhite, 0.35).withAlpha(0.45), 1);
    canvas.strokeLine(QLineF(0, h - 0.75, w, h - 0.75), color.mixed(kShelfBlack, 0.35), 1.5);
}

} // namespace brivel
