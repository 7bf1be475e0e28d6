// SPDX-License-Identifier: MIT
#include "dock/DockModelRig.h"
#include "dock/model/DockPresentation.h"
#include "dock/view/DockRootView.h"
#include "foundation/Clock.h"
#include "foundation/Sleeper.h"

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

} // namespace
