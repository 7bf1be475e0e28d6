// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightCoordinator.h"
#include "dock/shelf/DockLightSpillView.h"
#include "dock/shelf/DockLightView.h"
#include "look/AppSymbolSet.h"

#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace brivel;

// The stored pictures of one lit object, made ready the way the coordinator makes them.
DockLightLook lightFrameLook()
{
    QImage unlit(1024, 1024, QImage::Format_ARGB32_Premultiplied);
    unlit.fill(Qt::transparent);
    QPainter(&unlit).fillRect(QRect(300, 200, 420, 700), QColor(60, 45, 35));
    QImage lit = unlit.copy();
    QImage emission(1024, 1024, QImage::Format_ARGB32_Premultiplied);
    emission.fill(Qt::transparent);
    QPainter(&lit).fillRect(QRect(440, 260, 140, 200), QColor(255, 200, 90));
    QPainter(&emission).fillRect(QRect(440, 260, 140, 200), QColor(255, 200, 90));
    const DockLightCoordinator::Picture picture = DockLightCoordinator::makePicture(
        DockLightStore::Images{unlit, lit, emission}, QSize(768, 768), // a painted object's size
        AppSymbolSet::largestHeldSide);
    DockLightLook look;
    look.unlit = picture.unlit;
    look.lit = picture.lit;
    look.bloom = picture.bloom;
    look.source = picture.source;
    look.light = DockLight{DockLightKind::Bulb, defaultColor(DockLightKind::Bulb)};
    look.spill = DockLightCoordinator::spill(look.light.kind, look.source);
    look.isOn = true;
    return look;
}

// One Dock frame at device pixel ratio 2 with 20 lit objects, each with its bloom and spill.
void BM_DockLightFrame(benchmark::State &state)
{
    const DockLightLook look = lightFrameLook();
    constexpr int objects = 20;
    constexpr double side = 64;
    QImage canvas(int(objects * 72 * 2), 2 * 120, QImage::Format_RGBA8888_Premultiplied);
    canvas.setDevicePixelRatio(2);
    for (auto _ : state) {
        canvas.fill(QColor(40, 30, 25));
        QPainter painter(&canvas);
        for (int i = 0; i < objects; ++i) {
            const QRectF frame(8 + i * 72, 30, side, side);
            const QRectF pool(frame.center().x() - look.spill.width * side / 2,
                              frame.bottom() - look.spill.height * side / 2,
                              look.spill.width * side, look.spill.height * side);
            DockLightSpillView{look,
                               pool.adjusted(pool.width() / 4, pool.height() / 4, -pool.width() / 4,
                                             -pool.height() / 4),
                               false, 0.9}
                .paint(painter, pool);
            DockLightView{look, false, 0.9}.paint(painter, frame);
        }
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_DockLightFrame)->Unit(benchmark::kMillisecond);

} // namespace
