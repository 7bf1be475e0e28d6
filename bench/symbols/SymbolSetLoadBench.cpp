// SPDX-License-Identifier: MIT
#include "foundation/PictureMemory.h"
#include "symbols/AppSymbolStore.h"

#include "TestPictures.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace brivel;

// A world as the painter leaves it: 24 objects of 768 × 768 pixels, each an antialiased body
// with a soft shadow on transparency, stored with their plan. Loaded again and again as world
// switches do, with the app's allocator settings.
void BM_SymbolSetLoad24(benchmark::State &state)
{
    keepFreedPictureMemoryForReuse();
    QTemporaryDir root;
    const AppSymbolStore store(root.path(), std::make_shared<SerialWrites>());
    const QString world(64, QLatin1Char('a'));
    AppSymbolStore::Plan plan;
    QMap<QString, QImage> objects;
    for (int i = 0; i < 24; ++i) {
        const QString key = QStringLiteral("org.example.App%1").arg(i);
        QImage picture = test::canvas(768, 768);
        test::paintRect(picture, QRect(190, 650, 390, 45), QColor(0, 0, 0, 110));
        test::paintDisc(picture, QPointF(384, 360), 250 + i * 2, QColor(200, 120 + i * 4, 40));
        objects.insert(key, picture);
        plan.apps.insert(key, AppSymbolStore::Entry{QStringLiteral("lamp"),
                                                    QStringLiteral("a lamp"), QStringLiteral("app"),
                                                    AppSymbolStore::imageFileName(key),
                                                    std::nullopt, std::nullopt});
    }
    store.saveAppSymbols(plan, AppSymbolSet(world, objects, {}), {});
    for (auto _ : state)
        benchmark::DoNotOptimize(store.loadSet(world));
}
BENCHMARK(BM_SymbolSetLoad24)->Unit(benchmark::kMillisecond);

} // namespace
