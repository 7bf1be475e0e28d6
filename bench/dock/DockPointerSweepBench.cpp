// SPDX-License-Identifier: MIT
#include "dock/DockModelRig.h"
#include "look/DesktopStyle.h"
#include "dock/model/DockPresentation.h"
#include "dock/view/DockRootView.h"
#include "foundation/Clock.h"
#include "foundation/Sleeper.h"
#include "recipe/ThemeArtwork.h"
#include "support/PaintCounter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>

namespace {

using namespace std::chrono_literals;

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs the event loop for `duration`.
void spin(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// A real Dock of 14 pinned apps and the Trash that magnifies (tile size 48, magnified size 128),
// shown as a 1920 × 390 window at display scale 1 on the offscreen platform, as the running app
// shows it on a 1920 × 1080 screen. In a painted world's look, 4 of the apps are folders drawn
// as the world's painted folders and the apps' icons stand in gilded frames.
struct SweepDock
{
    explicit SweepDock(bool paintedWorld = false, bool withoutCompositor = false)
        : rig(folder.path())
    {
        brivel::DockPinList pins;
        for (int i = 0; i < 14; ++i) {
            const QString id = QStringLiteral("org.example.App%1").arg(i);
            if (paintedWorld && i >= 10) {
                const QString path = folder.filePath(id);
                QDir().mkpath(path);
                pins.folders.append(brivel::test::dockRigFolderPin(path));
            } else {
                pins.apps.append(brivel::test::dockRigAppPin(rig.writeEntry(id, id), id));
            }
        }
        if (paintedWorld) {
            brivel::DesktopStyle style = brivel::DesktopStyle::standard();
            QImage painting(1920, 1080, QImage::Format_RGB32);
            painting.fill(QColor(0x2E, 0x4B, 0x3A));
            style.artwork = std::make_shared<const brivel::ThemeArtwork>(
                QStringLiteral("bench"), painting, QMap<brivel::IconCategory, QImage>{},
                brivel::ArtAnalysis{});
            auto scenes = std::make_shared<brivel::SceneVignetteSet>();
            for (int i = 0; i < 4; ++i) {
                QImage vignette(256, 256, QImage::Format_RGB32);
                vignette.fill(QColor::fromHsv(i * 80, 120, 200));
                scenes->images.append(vignette);
            }
            style.sceneFolders = scenes;
            style.dock.iconFrame = brivel::DockIconFrame::Gilded;
            rig.appearance.setStyle(style);
        }
        model = rig.makeModel(pins);
        rig.sizes->changeMagnifies(true);
        presentation.setShown(true);
        view = std::make_unique<brivel::DockRootView>(*model, presentation, clock, sleeper);
        // Without a compositing manager the Dock's window takes the outline of what it draws.
        view->setRegionIncludesShadows(!withoutCompositor);
        view->setWindowFlags(Qt::FramelessWindowHint);
        view->setAttribute(Qt::WA_TranslucentBackground);
        view->resize(1920, 390);
        view->installEventFilter(&counter);
        view->show();
        // The fade-in and the first paints end before anything is measured.
        spin(1000ms);
    }

    // Sends the pointer's move to `point` (the view's coordinates) through its window, as the
    // platform does.
    void moveTo(const QPointF &point)
    {
        QMouseEvent move(QEvent::MouseMove, point, view->mapToGlobal(point), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->windowHandle(), &move);
    }

    QTemporaryDir folder;
    brivel::test::DockModelRig rig;
    std::unique_ptr<brivel::DockModel> model;
    brivel::SystemClock clock;
    brivel::TimerSleeper sleeper;
    brivel::DockPresentation presentation;
    brivel::test::PaintCounter counter;
    std::unique_ptr<brivel::DockRootView> view;
};

// The pointer sweeps the row from end to end and back along the middle of the tiles, moved 240
// times a second for 2 s, as a gaming mouse reports. Counters: paints and CPU time of the whole
// process per second of motion, the motion's last frames included. Target: no more repaints
// than the display's 60 frames a second.
void BM_DockPointerSweep(benchmark::State &state)
{
    SweepDock dock(state.range(0) != 0, state.range(1) != 0);
    const brivel::DockView::Layout &layout = dock.view->rowLayout();
    if (layout.cells.size() < 15) {
        state.SkipWithError("the Dock does not hold 15 tiles");
        return;
    }
    const double y = layout.row.center().y();
    const double left = layout.row.left() + 2;
    const double span = layout.row.width() - 4;
    constexpr int rate = 240;
    constexpr int moves = 2 * rate;

    double paints = 0;
    double cpu = 0;
    for (auto _ : state) {
        const int paintsBefore = dock.counter.paints;
        const double cpuBefore = processSeconds();
        QElapsedTimer elapsed;
        elapsed.start();
        QEventLoop loop;
        int sent = 0;
        std::function<void()> step = [&] {
            // Out and back once over the two seconds.
            const double phase = double(sent) / double(moves);
            const double along = phase < 0.5 ? phase * 2 : 2 - phase * 2;
            dock.moveTo(QPointF(left + along * span, y));
            ++sent;
            if (sent == moves) {
                loop.quit();
                return;
            }
            const qint64 due = qint64(sent) * 1'000'000'000 / rate;
            const qint64 wait = std::max<qint64>(0, (due - elapsed.nsecsElapsed()) / 1'000'000);
            QTimer::singleShot(std::chrono::milliseconds(wait), Qt::PreciseTimer, &loop, step);
        };
        QTimer::singleShot(0, &loop, step);
        loop.exec();
        // The last move's frame.
        spin(50ms);
        const double seconds = double(elapsed.nsecsElapsed()) / 1e9;
        paints += (dock.counter.paints - paintsBefore) / seconds;
        cpu += (processSeconds() - cpuBefore) / seconds;
        // The pointer leaves, the tiles ease back, and the Dock comes to rest before the next.
        dock.moveTo(QPointF(-10, -10));
        spin(500ms);
    }
    state.counters["paints_per_s"] = benchmark::Counter(paints / double(state.iterations()));
    state.counters["cpu_ms_per_s"] = benchmark::Counter(1000 * cpu / double(state.iterations()));
}

// The Dock at rest, the pointer away from it, for 2 s after it settled. Target: no paint at all.
void BM_DockAtRest(benchmark::State &state)
{
    SweepDock dock;
    double paints = 0;
    double cpu = 0;
    for (auto _ : state) {
        const int paintsBefore = dock.counter.paints;
        const double cpuBefore = processSeconds();
        spin(2000ms);
        paints += (dock.counter.paints - paintsBefore) / 2.0;
        cpu += (processSeconds() - cpuBefore) / 2.0;
    }
    state.counters["paints_per_s"] = benchmark::Counter(paints / double(state.iterations()));
    state.counters["cpu_ms_per_s"] = benchmark::Counter(1000 * cpu / double(state.iterations()));
}

// First argument 1: in a painted world's look (gilded frames, painted folders). Second argument
// 1: without a compositing manager, where the Dock finds the outline of what it draws.
BENCHMARK(BM_DockPointerSweep)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DockAtRest)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
