// SPDX-License-Identifier: MIT
#include "dock/DockModelRig.h"
#include "dock/model/DockPresentation.h"
#include "dock/shelf/DockShelfRaster.h"
#include "dock/view/DockRootView.h"
#include "foundation/Clock.h"
#include "foundation/Sleeper.h"
#include "look/SceneVignetteSet.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A Dock of 30 pinned apps that magnifies, on a canvas of 1900 × 260 points at display scale 2.
// One pointer move along the row: the hover and every tile's factor, each tile's magnified
// layout, and the repaint of the whole Dock into an image of the canvas's size.
void BM_DockRowPointerMove(benchmark::State &state)
{
    QTemporaryDir folder;
    brivel::test::DockModelRig rig(folder.path());
    brivel::DockPinList pins;
    for (int i = 0; i < 30; ++i) {
        const QString id = QStringLiteral("org.example.App%1").arg(i);
        pins.apps.append(brivel::test::dockRigAppPin(rig.writeEntry(id, id), id));
    }
    auto model = rig.makeModel(pins);
    model->setDisplayScale(2);
    rig.sizes->changeMagnifies(true);

    brivel::SystemClock clock;
    brivel::TimerSleeper sleeper;
    brivel::DockPresentation presentation;
    presentation.setShown(true);
    brivel::DockRootView view(*model, presentation, clock, sleeper);
    view.resize(1900, 260);
    view.refresh();
    const brivel::DockView::Layout &layout = view.rowLayout();
    if (layout.cells.size() < 30) {
        state.SkipWithError("the Dock does not hold 30 apps");
        return;
    }

    const double ratio = 2;
    QImage image(int(view.width() * ratio), int(view.height() * ratio),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    const double y = layout.row.center().y();
    const double left = layout.cells.first().frame().left();
    const double span = layout.cells.last().frame().right() - left;
    // The first paint rasterises the shelf, which the canvas keeps while the layout stands.
    {
        QPainter painter(&image);
        view.render(painter);
    }
    int step = 0;
    for (auto _ : state) {
        view.pointerMoved(QPointF(left + std::fmod(step * 7.3, span), y));
        ++step;
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view.render(painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_DockRowPointerMove)->Unit(benchmark::kMillisecond);

// The Dock's shelf picture as its first paint at start-up needs it: a full-width shelf of a
// 1920-point screen (62 points thick) drawn with its blurred shadow, at display scale 1 and 2
// (the argument). "Frame" is a painted world's shelf, clad in its frame material's swatch;
// "Glass" the standard style's.
brivel::DockShelfView benchShelfView(bool framed)
{
    brivel::DockShelfView view{brivel::DockStyle::standard()};
    view.style.shadowColor = brivel::ThemeColor(0, 0, 0, 0.6);
    if (!framed)
        return view;
    auto paintings = std::make_shared<brivel::SceneVignetteSet>();
    paintings->swatch = QImage(128, 128, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x)
            paintings->swatch.setPixelColor(x, y,
                                            QColor(120 + (x * 7 + y * 3) % 60, 90 + y % 40, 60));
    }
    brivel::DockFrameMaterial frame;
    frame.tokens = brivel::SceneFolderTokens::standard();
    frame.name = QStringLiteral("Carved walnut");
    frame.paintings = paintings;
    view.style.frameMaterial = frame;
    view.squareCorners = true;
    return view;
}

void BM_DockShelfRaster(benchmark::State &state, bool framed)
{
    const brivel::DockShelfView view = benchShelfView(framed);
    const double ratio = double(state.range(0));
    for (auto _ : state) {
        const brivel::DockShelfRaster raster = brivel::DockShelfRaster::drawn(
            view, QRectF(0, 44, 1920, 62), ratio);
        benchmark::DoNotOptimize(raster.image.constBits());
    }
}

BENCHMARK_CAPTURE(BM_DockShelfRaster, Frame, true)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DockShelfRaster, Glass, false)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
