// SPDX-License-Identifier: MIT
#include "desktop/widgets/ClockWidgetContent.h"
#include "desktop/widgets/ThemedWidgetSurface.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

// A painted frame at the size a widget frame is stored at, with a calm panel.
brivel::DesktopStyle framedBenchStyle()
{
    brivel::DesktopStyle style = brivel::DesktopStyle::standard();
    QImage frame(1024, 640, QImage::Format_RGBA8888_Premultiplied);
    frame.fill(QColor(120, 80, 40));
    auto art = std::make_shared<brivel::WidgetFrameArt>(QStringLiteral("bench"), frame,
                                                        brivel::ThemeColor(0.5, 0.3, 0.2, 1),
                                                        brivel::ThemeColor(0.9, 0.85, 0.75, 1));
    style.widgetFrame = brivel::WidgetFrameTokens::make(brivel::WidgetFrameMaterial::Wood,
                                                        style.dock, style.palette.textPrimary,
                                                        style.palette.textSecondary)
                            .withArt(art);
    style.widgetShadowColor = brivel::ThemeColor(0, 0, 0, 0.4);
    style.widgetShadowRadius = 12;
    return style;
}

// One offscreen paint of a framed 338 × 176 clock at scale 2, as a minute tick redraws it.
// Target: under 2 ms.
void BM_FramedClockPaint(benchmark::State &state)
{
    auto *clock = new brivel::ClockWidgetContent(nullptr);
    brivel::ThemedWidgetSurface surface(QSizeF(338, 176), clock);
    surface.setStyle(framedBenchStyle());
    surface.placeBody(QRectF(0, 0, 338, 176));
    QImage target(surface.size() * 2, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(2);
    surface.render(&target); // the body and its shadow are drawn once per style
    for (auto _ : state) {
        target.fill(Qt::transparent);
        surface.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_FramedClockPaint)->Unit(benchmark::kMillisecond);

} // namespace
