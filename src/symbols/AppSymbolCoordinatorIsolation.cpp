// SPDX-License-Identifier: MIT
// The clean-up of stored worlds by plan versions, the check of the world about to be shown, and the
// repaint of the objects those set aside.
#include "symbols/AppSymbolCoordinator.h"

#include "foundation/FormatUSD.h"
#include "foundation/Logging.h"
#include "symbols/AppSymbolActivity.h"

#include <QtConcurrent>

#include <QCoroFuture>

namespace brivel {

namespace {

using IsolationPlan = AppSymbolStore::Plan;
using IsolationEntries = QMap<QString, AppSymbolStore::Entry>;

} // namespace

std::pair<std::shared_ptr<const AppSymbolSet>, int>
AppSymbolCoordinator::reisolate(const AppSymbolSet &set, const SymbolIsolator &isolator)
{
    QMap<QString, QImage> apps;
    for (auto it = set.appSymbols.cbegin(); it != set.appSymbols.cend(); ++it) {
        const QImage cut = isolator.removeBackdrop(it.value()).image;
        if (!cut.isNull())
            apps.insert(it.key(), cut);
    }
    QMap<AppSymbolCategory, QImage> categories;
    for (auto it = set.categorySymbols.cbegin(); it != set.categorySymbols.cend(); ++it) {
        const QImage cut = isolator.removeBackdrop(it.value()).image;
        if (!cut.isNull())
            categories.insert(it.key(), cut);
    }
    const int dropped = int(set.categorySymbols.size() - categories.size());
    return {
        std::make_shared<const AppSymbolSet>(set.recipeID, std::move(apps), std::move(categories)),
        dropped};
}

std::optional<AppSymbolCoordinator::CleanResult>
AppSymbolCoordinator::isolateStoredObjects(const AppSymbolStore &store,
                                           const SymbolIsolator &isolator, const QString &recipeID)
{
    std::optional<CleanResult> result;
    // Held from the read to the write: a batch or a library use that lands meanwhile would
    // otherwise be overwritten by this plan.
    writePlanCapturing(
        store, recipeID,
        [&](const std::optional<IsolationPlan> &stored) -> std::optional<IsolationPlan> {
            result.reset();
            if (!stored || stored->isolationVersion == AppSymbolStore::currentIsolationVersion)
                return std::nullopt;
            IsolationPlan plan = *stored;
            std::shared_ptr<const AppSymbolSet> loaded = store.loadSet(recipeID);
            if (!loaded)
                loaded = std::make_shared<const AppSymbolSet>(recipeID, QMap<QString, QImage>(),
                                                              QMap<AppSymbolCategory, QImage>());
            const auto [kept, droppedCategories] = reisolate(*loaded, isolator);

            QStringList failed;
            for (auto it = loaded->appSymbols.cbegin(); it != loaded->appSymbols.cend(); ++it) {
                if (!kept->appSymbols.contains(it.key()))
                    failed.append(it.key());
            }
            IsolationEntries pending = plan.pendingRepaint.value_or(IsolationEntries());
            for (const QString &key : std::as_const(failed)) {
                if (const auto entry = plan.apps.constFind(key); entry != plan.apps.cend())
                    pending.insert(key, *entry);
                else
                    pending.remove(key);
                plan.apps.remove(key);
            }
            plan.pendingRepaint = pending.isEmpty() ? std::nullopt
                                                    : std::optional<IsolationEntries>(pending);
            plan.hasCategories = !kept->categorySymbols.isEmpty();
            plan.isolationVersion = AppSymbolStore::currentIsolationVersion;

            store.saveAppImages(plan, AppSymbolSet(recipeID, kept->appSymbols, {}), {});
            if (!kept->categorySymbols.isEmpty())
                store.saveCategoryImages(AppSymbolSet(recipeID, {}, kept->categorySymbols),
                                         std::nullopt);
            // A dropped category's file would be read again by every later load, since nothing
            // checks "hasCategories" per image: it is renamed, its bytes kept.
            QList<AppSymbolCategory> dropped;
            for (auto it = loaded->categorySymbols.cbegin(); it != loaded->categorySymbols.cend();
                 ++it) {
                if (!kept->categorySymbols.contains(it.key()))
                    dropped.append(it.key());
            }
            store.setAsideCategoryImages(recipeID, dropped);

            result = CleanResult{plan.worldName, int(kept->appSymbols.size()), int(failed.size()),
                                 droppedCategories};
            return plan;
        });
    return result;
}

QList<AppSymbolCoordinator::CleanResult>
AppSymbolCoordinator::cleanStoredWorlds(const AppSymbolStore &store, const SymbolIsolator &isolator,
                                        const QString &skipped)
{
    QStringList worlds = store.storedWorldIDs();
    worlds.removeAll(skipped);
    // Each pass over every world before the next: the order the passes were introduced in.
    for (const QString &id : std::as_const(worlds))
        store.forgetUnpaintable(id);
    for (const QString &id : std::as_const(worlds))
        solidifyStoredObjects(store, id);
    for (const QString &id : std::as_const(worlds))
        store.dropDuplicateObjects(id);
    for (const QString &id : std::as_const(worlds))
        recoverWeakObjects(store, isolator, id);
    QList<CleanResult> results;
    for (const QString &id : std::as_const(worlds)) {
        if (const std::optional<CleanResult> result = isolateStoredObjects(store, isolator, id))
            results.append(*result);
    }
    return results;
}

AppSymbolCoordinator::ShownWorldClean
AppSymbolCoordinator::cleanShownWorld(const AppSymbolStore &store, const SymbolIsolator &isolator,
                                      const QString &recipeID)
{
    ShownWorldClean clean;
    clean.forgotten = store.forgetUnpaintable(recipeID);
    store.dropDuplicateObjects(recipeID);
    const int solidified = solidifyStoredObjects(store, recipeID);
    const Recovery recovery = recoverWeakObjects(store, isolator, recipeID);
    clean.result = isolateStoredObjects(store, isolator, recipeID);
    // Objects the solidity or recovery pass rewrote change the shown set as well: an empty
    // result makes the caller reload it.
    if (!clean.result && solidified + recovery.restored >= 1)
        clean.result = CleanResult();
    return clean;
}

void AppSymbolCoordinator::startCacheCleanup()
{
    const QString skipped = m_world ? m_world->recipeID : QString();
    const TaskHandle<void> before = m_isolationTask;
    m_isolationTask = TaskHandle<void>::start(
        [self = QPointer(this), store = m_store, isolator = m_isolator, skipped,
         before](CancelToken) { return cleanupTask(self, store, isolator, skipped, before); });
}

QCoro::Task<> AppSymbolCoordinator::cleanupTask(QPointer<AppSymbolCoordinator> self,
                                                AppSymbolStore store, SymbolIsolator isolator,
                                                QString skipped, TaskHandle<void> before)
{
    if (before.isValid()) {
        try {
            co_await before.result();
        } catch (const std::exception &) {
            // The earlier job reports its own failures; this one only waits for it.
        }
    }
    QFuture<QList<CleanResult>> cleaning = QtConcurrent::run(
        [store, isolator, skipped] { return cleanStoredWorlds(store, isolator, skipped); });
    const QList<CleanResult> results = co_await cleaning;
    if (!self)
        co_return;
    for (const CleanResult &result : results) {
        qCInfo(lcThemeEngine,
               "Cleaned cached app symbols for \u201C%s\u201D: %d kept, %d to repaint when shown, "
               "%d category symbols dropped",
               qUtf8Printable(result.worldName), result.kept, result.toRepaint,
               result.droppedCategories);
    }
    self->startRecut();
}

QCoro::Task<std::shared_ptr<const AppSymbolSet>>
AppSymbolCoordinator::checkShownWorld(std::shared_ptr<const AppSymbolSet> set, AppSymbolWorld world)
{
    return checkShownWorldTask(QPointer(this), std::move(set), std::move(world));
}

QCoro::Task<std::shared_ptr<const AppSymbolSet>>
AppSymbolCoordinator::checkShownWorldTask(QPointer<AppSymbolCoordinator> self,
                                          std::shared_ptr<const AppSymbolSet> set,
                                          AppSymbolWorld world)
{
    if (!self)
        co_return set;
    if (const TaskHandle<void> running = self->m_isolationTask; running.isValid()) {
        try {
            co_await running.result();
        } catch (const std::exception &) {
            // Whatever it was, it has ended; the check goes on.
        }
        if (!self)
            co_return set;
    }
    const AppSymbolStore store = self->m_store;
    const QString id = world.recipeID;
    QFuture<ShownWorldClean> cleaning = QtConcurrent::run(
        [store, isolator = self->m_isolator, id] { return cleanShownWorld(store, isolator, id); });
    const ShownWorldClean clean = co_await cleaning;
    if (clean.forgotten > 0) {
        qCInfo(lcThemeEngine,
               "Forgot %d never-repaint marks in \u201C%s\u201D (recorded before failures had "
               "reasons)",
               clean.forgotten, qUtf8Printable(world.name));
    }
    if (clean.result) {
        qCInfo(lcThemeEngine,
               "Cleaned cached app symbols for \u201C%s\u201D: %d kept, %d to repaint, %d category "
               "symbols dropped",
               qUtf8Printable(world.name), clean.result->kept, clean.result->toRepaint,
               clean.result->droppedCategories);
    }

    QFuture<std::optional<IsolationPlan>> reading = QtConcurrent::run(
        [store, id] { return store.loadPlan(id); });
    const std::optional<IsolationPlan> plan = co_await reading;
    if (!plan || !self)
        co_return set;
    if (plan->unpaintable) {
        QSet<QString> &marks = self->m_failed[id];
        for (const QString &key : *plan->unpaintable)
            marks.insert(key);
    }
    std::shared_ptr<const AppSymbolSet> shown = set;
    if (clean.result) {
        QFuture<std::shared_ptr<const AppSymbolSet>> loading = QtConcurrent::run(
            [store, id, side = self->m_heldSide] { return store.loadSet(id, side); });
        shown = co_await loading;
        if (!self)
            co_return shown;
    }
    if (plan->pendingRepaint && !plan->pendingRepaint->isEmpty()) {
        const IsolationEntries pending = *plan->pendingRepaint;
        const QStringList keys = pending.keys();
        self->m_regenerating.unite(QSet<QString>(keys.cbegin(), keys.cend()));
        self->m_activity->startPainting(keys);
        self->m_isolationTask = TaskHandle<void>::start([self, pending, world](CancelToken) {
            return repaintPendingTask(self, pending, world);
        });
        // A repaint that ended at once (no painter) has already let go of its keys.
        if (self->m_isolationTask.isFinished())
            self->m_isolationTask = {};
    }
    co_return shown;
}

QCoro::Task<> AppSymbolCoordinator::repaintPending(QMap<QString, AppSymbolStore::Entry> pending,
                                                   AppSymbolWorld world)
{
    return repaintPendingTask(QPointer(this), std::move(pending), std::move(world));
}

void AppSymbolCoordinator::finishPendingRepaint(const QStringList &keys)
{
    for (const QString &key : keys)
        m_regenerating.remove(key);
    m_activity->stopPainting(keys);
    m_isolationTask = {};
}

QCoro::Task<> AppSymbolCoordinator::repaintPendingTask(QPointer<AppSymbolCoordinator> self,
                                                       QMap<QString, AppSymbolStore::Entry> pending,
                                                       AppSymbolWorld world)
{
    // QMap keys are already in ascending text order: the order the designs are painted in.
    const QStringList keys = pending.keys();
    if (!self)
        co_return;
    const std::shared_ptr<AppSymbolPainting> painter = self->m_painter;
    if (!painter) {
        self->finishPendingRepaint(keys);
        co_return;
    }
    QList<AppSymbolDesign> designs;
    for (const AppSymbolStore::Entry &entry : std::as_const(pending)) {
        designs.append(AppSymbolDesign{
            entry.object, entry.description,
            entry.light ? entry.light : DockLight::detect(entry.object, entry.description)});
    }
    const AppSymbolStore store = self->m_store;
    const QString id = world.recipeID;
    QFuture<std::optional<IsolationPlan>> reading = QtConcurrent::run(
        [store, id] { return store.loadPlan(id); });
    const std::optional<IsolationPlan> read = co_await reading;
    if (!self)
        co_return;
    if (!read) {
        self->finishPendingRepaint(keys);
        co_return;
    }
    QCoro::Task<AppSymbolPaintResult> painting = paintDesigns(painter, designs, world, read->motifs,
                                                              isolationRepaintQuality());
    const AppSymbolPaintResult result = co_await std::move(painting);

    QMap<QString, QImage> repainted;
    QStringList missing;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QImage image = result.symbols.value(int(i));
        if (image.isNull())
            missing.append(keys.at(i));
        else
            repainted.insert(keys.at(i), image);
    }
    // Applied to the plan as stored at the save, so changes others wrote while this painted stay.
    const auto applyRepaint = [&pending, &repainted, &missing, &result](IsolationPlan plan) {
        for (auto it = repainted.cbegin(); it != repainted.cend(); ++it)
            plan.apps.insert(it.key(), pending.value(it.key()));
        stampPaintedWith(repainted, isolationRepaintQuality(), plan);
        plan.pendingRepaint.reset();
        plan.failureVersion = AppSymbolStore::currentFailureVersion;
        if (!missing.isEmpty()) {
            QStringList marks = plan.unpaintable.value_or(QStringList()) + missing;
            marks.sort();
            marks.removeDuplicates();
            plan.unpaintable = marks;
        }
        plan.costUSD += result.costUSD;
        return plan;
    };
    if (self && !missing.isEmpty()) {
        QSet<QString> &marks = self->m_failed[id];
        for (const QString &key : std::as_const(missing))
            marks.insert(key);
    }

