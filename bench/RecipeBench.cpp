// SPDX-License-Identifier: MIT
#include "recipe/RecipeSanitizer.h"
#include "recipe/ThemeRecipe.h"
#include "look/ThemeStyleMapper.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

using namespace brivel;

// The path every applied world takes: stored JSON → recipe → in-range recipe → desktop style.
// Target: well under 1 ms per recipe on one core.
static void BM_DecodeSanitiseMapDefaultRecipe(benchmark::State &state)
{
    const QByteArray json =
        QJsonDocument(ThemeRecipe::defaultRecipe().toJson()).toJson(QJsonDocument::Compact);
    const ThemeStyleMapper mapper{FontCatalog::installed()};
    const QSet<FontFamily> families = mapper.fonts.availableSet();
    for (auto _ : state) {
        const ThemeRecipe recipe = ThemeRecipe::fromJson(QJsonDocument::fromJson(json).object());
        const ThemeRecipe sane = RecipeSanitizer::sanitized(recipe, families);
        benchmark::DoNotOptimize(mapper.map(sane));
    }
}
BENCHMARK(BM_DecodeSanitiseMapDefaultRecipe)->Unit(benchmark::kMicrosecond);
