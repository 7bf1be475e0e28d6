// SPDX-License-Identifier: MIT
#include "look/history/ThemeHistoryStore.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A full history: 200 worlds, each with a wish, painted art and an art direction, which is the
// heaviest entry a user can have.
brivel::ThemeHistory fullHistory()
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1767323045, Qt::UTC);
    brivel::ThemeHistory history = brivel::ThemeHistory::starting(
        brivel::ThemeRecipe::defaultRecipe(), start);
    for (int i = 1; i < brivel::ThemeHistory::maximumEntries; ++i) {
        brivel::ThemeRecipe recipe = brivel::ThemeRecipe::defaultRecipe();
        recipe.name = QStringLiteral("World %1").arg(i);
        brivel::ThemeArt art;
        art.subject =
            QStringLiteral("a lighthouse on a cliff above a stormy sea, number %1").arg(i);
        art.setting = QStringLiteral("rocky coast with tide pools and gulls");
        art.timeOfDay = QStringLiteral("golden hour");
        art.weather = QStringLiteral("light drizzle");
        art.medium = QStringLiteral("gouache illustration");
        art.style = QStringLiteral("warm palette, soft rim light, visible brush texture");
        art.iconStyle = QStringLiteral("small painted keepsakes of the coast");
        art.motifs = QStringList{QStringLiteral("gull"), QStringLiteral("rope"),
                                 QStringLiteral("buoy")};
        recipe.art = art;
        history.push(recipe, QStringLiteral("a lighthouse in the rain, please"), start.addSecs(i));
        history.currentEntry().artID = QStringLiteral("%1").arg(i, 64, 16, QLatin1Char('0'));
    }
    return history;
}

void BM_SaveTwoHundredEntryHistory(benchmark::State &state)
{
    QTemporaryDir folder;
    const brivel::ThemeHistoryStore store(folder.filePath(QStringLiteral("themes/history.json")));
    const brivel::ThemeHistory history = fullHistory();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.save(history));
}
BENCHMARK(BM_SaveTwoHundredEntryHistory)->Unit(benchmark::kMillisecond);

void BM_LoadTwoHundredEntryHistory(benchmark::State &state)
{
    QTemporaryDir folder;
    const brivel::ThemeHistoryStore store(folder.filePath(QStringLiteral("themes/history.json")));
    const brivel::ThemeHistory history = fullHistory();
    store.save(history);
    for (auto _ : state) {
        brivel::ThemeHistory loaded = store.load(brivel::ThemeRecipe::defaultRecipe());
        if (loaded.entries.size() != history.entries.size())
            state.SkipWithError("the history did not load");
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadTwoHundredEntryHistory)->Unit(benchmark::kMillisecond);

} // namespace
