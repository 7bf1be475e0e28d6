// SPDX-License-Identifier: MIT
#include "app/WishMadeHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <vector>

namespace brivel {
namespace {

// The screen counts as settled once no 250 ms holds over 30 ms of the app's CPU time: drawing
// anything on screen costs more than that, and an app at rest wakes for a few milliseconds.
constexpr qint64 kQuietWindowMs = 250;
constexpr double kQuietCpuSeconds = 0.030;
constexpr int kSampleMs = 20;
constexpr int kWatchMs = 6000;

struct StartFigures
{
    double shownSeconds = -1;   // the painted world shown, from the start
    double settledSeconds = -1; // the end of the last busy 250 ms, from the start
};

// Starts the app, samples its CPU time every 20 ms for 6 s, and ends it.
StartFigures startOnce(const QProcessEnvironment &environment)
{
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    app.start(QCoreApplication::applicationDirPath() + QStringLiteral("/brivel"), {});
    if (!app.waitForStarted(10000))
        return {};
    const qint64 pid = app.processId();
    StartFigures figures;
    QString output;
    std::vector<std::pair<qint64, double>> samples; // (ms from the start, CPU seconds)
    while (clock.elapsed() < kWatchMs && app.state() != QProcess::NotRunning) {
        QTest::qWait(kSampleMs);
        samples.emplace_back(clock.elapsed(), cpuSeconds(pid));
        output += QString::fromUtf8(app.readAll());
        if (figures.shownSeconds < 0 && output.contains(QStringLiteral("” with art")))
            figures.shownSeconds = double(clock.elapsed()) / 1000;
    }
    std::size_t windowStart = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        while (samples[i].first - samples[windowStart].first > kQuietWindowMs)
            ++windowStart;
        if (samples[i].second - samples[windowStart].second > kQuietCpuSeconds)
            figures.settledSeconds = double(samples[i].first) / 1000;
    }
    ::kill(pid_t(pid), SIGTERM);
    app.waitForFinished(15000);
    return figures;
}

// A warm start of the real app on the world a wish made (`WishMadeHome`): started once so that its caches and the
// page cache hold what it reads, then started again seven times on the same home. Reports the
// least, median and greatest time from the start until the painted world is shown and until
// the screen settles (no 250 ms with over 30 ms of CPU). On an offscreen display of 1920 × 1080
// unless BRIVEL_BENCH_DISPLAY names an X display to start the app on (run a window manager
// there, as a desktop has one); BRIVEL_BENCH_HOME keeps the home in that folder for a look.
void BM_WarmStartUntilSettled(benchmark::State &state)
{
    for (auto _ : state) {
        const WishMadeHome home(qEnvironmentVariable("BRIVEL_BENCH_HOME"));
        if (!home.failure().isEmpty()) {
            state.SkipWithError(
                ("the wish did not make its world: " + home.failure()).toStdString().c_str());
            break;
        }
        const QProcessEnvironment environment = home.benchEnvironment(QSize(1920, 1080));
        if (startOnce(environment).shownSeconds < 0) {
            state.SkipWithError("the painted world was not shown on the first start");
            break;
        }
        std::vector<double> shown;
        std::vector<double> settled;
        for (int run = 0; run < 7; ++run) {
            const StartFigures figures = startOnce(environment);
            shown.push_back(figures.shownSeconds);
            settled.push_back(figures.settledSeconds);
        }
        std::sort(shown.begin(), shown.end());
        std::sort(settled.begin(), settled.end());
        state.counters["shown_least_s"] = shown.front();
        state.counters["shown_median_s"] = shown[shown.size() / 2];
        state.counters["shown_most_s"] = shown.back();
        state.counters["settled_least_s"] = settled.front();
        state.counters["settled_median_s"] = settled[settled.size() / 2];
        state.counters["settled_most_s"] = settled.back();
        state.SetIterationTime(settled[settled.size() / 2]);
    }
}

BENCHMARK(BM_WarmStartUntilSettled)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brivel
