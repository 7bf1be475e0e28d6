// SPDX-License-Identifier: MIT
#include "library/ArtLibraryImporter.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void writeImportBenchFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

/// One pass over 2 000 sources the library has already seen: 400 worlds of five painted Dock
/// objects each, with their plans.
void BM_ImportPassOverUnchangedSources(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    for (int world = 0; world < 400; ++world) {
        const QString folder =
            base + QStringLiteral("/app-symbols/%1").arg(world, 64, 10, QLatin1Char('0'));
        QJsonObject apps;
        for (int app = 0; app < 5; ++app) {
            const QString file = QStringLiteral("app-%1.png").arg(app);
            apps.insert(QStringLiteral("com.example.app%1").arg(app),
                        QJsonObject{{QStringLiteral("file"), file},
                                    {QStringLiteral("object"), QStringLiteral("a brass lantern")},
                                    {QStringLiteral("description"),
                                     QStringLiteral("a brass lantern on a shelf")}});
            writeImportBenchFile(folder + QStringLiteral("/apps/") + file,
                                 QByteArray(4096, char(app)) + QByteArray::number(world));
        }
        writeImportBenchFile(folder + QStringLiteral("/plan.json"),
                             QJsonDocument(QJsonObject{{QStringLiteral("apps"), apps}}).toJson());
    }
    const brivel::ArtLibraryImporter importer(
        brivel::ArtLibraryStore(base + QStringLiteral("/library")),
        {base + QStringLiteral("/art"), base + QStringLiteral("/app-symbols"),
         base + QStringLiteral("/scenes"), base + QStringLiteral("/widget-frames"),
         base + QStringLiteral("/badges"), base + QStringLiteral("/worlds")});
    if (importer.run().items.size() != 2000)
        state.SkipWithError("the first pass did not keep every piece");
    for (auto _ : state)
        benchmark::DoNotOptimize(importer.run());
}
BENCHMARK(BM_ImportPassOverUnchangedSources)->Unit(benchmark::kMillisecond);

} // namespace
