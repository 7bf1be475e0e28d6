// SPDX-License-Identifier: MIT
#include "foundation/ReadableText.h"

#include "foundation/Luminance.h"

#include <QPainter>

#include <algorithm>

namespace brivel::ReadableText {

namespace {

double luminanceOf(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return relativeLuminance(rgb.redF(), rgb.greenF(), rgb.blueF());
}

// What QPainter shows where `scrim` at `alpha` lies over an opaque `under`: blended per channel
// in sRGB, as the raster engine does.
QColor blended(const QColor &scrim, double alpha, const QColor &under)
{
    const auto mix = [alpha](double top, double bottom) {
        return alpha * top + (1 - alpha) * bottom;
    };
    return QColor::fromRgbF(float(mix(scrim.redF(), under.redF())),
                            float(mix(scrim.greenF(), under.greenF())),
                            float(mix(scrim.blueF(), under.blueF())));
}

const QColor nearBlack(0x1D, 0x1D, 0x1F);

// Rendered pixels are rounded to 8 bits and text edges are smoothed: aim a little above the
// ratio asked for, so the drawn result still reaches it.
constexpr double ratioMargin = 0.25;

} // namespace

double contrast(const QColor &one, const QColor &other)
{
    return contrastRatio(luminanceOf(one), luminanceOf(other));
}

QColor textColourOn(const QColor &backdrop, const QColor &preferred)
{
    if (contrast(preferred, backdrop) >= minimumContrast)
        return preferred;
    const QColor white(Qt::white);
    return contrast(white, backdrop) >= contrast(nearBlack, backdrop) ? white : nearBlack;
}

QColor scrimFor(const QColor &text, double ratio, const QColor &cover)
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // The scrim that can reach the most: black under light text, white under dark text.
    const bool dark = contrast(text, black) >= contrast(text, white);
    const QColor scrim = dark ? black : white;
    const QColor worst = dark ? white : black;
    const double wanted = ratio + ratioMargin;
    const auto reads = [&](double alpha) {
        const QColor shown = blended(cover, cover.alphaF(), blended(scrim, alpha, worst));
        return contrast(text, shown) >= wanted;
    };
    QColor result = scrim;
    if (reads(0)) {
        result.setAlpha(0);
        return result;
    }
    if (!reads(1))
        return result; // opaque: as far as a scrim can go
    double low = 0;
    double high = 1;
    for (int step = 0; step < 20; ++step) {
        const double middle = (low + high) / 2;
        (reads(middle) ? high : low) = middle;
    }
    result.setAlphaF(float(high));
    return result;
}

QRectF scrimRect(const QRectF &textBounds)
{
    return textBounds.adjusted(-4, -1, 4, 1);
}

QRectF drawOverAnything(QPainter &painter, const QRectF &rect, int flags, const QString &text,
                        const QColor &colour)
{
    const QRectF bounds = painter.boundingRect(rect, flags, text);
    const QRectF plate = scrimRect(bounds);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(scrimFor(colour, minimumContrast));
    const double radius = std::min(plate.height() / 2, 6.0);
    painter.drawRoundedRect(plate, radius, radius);
    painter.setPen(colour);
    painter.drawText(rect, flags, text);
    painter.restore();
    return plate;
}

} // namespace brivel::ReadableText
