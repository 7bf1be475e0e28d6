// SPDX-License-Identifier: MIT
#include "foundation/CanonicalJson.h"
#include "foundation/Graphemes.h"

#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

// About the size and shape of a theme recipe: ~2 KB of canonical JSON, ~100 keys over a few
// levels, strings, numbers of every form, booleans and arrays, some non-ASCII text.
QJsonObject recipeSizedObject()
{
    QJsonObject recipe;
    recipe.insert(QStringLiteral("version"), 2);
    recipe.insert(QStringLiteral("name"), QStringLiteral("Caf\u00e9 at dusk \U0001F305"));
    recipe.insert(QStringLiteral("prompt"),
                  QStringLiteral("A warm painted street with lanterns, wet cobbles and a cat"));
    for (int section = 0; section < 8; ++section) {
        QJsonObject part;
        for (int field = 0; field < 10; ++field) {
            const QString key = QStringLiteral("field%1_%2").arg(field).arg(section);
            switch (field % 4) {
            case 0:
                part.insert(key, QStringLiteral("#%1a2b3c").arg(field * 11));
                break;
            case 1:
                part.insert(key, 0.125 * field + section);
                break;
            case 2:
                part.insert(key, field * 100 + section);
                break;
            default:
                part.insert(key, field % 2 == 0);
                break;
            }
        }
        part.insert(QStringLiteral("stops"), QJsonArray{0.0, 0.35, 0.7, 1.0});
        recipe.insert(QStringLiteral("section%1").arg(section), part);
    }
    recipe.insert(QStringLiteral("fonts"),
                  QJsonArray{QStringLiteral("Avenir Next"), QStringLiteral("Georgia")});
    return recipe;
}

void BM_CanonicalJsonSha256OfRecipe(benchmark::State &state)
{
    const QJsonObject recipe = recipeSizedObject();
    const qsizetype bytes = brivel::canonicalJson(recipe).size();
    for (auto _ : state)
        benchmark::DoNotOptimize(brivel::sha256Hex(brivel::canonicalJson(recipe)));
    state.counters["canonical_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_CanonicalJsonSha256OfRecipe);

void BM_GraphemeCountMixed200(benchmark::State &state)
{
    // 20 repeats of 10 user-perceived characters: ASCII, a combining mark, a CJK character, a
    // ZWJ family, a flag and a skin-tone modifier.
    const QString unit = QStringLiteral("ab e\u0301\u65e5\U0001F468\u200D\U0001F469\u200D\U0001F467"
                                        "\U0001F1EB\U0001F1F7\U0001F44D\U0001F3FD!?");
    const QString text = unit.repeated(20);
    const qsizetype count = brivel::graphemeCount(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(brivel::graphemeCount(text));
    state.counters["graphemes"] = static_cast<double>(count);
}
BENCHMARK(BM_GraphemeCountMixed200);

} // namespace
