// SPDX-License-Identifier: MIT
#include "look/AppearanceSettings.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using brivel::AppearanceOption;
using brivel::AppearanceOptionLayer;
using brivel::AppearanceOptionTable;
using brivel::AppearanceSettings;
using brivel::EnumRawValues;

constexpr int storedWorlds = 500;
constexpr int itemsPerWorld = 8;

QString benchWorldID(int index)
{
    return QStringLiteral("%1").arg(index, 64, 16, QLatin1Char('0'));
}

// Every option that a layer allows, so each lookup finds a full table.
AppearanceOptionTable fullTable(AppearanceOptionLayer layer, int seed)
{
    AppearanceOptionTable table;
    for (const auto &[option, raw] : EnumRawValues<AppearanceOption>::values) {
        if (brivel::allowedLayers(option).contains(layer))
            table.insert(option, QStringLiteral("value-%1").arg(seed));
    }
    return table;
}

// What the composition's provider does: twelve options answered from live settings objects.
std::optional<QString> benchGlobal(AppearanceOption option)
{
    switch (option) {
    case AppearanceOption::IconSize:
    case AppearanceOption::Labels:
    case AppearanceOption::FolderStyle:
    case AppearanceOption::ImageFiles:
    case AppearanceOption::DocumentFiles:
    case AppearanceOption::PaintsNewScenes:
    case AppearanceOption::AppIconStyle:
    case AppearanceOption::DesignedLanes:
    case AppearanceOption::LivingLightMode:
    case AppearanceOption::LivingLightIntensity:
    case AppearanceOption::WeatherEffects:
    case AppearanceOption::FileManagerIcons:
        return QStringLiteral("global");
    default:
        return std::nullopt;
    }
}

// Every reader resolves an option the same way: gather the three tables, then resolve. This is
// all 24 options of one item in one world among 500 stored worlds. Target: under 50 µs.
void BM_ResolveAllOptionsForOneItem(benchmark::State &state)
{
    QTemporaryDir folder;
    AppearanceSettings settings(folder.filePath(QStringLiteral("appearance.json")));
    settings.setGlobal(&benchGlobal);
    AppearanceSettings::Overrides overrides;
    for (int w = 0; w < storedWorlds; ++w) {
        overrides.worlds.insert(benchWorldID(w), fullTable(AppearanceOptionLayer::World, w));
        for (int i = 0; i < itemsPerWorld; ++i)
            overrides.items[benchWorldID(w)].insert(QStringLiteral("2049:%1").arg(i),
                                                    fullTable(AppearanceOptionLayer::Item, i));
    }
    settings.setOverrides(overrides);
    const QString world = benchWorldID(storedWorlds / 2);
    const QString item = QStringLiteral("2049:3");

    for (auto _ : state) {
        for (const auto &[option, raw] : EnumRawValues<AppearanceOption>::values) {
            const AppearanceSettings::Layers layers = settings.layers(world, item);
            brivel::AppearanceResolution resolved = brivel::resolve(option, layers.item,
                                                                    layers.world, layers.global);
            benchmark::DoNotOptimize(resolved);
        }
    }
}
BENCHMARK(BM_ResolveAllOptionsForOneItem)->Unit(benchmark::kMicrosecond);

} // namespace
