// SPDX-License-Identifier: MIT
#include "dock/shelf/DockBadgeInk.h"

#include "foundation/Luminance.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

double badgeInkClamped(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

} // namespace

DockBadgeInk DockBadgeInk::defaultInk()
{
    return forBackdrop(0, 0, ThemeColor(0, 0, 0, 1));
}

ThemeColor DockBadgeInk::darkened(const ThemeColor &color, double limit)
{
    const double luminance = relativeLuminance(color);
    if (!(luminance > limit) || !(luminance > 0))
        return color;
    ThemeColor candidate = color;
    // Factors 0.95, 0.90, … 0: black at the end is always dark enough.
    for (int step = 1; step <= 20; ++step) {
        const double factor = std::max(0.0, 1.0 - 0.05 * step);
        candidate = ThemeColor(badgeInkClamped(color.red() * factor),
                               badgeInkClamped(color.green() * factor),
                               badgeInkClamped(color.blue() * factor), color.alpha());
        if (relativeLuminance(candidate) <= limit)
            return candidate;
    }
    return candidate;
}

DockBadgeInk DockBadgeInk::forBackdrop(double luminance, double spread, const ThemeColor &color)
{
    const double white = contrastRatio(luminance, 1);
    const double dark = contrastRatio(luminance, darkInkLuminance);
    DockBadgeInk ink;
    if (spread <= 0.12 && std::max(white, dark) >= 4.5) {
        ink.isLight = dark <= white;
        ink.contrast = std::max(white, dark);
        return ink;
    }
    // A busy or mid-toned backdrop: the number gets a quiet dark disc of the backdrop's own hue.
    const ThemeColor calm = darkened(color, 0.08);
    ink.isLight = true;
    ink.calmCenter = calm;
    ink.contrast = contrastRatio(relativeLuminance(calm), 1);
    return ink;
}

DockBadgeInk DockBadgeInk::measure(const QImage &image)
{
    if (image.isNull())
        return defaultInk();
    QImage sample(48, 48, QImage::Format_RGBA8888_Premultiplied);
    if (sample.isNull())
        return defaultInk();
    sample.fill(Qt::transparent);
    {
        QPainter painter(&sample);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, 48, 48), image);
    }

    int visible = 0;
    double red = 0;
    double green = 0;
    double blue = 0;
    QList<double> luminances;
    luminances.reserve(24 * 24);
    for (int y = 12; y < 36; ++y) {
        const uchar *row = sample.constScanLine(y);
        for (int x = 12; x < 36; ++x) {
            const uchar *pixel = row + 4 * x;
            if (pixel[3] == 0)
                continue;
            const double a = pixel[3] / 255.0;
            const double r = std::min(1.0, pixel[0] / 255.0 / a);
            const double g = std::min(1.0, pixel[1] / 255.0 / a);
            const double b = std::min(1.0, pixel[2] / 255.0 / a);
            red += r;
            green += g;
            blue += b;
            luminances.append(relativeLuminance(r, g, b));
            ++visible;
        }
    }
    if (visible == 0)
        return defaultInk();
    double sum = 0;
    for (const double l : std::as_const(luminances))
        sum += l;
    const double mean = sum / visible;
    double squares = 0;
    for (const double l : std::as_const(luminances))
        squares += (l - mean) * (l - mean);
    const double spread = std::sqrt(squares / visible);
    const ThemeColor average(badgeInkClamped(red / visible), badgeInkClamped(green / visible),
                             badgeInkClamped(blue / visible), 1);
    return forBackdrop(mean, spread, average);
}

} // namespace brivel
