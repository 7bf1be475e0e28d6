// SPDX-License-Identifier: MIT
#include "app/WishMadeHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <benchmark/benchmark.h>

#include <csignal>

namespace brivel {
namespace {

// The real app started on the world a wish made (`WishMadeHome`: its painting, its painted Dock
// objects and their lights, its folders' paintings), on an offscreen display of the benchmark's size
// (offscreen: no X server needed, and Qt draws every window into memory as it would on
// screen). Reports, once the world's painting has been shown and the app has had 12 s to settle
// (what a show keeps for what follows it at once, the app lets go of 10 s after the show):
// its resident (RSS) and proportional (PSS) memory, its CPU use over the next 10 s of rest, and
// the time from start to the painted world shown. BRIVEL_BENCH_DISPLAY names an X display to
// start the app on instead (its screen has the size it has: filter the matching case);
// BRIVEL_BENCH_HOME keeps the home in that folder for a look.
void BM_IdleAfterWish(benchmark::State &state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    for (auto _ : state) {
        const WishMadeHome home(qEnvironmentVariable("BRIVEL_BENCH_HOME"));
        if (!home.failure().isEmpty()) {
            state.SkipWithError(
                ("the wish did not make its world: " + home.failure()).toStdString().c_str());
            break;
        }
        const QProcessEnvironment environment = home.benchEnvironment(QSize(width, height));

        QProcess app;
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::MergedChannels);
        QString output;
        const auto saw = [&](const QString &text) {
            output += QString::fromUtf8(app.readAll());
            return output.contains(text);
        };
        QElapsedTimer clock;
        clock.start();
        app.start(QCoreApplication::applicationDirPath() + QStringLiteral("/brivel"), {});
        const bool shown = QTest::qWaitFor(
                               [&] {
                                   return saw(QStringLiteral("” with art"))
                                          || app.state() == QProcess::NotRunning;
                               },
                               60000)
                           && saw(QStringLiteral("” with art"));
        const double shownSeconds = double(clock.nsecsElapsed()) / 1e9;
        if (!shown) {
            state.SkipWithError(
                ("the painted world was not shown: " + output.right(2000)).toStdString().c_str());
            break;
        }
        QTest::qWait(12000);
        const qint64 pid = app.processId();
        state.counters["rss_MB"] = procKilobytes(pid, "status", "VmRSS") / 1024;
        state.counters["pss_MB"] = procKilobytes(pid, "smaps_rollup", "Pss") / 1024;
        state.counters["anon_MB"] = procKilobytes(pid, "smaps_rollup", "Anonymous") / 1024;
        const double cpuBefore = cpuSeconds(pid);
        QElapsedTimer rest;
        rest.start();
        QTest::qWait(10000);
        state.counters["idle_cpu_pct"] = 100 * (cpuSeconds(pid) - cpuBefore)
                                         / (double(rest.nsecsElapsed()) / 1e9);
        state.counters["shown_s"] = shownSeconds;
        state.SetIterationTime(shownSeconds);

        ::kill(pid_t(pid), SIGTERM);
        app.waitForFinished(15000);
    }
}

BENCHMARK(BM_IdleAfterWish)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brivel
