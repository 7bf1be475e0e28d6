// SPDX-License-Identifier: MIT
#include "dock/DockModelRig.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using brivel::DockModel;
using brivel::DockPinList;
using brivel::RunningApp;

// A full Dock of 40 tiles on a 1728 × 1000 screen: 25 pinned apps (15 of them running), 10
// running apps that are not pinned, 3 pinned folders, the Downloads stack and the Trash. One
// view update reads the tiles, the metrics in effect and the band.
void BM_DockSectionsAndMetrics(benchmark::State &state)
{
    QTemporaryDir folder;
    brivel::test::DockModelRig rig(folder.path());

    DockPinList pins;
    QList<RunningApp> apps;
    for (int i = 0; i < 25; ++i) {
        const QString path =
            QStringLiteral("/usr/share/applications/org.example.App%1.desktop").arg(i);
        pins.apps.append(brivel::test::dockRigAppPin(path, QStringLiteral("App %1").arg(i)));
        if (i % 5 < 3) {
            apps.append(RunningApp{1000 + i, QStringLiteral("org.example.App%1").arg(i), path,
                                   QStringLiteral("App %1").arg(i), i});
        }
    }
    for (int i = 0; i < 10; ++i) {
        apps.append(RunningApp{2000 + i, QStringLiteral("org.example.Other%1").arg(i),
                               QStringLiteral("/opt/other/org.example.Other%1.desktop").arg(i),
                               QStringLiteral("Other %1").arg(i), 100 + i});
    }
    for (int i = 0; i < 3; ++i) {
        pins.folders.append(
            brivel::test::dockRigFolderPin(QStringLiteral("/home/u/Folder%1").arg(i)));
    }
    rig.running.setApps(apps);

    auto model = rig.makeModel(pins);
    model->setScreenFrames(DockModel::ScreenFrames{{0, 0, 1728, 1000}, {0, 25, 1728, 975}});
    model->setAvailableLength(1728);
    model->setDisplayScale(2);
    const brivel::DockSections check = model->sections();
    if (check.apps.size() + check.others.size() != 40) {
        state.SkipWithError("the Dock does not hold 40 tiles");
        return;
    }

    for (auto _ : state) {
        const brivel::DockSections sections = model->sections();
        const brivel::DockMetrics metrics = model->metrics();
        const std::optional<QSizeF> band = model->bandSize();
        benchmark::DoNotOptimize(sections);
        benchmark::DoNotOptimize(metrics);
        benchmark::DoNotOptimize(band);
    }
}

BENCHMARK(BM_DockSectionsAndMetrics)->Unit(benchmark::kMicrosecond);

} // namespace
