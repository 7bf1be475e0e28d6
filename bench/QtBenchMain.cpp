// SPDX-License-Identifier: MIT
#include <QApplication>

#include <benchmark/benchmark.h>

// The benchmarks' entry point with the application object Qt's fonts, widgets, collator and
// MIME database need, on the offscreen platform so that no display is needed.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
