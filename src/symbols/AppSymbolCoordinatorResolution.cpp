// SPDX-License-Identifier: MIT
// Sharper objects: stored objects painted with a weaker preset are painted again with the batch
// preset, once per world and run.
#include "symbols/AppSymbolCoordinator.h"

#include "userfiles/ImagesHaveSamePixels.h"
#include "foundation/FormatUSD.h"
#include "foundation/Logging.h"

#include <QtConcurrent>

#include <QCoroFuture>

namespace brivel {

bool AppSymbolCoordinator::needsSharperObject(const QString &key,
                                              const AppSymbolStore::Entry &entry,
                                              const AppSymbolSet &symbols,
                                              const DockObjectQuality &target)
{
    if (!symbols.appImages.contains(key))
        return false;
    const std::optional<DockObjectQuality> named =
        entry.paintedWith ? DockObjectQuality::named(*entry.paintedWith) : std::nullopt;
    const DockObjectQuality preset = named ? *named : DockObjectQuality::defaultPreset();
    return preset.baseIndex() < target.baseIndex();
}

QStringList AppSymbolCoordinator::sharperCandidates(const AppSymbolSet &symbols,
                                                    const AppSymbolStore::Plan &plan,
                                                    const DockObjectQuality &target)
{
    QStringList keys;
    for (auto it = plan.apps.cbegin(); it != plan.apps.cend(); ++it) {
        if (needsSharperObject(it.key(), it.value(), symbols, target))
            keys.append(it.key());
    }
    keys.sort();
    return keys;
}

void AppSymbolCoordinator::requestSharperObjects(const AppSymbolWorld &world)
{
    if (!m_painter || !m_symbols)
        return;
    const std::optional<AppSymbolStore::Plan> plan = m_store.loadPlan(world.recipeID);
    if (!plan)
        return;
    const DockObjectQuality target = batchPreset();
    const QStringList keys = sharperCandidates(*m_symbols, *plan, target);
    if (keys.isEmpty() || m_resolutionRepaints.contains(world.recipeID))
        return;
    m_resolutionRepaints.insert(world.recipeID);

    SharperJob job;
    job.world = world;
    job.keys = keys;
    job.motifs = plan->motifs;
    for (const QString &key : keys) {
        const AppSymbolStore::Entry entry = plan->apps.value(key);
        job.entries.append(entry);
        job.designs.append(AppSymbolDesign{
            entry.object, entry.description,
            entry.light ? entry.light : DockLight::detect(entry.object, entry.description)});
    }
    qCInfo(lcThemeEngine, "Repainting %lld objects in \u201C%s\u201D at %s",
           static_cast<long long>(keys.size()), qUtf8Printable(world.name),
           qUtf8Printable(target.name));
    TaskHandle<void>::start([self = QPointer(this), painter = m_painter->withQuality(target),
                             job](CancelToken) { return sharperTask(self, painter, job); });
}

QCoro::Task<> AppSymbolCoordinator::sharperTask(QPointer<AppSymbolCoordinator> self,
                                                std::shared_ptr<AppSymbolPainting> painter,
                                                SharperJob job)
{
    if (!self)
        co_return;
    // The stored pictures the pass starts from, whole (the shown ones are held smaller): what it
    // writes replaces only these, never an object put in meanwhile.
    QFuture<QMap<QString, QImage>> reading = QtConcurrent::run([store = self->m_store, job] {
        QMap<QString, QImage> shown;
        for (qsizetype i = 0; i < job.keys.size(); ++i)
            shown.insert(job.keys.at(i), store.loadAppImage(job.world.recipeID, job.entries.at(i)));
        return shown;
    });
    job.shown = co_await reading;
    if (!self)
        co_return;
    QCoro::Task<AppSymbolPaintResult> painting = paintDesignsOnce(painter, job.designs, job.world,
                                                                  job.motifs);
    const AppSymbolPaintResult result = co_await std::move(painting);
    if (!self)
        co_return;

    const AppSymbolStore store = self->m_store;
    const QString id = job.world.recipeID;
    const QString presetName = painter->quality().name;
    QFuture<std::pair<PlanWrite, QMap<QString, QImage>>> saving = QtConcurrent::run([store, id, job,
                                                                                     result,
                                                                                     presetName] {
        QMap<QString, QImage> applied;
        const PlanWrite written = writePlanCapturing(
            store, id,
            [&](const std::optional<AppSymbolStore::Plan> &stored)
                -> std::optional<AppSymbolStore::Plan> {
                applied.clear();
                if (!stored)
                    return std::nullopt;
                AppSymbolStore::Plan plan = *stored;
                const std::shared_ptr<const AppSymbolSet> now = store.loadSet(id);
                for (qsizetype i = 0; i < job.keys.size(); ++i) {
                    const QString &key = job.keys.at(i);
                    const QImage painted = result.symbols.value(int(i));
                    const auto fresh = plan.apps.find(key);
                    if (painted.isNull() || fresh == plan.apps.end() || !now)
                        continue;
                    // Repainted or replaced by the user while this pass painted: the newer
                    // object stays, or its entry would describe one picture and show another.
                    const AppSymbolStore::Entry &before = job.entries.at(i);
                    if (fresh->object != before.object || fresh->description != before.description
                        || fresh->file != before.file
                        || !imagesHaveSamePixels(now->appSymbols.value(key), job.shown.value(key)))
                        continue;
                    fresh->paintedWith = presetName;
                    applied.insert(key, painted);
                }
                plan.costUSD += result.costUSD;
                store.saveAppImages(plan, AppSymbolSet(id, applied, {}), result.sheets);
                return plan;
            });
        return std::pair(written, applied);
    });
    const auto [written, applied] = co_await saving;
    if (!written.plan) {
        // An unreadable plan drops the paintings without a word; a failed write is logged.
        if (!written.failure.isEmpty())
            qCCritical(lcThemeEngine, "Could not cache app symbols: %s",
                       qUtf8Printable(written.failure));
        co_return;
    }
    if (!self)
        co_return;
    self->mergeSymbols(
        std::make_shared<const AppSymbolSet>(id, applied, QMap<AppSymbolCategory, QImage>()));
    qCInfo(lcThemeEngine, "Sharper objects for \u201C%s\u201D: %lld of %lld, %s",
           qUtf8Printable(job.world.name), static_cast<long long>(applied.size()),
           static_cast<long long>(job.keys.size()), qUtf8Printable(formatUSD(result.costUSD)));
}

} // namespace brivel
