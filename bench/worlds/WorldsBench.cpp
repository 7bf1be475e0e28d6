// SPDX-License-Identifier: MIT
#include "art/pipeline/ArtCache.h"
#include "foundation/Clock.h"
#include "recipe/World.h"
#include "worlds/WorldLibrary.h"
#include "worlds/WorldResolver.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using brivel::World;

brivel::ThemeRecipe fullBenchRecipe(int i)
{
    brivel::ThemeRecipe recipe = brivel::ThemeRecipe::defaultRecipe();
    recipe.name = QStringLiteral("World %1").arg(i);
    brivel::ThemeArt art;
    art.subject = QStringLiteral("a lighthouse on a cliff above a stormy sea");
    art.setting = QStringLiteral("the north coast");
    art.timeOfDay = QStringLiteral("dusk");
    art.weather = QStringLiteral("rain");
    art.medium = QStringLiteral("oil painting");
    art.style = QStringLiteral("impressionist");
    art.iconStyle = QStringLiteral("painted objects");
    recipe.art = art;
    return recipe;
}

/// 1 000 saved worlds: names and wishes drawn from a few words, one in ten about the sea.
QList<World> benchWorlds()
{
    const QStringList words{
        QStringLiteral("Harbor"), QStringLiteral("Forest"),  QStringLiteral("Café"),
        QStringLiteral("Neon"),   QStringLiteral("Dawn"),    QStringLiteral("Rain"),
        QStringLiteral("Desert"), QStringLiteral("Glacier"), QStringLiteral("Garden")};
    QList<World> worlds;
    const QDateTime start(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < 1000; ++i) {
        World world;
        world.id = QStringLiteral("W%1").arg(i);
        world.name = words[i % words.size()] + u' ' + words[(i / 7) % words.size()] + u' '
                     + QString::number(i);
        world.wish = i % 10 == 0
                         ? QStringLiteral("a quiet sea at night with boats %1").arg(i)
                         : QStringLiteral("a busy place full of lights and people %1").arg(i);
        world.recipe = fullBenchRecipe(i);
        world.recipeID = World::computeRecipeID(world.recipe);
        world.createdAt = start.addSecs(i);
        world.lastUsedAt = start.addSecs(i * 37 % 1000);
        worlds.append(world);
    }
    return worlds;
}

// One identifier of a full recipe (art and dock parts), as the engine computes it several times
// per shown world. Target: under 0.5 ms.
void BM_ComputeRecipeID(benchmark::State &state)
{
    const brivel::ThemeRecipe recipe = fullBenchRecipe(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(World::computeRecipeID(recipe));
}
BENCHMARK(BM_ComputeRecipeID)->Unit(benchmark::kMicrosecond);

// Resolving a wish's words over 1 000 saved worlds. Target: under 5 ms.
void BM_ResolveOverThousandWorlds(benchmark::State &state)
{
    const QList<World> worlds = benchWorlds();
    for (auto _ : state)
        benchmark::DoNotOptimize(brivel::WorldResolver::resolve(QStringLiteral("sea"), worlds));
}
BENCHMARK(BM_ResolveOverThousandWorlds)->Unit(benchmark::kMillisecond);

// Searching My Worlds over 1 000 saved worlds. Target: under 5 ms.
void BM_MyWorldsSearchOverThousandWorlds(benchmark::State &state)
{
    QTemporaryDir folder;
    const brivel::SystemClock clock;
    brivel::WorldLibrary library(
        brivel::WorldLibraryStore(folder.path() + QStringLiteral("/worlds")),
        brivel::ArtCache(folder.path() + QStringLiteral("/art")), std::nullopt, &clock);
    for (const World &world : benchWorlds())
        library.saveWorld(world);
    for (auto _ : state)
        benchmark::DoNotOptimize(library.myWorlds(QStringLiteral("sea")));
}
BENCHMARK(BM_MyWorldsSearchOverThousandWorlds)->Unit(benchmark::kMillisecond);

} // namespace