    const auto set = std::make_shared<const AppSymbolSet>(id, repainted,
                                                          QMap<AppSymbolCategory, QImage>());
    QFuture<PlanWrite> saving = QtConcurrent::run(
        [store, id, set, read, applyRepaint, sheets = result.sheets] {
            return writePlanCapturing(store, id, [&](const std::optional<IsolationPlan> &stored) {
                const IsolationPlan written = applyRepaint(stored ? *stored : *read);
                store.saveAppImages(written, *set, sheets);
                return std::optional<IsolationPlan>(written);
            });
        });
    const PlanWrite saved = co_await saving;
    if (!saved.plan)
        qCWarning(lcThemeEngine, "Could not cache repainted app symbols: %s",
                  qUtf8Printable(saved.failure));
    const double worldCostUSD = saved.plan ? saved.plan->costUSD : applyRepaint(*read).costUSD;
    qCInfo(lcThemeEngine,
           "Repainted %lld of %lld app symbols for \u201C%s\u201D: %s; world total %s",
           static_cast<long long>(repainted.size()), static_cast<long long>(keys.size()),
           qUtf8Printable(world.name), qUtf8Printable(formatUSD(result.costUSD)),
           qUtf8Printable(formatUSD(worldCostUSD)));
    if (!self)
        co_return;
    self->mergeSymbols(set);
    self->finishPendingRepaint(keys);
}

} // namespace brivel
