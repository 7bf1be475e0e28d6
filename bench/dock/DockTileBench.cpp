// SPDX-License-Identifier: MIT
#include "look/DesktopStyle.h"
#include "dock/view/DockTileView.h"

#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <benchmark/benchmark.h>

namespace {

// A painted object: a soft-edged blob on a transparent square, as the painter delivers them.
brivel::PaintedImage benchObject(int index)
{
    QImage image(512, 512, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient fill(QPointF(220, 200), 260);
    fill.setColorAt(0, QColor::fromHsv((index * 37) % 360, 160, 240));
    fill.setColorAt(1, QColor::fromHsv((index * 37) % 360, 200, 110));
    painter.setBrush(fill);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(96, 60, 320, 420), 90, 90);
    painter.end();
    return brivel::PaintedImage(image);
}

// An app's own icon: an opaque rounded square at 256 pixels.
brivel::PaintedImage benchIcon(int index)
{
    QImage image(256, 256, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv((index * 53) % 360, 180, 220));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(16, 16, 224, 224), 50, 50);
    painter.end();
    return brivel::PaintedImage(image);
}

// One frame of a 30-tile freestanding Dock at display scale 2, tiles at rest: half painted
// objects standing on the shelf (rim light, sheen, contact shadow), half apps' own icons in a
// gilded frame, every other one running (argument 0); only objects (1); only framed icons (2). The pictures are made once, as the icon provider keeps
// them; each frame builds the tile views afresh, as the row does. Target: under 8 ms on one core.
void BM_ThirtyTilesAtScaleTwo(benchmark::State &state)
{
    brivel::DesktopStyle style = brivel::DesktopStyle::standard();
    style.dock.iconFrame = brivel::DockIconFrame::Gilded;
    style.dock.frameColor = brivel::ThemeColor(0.3, 0.2, 0.1, 0.9);
    style.dock.trimColor = brivel::ThemeColor(0.85, 0.7, 0.3);

    const brivel::DockMetrics metrics{48, true, false};
    QList<brivel::ThemedIcon> icons;
    const int mix = int(state.range(0)); // 0: half and half, 1: objects only, 2: framed icons only
    for (int i = 0; i < 30; ++i) {
        const bool painted = mix == 0 ? i % 2 == 0 : mix == 1;
        brivel::ThemedIcon icon = brivel::ThemedIcon::plain(painted ? benchObject(i)
                                                                    : benchIcon(i));
        icon.isPainted = painted;
        icons.append(icon);
    }

    brivel::DockTileView probe;
    probe.metrics = metrics;
    const QSizeF space = probe.spaceSize();
    QImage image((QSizeF(space.width() * 30, space.height() + 40) * 2).toSize(),
                 QImage::Format_RGBA8888_Premultiplied);
    image.setDevicePixelRatio(2);

    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        for (int i = 0; i < 30; ++i) {
            brivel::DockTileView view;
            view.tile.id = QString::number(i);
            view.tile.label = view.tile.id;
            view.tile.isRunning = i % 2 == 1;
            view.icon = icons.at(i);
            view.metrics = metrics;
            view.desktopStyle = &style;
            view.displayScale = 2;
            view.paint(painter, QRectF(QPointF(i * space.width(), 40), space));
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_ThirtyTilesAtScaleTwo)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
