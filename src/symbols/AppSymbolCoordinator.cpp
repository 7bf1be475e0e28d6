// SPDX-License-Identifier: MIT
#include "symbols/AppSymbolCoordinator.h"

#include "foundation/Clock.h"
#include "foundation/Error.h"
#include "foundation/FormatUSD.h"
#include "foundation/Logging.h"
#include "foundation/Sleeper.h"
#include "symbols/AppSymbolActivity.h"
#include "symbols/AppSymbolDirecting.h"

#include <QtConcurrent>

#include <QCoroFuture>

#include <algorithm>

namespace brivel {

namespace {

using Plan = AppSymbolStore::Plan;

// The stored plan with what one painting job adds. The job read its plan when it began, and
// other writers (a library object, a repaint, the clean-up) may have changed the stored one
// since: only the job's own keys, cost and marks go in, so their changes survive.
Plan planWithPaintedBatch(Plan stored, const Plan &batch, const QStringList &paintedKeys,
                          double addedCostUSD)
{
    for (const QString &key : paintedKeys) {
        if (const auto entry = batch.apps.constFind(key); entry != batch.apps.cend())
            stored.apps.insert(key, *entry);
    }
    stored.costUSD += addedCostUSD;
    if (batch.unpaintable) {
        QStringList marks = stored.unpaintable.value_or(QStringList()) + *batch.unpaintable;
        marks.sort();
        marks.removeDuplicates();
        stored.unpaintable = marks;
    }
    stored.failureVersion = AppSymbolStore::currentFailureVersion;
    stored.isolationVersion = AppSymbolStore::currentIsolationVersion;
    if (stored.motifs.isEmpty())
        stored.motifs = batch.motifs;
    stored.worldName = batch.worldName;
    return stored;
}

QStringList keysOfApps(const QList<PaintedApp> &apps)
{
    QStringList keys;
    keys.reserve(apps.size());
    for (const PaintedApp &app : apps)
        keys.append(app.key);
    return keys;
}

template<typename Key>
void takeStoredPictures(QMap<Key, QImage> &bitmaps, QMap<Key, PaintedImage> &images,
                        const QMap<Key, QImage> &storedBitmaps,
                        const QMap<Key, PaintedImage> &storedImages)
{
    for (auto it = bitmaps.begin(); it != bitmaps.end(); ++it) {
        const auto bitmap = storedBitmaps.constFind(it.key());
        const auto image = storedImages.constFind(it.key());
        if (bitmap == storedBitmaps.cend() || image == storedImages.cend())
            continue;
        it.value() = *bitmap;
        images.insert(it.key(), *image);
    }
}

// The objects of `shown`, each with its stored picture whole in place of the held one; an object
// the store lacks (a fallback never saved, a failed write) keeps the picture it shows.
std::shared_ptr<const AppSymbolSet> withStoredPictures(const AppSymbolSet &shown,
                                                       const AppSymbolStore &store)
{
    auto whole = std::make_shared<AppSymbolSet>(shown);
    if (const std::shared_ptr<const AppSymbolSet> stored = store.loadSet(shown.recipeID)) {
        takeStoredPictures(whole->appSymbols, whole->appImages, stored->appSymbols,
                           stored->appImages);
        takeStoredPictures(whole->categorySymbols, whole->categoryImages, stored->categorySymbols,
                           stored->categoryImages);
    }
    return whole;
}

} // namespace

AppSymbolCoordinator::AppSymbolCoordinator(AppSymbolStore store, const Clock &clock,
                                           Sleeper &sleeper, QObject *parent)
    : WorldSymbolPainting(parent)
    , m_store(std::move(store))
    , m_clock(&clock)
    , m_sleeper(&sleeper)
    , m_activity(std::make_shared<AppSymbolActivity>(&sleeper))
{
}

AppSymbolCoordinator::AppSymbolCoordinator(QObject *parent)
    : WorldSymbolPainting(parent)
    , m_ownClock(std::make_unique<SystemClock>())
    , m_ownSleeper(std::make_shared<TimerSleeper>())
    , m_store(AppSymbolStore::defaultRoot(), std::make_shared<SerialWrites>())
    , m_clock(m_ownClock.get())
    , m_sleeper(m_ownSleeper.get())
    , m_activity(std::make_shared<AppSymbolActivity>(m_ownSleeper.get()))
{
}

AppSymbolCoordinator::~AppSymbolCoordinator()
{
    // Wakes the worker's and the retries' pauses; they find the coordinator gone and end.
    m_worker.cancel();
    for (const TaskHandle<void> &retry : std::as_const(m_retryTasks))
        retry.cancel();
}

DockObjectQuality AppSymbolCoordinator::batchPreset()
{
    // The second base preset: four objects of 768 pixels per sheet, medium quality.
    return DockObjectQuality::basePresets().at(1);
}

bool AppSymbolCoordinator::isPainting(const QString &key) const
{
    return m_activity->isPainting(key);
}

void AppSymbolCoordinator::snapshotOrRequest(const PaintedApp &app)
{
    if (!m_world || m_loading || !m_director || !m_painter)
        return;
    if (m_symbols && m_symbols->appImages.contains(app.key))
        return;
    if (m_pending.contains(app.key) || m_inFlight.contains(app.key)
        || m_regenerating.contains(app.key) || m_repainting.contains(app.key))
        return;
    if (m_failed.value(m_world->recipeID).contains(app.key))
        return;

    m_pending.insert(app.key, app);
    m_deadline = m_clock->now().addMSecs(debounce.count());
    if (!m_worker.isValid()) {
        m_worker = TaskHandle<void>::start(
            [self = QPointer(this)](CancelToken token) { return runWorker(self, token); });
        if (m_worker.isFinished())
            m_worker = {};
    }
    // Marked after the current main-thread work, so a Dock drawing all its tiles at once
    // changes the painting set once per tile without re-entering its own drawing.
    QMetaObject::invokeMethod(
        this,
        [this, key = app.key] {
            if (m_pending.contains(key) || m_inFlight.contains(key))
                m_activity->startPainting(QSet<QString>{key});
        },
        Qt::QueuedConnection);
}

QList<PaintedApp> AppSymbolCoordinator::takeBatch()
{
    QList<PaintedApp> batch;
    QSet<QString> arrived;
    for (const PaintedApp &app : std::as_const(m_pending)) {
        if (m_symbols && m_symbols->appImages.contains(app.key))
            arrived.insert(app.key);
        else
            batch.append(app);
    }
    m_pending.clear();
    // Their objects came another way (a merge) while they waited: without this their tiles would
    // keep the painting glow, and the ticker would run, until the next world switch.
    m_activity->stopPainting(arrived);
    return batch;
}

QCoro::Task<> AppSymbolCoordinator::runWorker(QPointer<AppSymbolCoordinator> self,
                                              CancelToken token)
{
    // Written without break or continue, and with every awaited task made on a line of its own:
    // g++ 12 mishandles both inside a coroutine's loop. The fields are read again on every round
    // because requests, world switches and merges run during each wait.
    bool running = true;
    while (running) {
        const qint64 wait = self && self->m_deadline
                                ? self->m_clock->now().msecsTo(*self->m_deadline)
                                : 0;
        if (!self || token.isCancelled()) {
            running = false;
        } else if (wait > 0) {
            QCoro::Task<> pause = self->m_sleeper->sleep(std::chrono::milliseconds(wait), token);
            try {
                co_await std::move(pause);
            } catch (const Error &) {
                // An interrupted pause counts as over; the next round looks again.
            }
        } else if (!self->m_world || self->m_pending.isEmpty()) {
            self->m_worker = {};
            running = false;
        } else {
            const QList<PaintedApp> batch = self->takeBatch();
            if (!batch.isEmpty()) {
                const QStringList keys = keysOfApps(batch);
                self->m_deadline.reset();
                self->m_inFlight = QSet<QString>(keys.cbegin(), keys.cend());
                QCoro::Task<> painting = paintBatch(self, batch, *self->m_world);
                try {
                    co_await std::move(painting);
                } catch (const std::exception &error) {
                    // The seams promise not to throw; should one, the batch still ends here, or
                    // its apps would stay in flight and no later request would start a worker.
                    qCWarning(lcThemeEngine, "App symbol batch failed: %s", error.what());
                }
                if (self) {
                    self->m_inFlight.clear();
                    self->m_activity->stopPainting(keys);
                }
            }
        }
    }
}

QCoro::Task<> AppSymbolCoordinator::paintBatch(QPointer<AppSymbolCoordinator> self,
                                               QList<PaintedApp> apps, AppSymbolWorld world)
{
    if (!self || !self->m_director || !self->m_painter)
        co_return;
    const std::shared_ptr<AppSymbolDirecting> director = self->m_director;
    const std::shared_ptr<AppSymbolPainting> painter = self->m_painter;
    if (const TaskHandle<void> isolation = self->m_isolationTask; isolation.isValid()) {
        try {
            co_await isolation.result();
        } catch (const std::exception &) {
            // The clean-up reports its own failures; the batch only waits for it to end.
        }
        if (!self)
            co_return;
    }

    const AppSymbolStore store = self->m_store;
    QFuture<std::optional<Plan>> reading = QtConcurrent::run(
        [store, id = world.recipeID] { return store.loadPlan(id); });
    const std::optional<Plan> stored = co_await reading;
    if (!self)
        co_return;
    Plan plan = stored ? *stored : Plan::fresh(world);
    const QStringList motifs = !plan.motifs.isEmpty() ? plan.motifs
                                                      : world.art.motifs.value_or(QStringList());

    QStringList functions;
    for (const PaintedApp &app : std::as_const(apps))
        functions.append(app.function);
    std::optional<AppSymbolDirection> direction;
    std::exception_ptr directionError;
    try {
        QCoro::Task<AppSymbolDirection> directing = director->direct(world, motifs, functions,
                                                                     plan.objectNames());
        direction = co_await std::move(directing);
    } catch (...) {
        directionError = std::current_exception();
    }
    if (!self)
        co_return;
    if (!direction) {
        QCoro::Task<> failing = self->directionFailed(directionError, apps, world, plan, motifs);
        co_await std::move(failing);
        co_return;
    }

    plan.motifs = direction->motifs.isEmpty() ? motifs : direction->motifs;
    plan.worldName = world.name;
    plan.isolationVersion = AppSymbolStore::currentIsolationVersion;

    QList<int> positions; // of each design in the list to paint, in the batch
    QList<AppSymbolDesign> designs;
    for (auto it = direction->designs.cbegin(); it != direction->designs.cend(); ++it) {
        if (it.key() >= 0 && it.key() < apps.size()) {
            positions.append(it.key());
            designs.append(it.value());
        }
    }
    QCoro::Task<AppSymbolPaintResult> painting = paintDesigns(painter, designs, world, plan.motifs,
                                                              batchPreset());
    const AppSymbolPaintResult result = co_await std::move(painting);
    if (!self)
        co_return;

    QMap<QString, QImage> images;
    for (qsizetype i = 0; i < designs.size(); ++i) {
        const QImage image = result.symbols.value(int(i));
        if (!image.isNull()) {
            const PaintedApp &app = apps.at(positions.at(i));
            const AppSymbolDesign &design = designs.at(i);
            plan.apps.insert(app.key,
                             AppSymbolStore::Entry{design.object, design.description, app.function,
                                                   AppSymbolStore::imageFileName(app.key),
                                                   std::nullopt, design.light});
            images.insert(app.key, image);
        }
    }
    stampPaintedWith(images, batchPreset(), plan);
    const double batchCostUSD = direction->costUSD + result.costUSD;
    plan.costUSD += batchCostUSD;

    QList<PaintedApp> unpainted;
    for (const PaintedApp &app : std::as_const(apps)) {
        if (!images.contains(app.key))
            unpainted.append(app);
    }
    self->markFailed(unpainted, world.recipeID);

    QStringList rejectedKeys;
    for (const int r : result.rejected) {
        if (r >= 0 && r < designs.size())
            rejectedKeys.append(apps.at(positions.at(r)).key);
    }
    if (!rejectedKeys.isEmpty()) {
        QStringList marks = plan.unpaintable.value_or(QStringList()) + rejectedKeys;
        marks.sort();
        marks.removeDuplicates();
        plan.unpaintable = marks;
    }
    plan.failureVersion = AppSymbolStore::currentFailureVersion;
    self->logUnpaintedApps(unpainted, direction->reasons, result, positions, apps);

    const bool rateLimited = std::any_of(
        result.unpainted.cbegin(), result.unpainted.cend(), [&result](int u) {
            return result.reasons.value(u, SymbolFailureReason::Empty)
                   == SymbolFailureReason::RateLimited;
        });
    if (rateLimited) {
        QList<PaintedApp> limited;
        for (const int u : result.unpainted) {
            if (u >= 0 && u < designs.size())
                limited.append(apps.at(positions.at(u)));
        }
        self->scheduleRateLimitRetry(limited, world);
    }

    // Measuring the objects is pixel work: done in the pool, not on the main thread.
    QFuture<std::shared_ptr<const AppSymbolSet>> building = QtConcurrent::run(
        [id = world.recipeID, images]() -> std::shared_ptr<const AppSymbolSet> {
            return std::make_shared<const AppSymbolSet>(id, images,
                                                        QMap<AppSymbolCategory, QImage>());
        });
    const std::shared_ptr<const AppSymbolSet> set = co_await building;
    if (!self)
        co_return;
    const int heldSide = self->m_heldSide;
    QCoro::Task<std::optional<Plan>> caching = self->cacheAppSymbols(plan, set, result.sheets,
                                                                     batchCostUSD);
    const std::optional<Plan> written = co_await std::move(caching);
    // The world total is what the stored plan now says, with what others added meanwhile.
    const double worldCostUSD = written ? written->costUSD : plan.costUSD;

    qCInfo(lcThemeEngine,
           "App symbols for \u201C%s\u201D: %lld of %lld apps on %lld sheets (%lld cell issues), "
           "this batch %s (art direction %s, painting %s); world total %s",
           qUtf8Printable(world.name), static_cast<long long>(images.size()),
           static_cast<long long>(apps.size()), static_cast<long long>(result.sheets.size()),
           static_cast<long long>(result.cellIssues), qUtf8Printable(formatUSD(batchCostUSD)),
           qUtf8Printable(formatUSD(direction->costUSD)), qUtf8Printable(formatUSD(result.costUSD)),
           qUtf8Printable(formatUSD(worldCostUSD)));
    // The shown set keeps smaller pictures than the stored ones; they are made in the pool.
    QFuture<std::shared_ptr<const AppSymbolSet>> holding = QtConcurrent::run(
        [set, heldSide] { return AppSymbolSet::held(set, heldSide); });
    const std::shared_ptr<const AppSymbolSet> shown = co_await holding;
    if (!self)
        co_return;
    self->mergeSymbols(shown);
    self->m_activity->stopPainting(images);
    if (images.size() < apps.size()) {
        QCoro::Task<> fallback = self->paintCategoryFallback(world, plan, plan.motifs);
        co_await std::move(fallback);
    }
}

QCoro::Task<AppSymbolPaintResult>
AppSymbolCoordinator::paintDesignsOnce(std::shared_ptr<AppSymbolPainting> painter,
                                       QList<AppSymbolDesign> designs, AppSymbolWorld world,
                                       QStringList motifs)
{
    QCoro::Task<AppSymbolPaintResult> painting = painter->paint(designs, world, motifs);
    AppSymbolPaintResult result = co_await std::move(painting);
    QCoro::Task<> retrying = painter->retryQuotaRefusals(result, designs, world, motifs);
    co_await std::move(retrying);
    QCoro::Task<> enlarging = painter->enlargeForShowcase(result, designs, world, motifs);
    co_await std::move(enlarging);
    co_return result;
}

QCoro::Task<AppSymbolPaintResult>
AppSymbolCoordinator::paintDesigns(std::shared_ptr<AppSymbolPainting> painter,
                                   QList<AppSymbolDesign> designs, AppSymbolWorld world,
                                   QStringList motifs, DockObjectQuality quality)
{
    const std::shared_ptr<AppSymbolPainting> preset = painter->withQuality(quality);
    QCoro::Task<AppSymbolPaintResult> firstPass = paintDesignsOnce(preset, designs, world, motifs);
    AppSymbolPaintResult first = co_await std::move(firstPass);

    // Positions outside the list are the painter's mistake; they are neither repeated nor kept.
    QList<int> retry;
    for (const int r : std::as_const(first.rejected)) {
        if (r >= 0 && r < designs.size())
            retry.append(r);
    }
    if (retry.isEmpty())
        co_return first;

    QList<AppSymbolDesign> again;
    for (const int q : std::as_const(retry))
        again.append(designs.at(q));
    QCoro::Task<AppSymbolPaintResult> secondPass = paintDesignsOnce(preset, again, world, motifs);
    const AppSymbolPaintResult second = co_await std::move(secondPass);

    for (auto it = second.symbols.cbegin(); it != second.symbols.cend(); ++it) {
        if (it.key() >= 0 && it.key() < retry.size())
            first.symbols.insert(retry.at(it.key()), it.value());
    }
    first.costUSD += second.costUSD;
    first.sheets += second.sheets;
    QList<int> stillRejected;
    for (qsizetype j = 0; j < retry.size(); ++j) {
        const int q = retry.at(j);
        if (!first.symbols.contains(q)) {
            if (const auto reason = second.reasons.constFind(int(j));
                reason != second.reasons.cend())
                first.reasons.insert(q, *reason);
            if (second.unpainted.contains(int(j)))
                first.unpainted.append(q);
            else
                stillRejected.append(q);
        }
    }
    first.rejected = stillRejected;
    co_return first;
}

void AppSymbolCoordinator::mergeSymbols(const std::shared_ptr<const AppSymbolSet> &set)
{
    if (!set || !m_world || m_world->recipeID != set->recipeID)
        return;
    if (set->appSymbols.isEmpty() && set->categorySymbols.isEmpty())
        return;
    for (auto it = set->appSymbols.cbegin(); it != set->appSymbols.cend(); ++it)
        m_paintedThisSession.insert(set->recipeID + QLatin1Char('|') + it.key());

    // The shown set's measured images are copied, not measured again; a key already shown keeps
    // its object.
    auto merged = m_symbols ? std::make_shared<AppSymbolSet>(*m_symbols)
                            : std::make_shared<AppSymbolSet>();
    if (!m_symbols)
        merged->recipeID = set->recipeID;
    for (auto it = set->appSymbols.cbegin(); it != set->appSymbols.cend(); ++it) {
        if (merged->appSymbols.contains(it.key()))
            continue;
        merged->appSymbols.insert(it.key(), it.value());
        if (const auto image = set->appImages.constFind(it.key()); image != set->appImages.cend())
            merged->appImages.insert(it.key(), *image);
    }
    for (auto it = set->categorySymbols.cbegin(); it != set->categorySymbols.cend(); ++it) {
        if (merged->categorySymbols.contains(it.key()))
            continue;
        merged->categorySymbols.insert(it.key(), it.value());
        if (const auto image = set->categoryImages.constFind(it.key());
            image != set->categoryImages.cend())
            merged->categoryImages.insert(it.key(), *image);
    }
    m_symbols = AppSymbolSet::held(std::move(merged), m_heldSide);
    Q_EMIT symbolsChanged(m_symbols);
}

QCoro::Task<std::optional<AppSymbolStore::Plan>>
AppSymbolCoordinator::cacheAppSymbols(AppSymbolStore::Plan plan,
                                      std::shared_ptr<const AppSymbolSet> set,
                                      QList<QByteArray> sheets, double addedCostUSD)
{
    const AppSymbolStore store = m_store;
    QFuture<PlanWrite> saving = QtConcurrent::run([store, plan, set, sheets, addedCostUSD] {
        return writePlanCapturing(store, set->recipeID, [&](const std::optional<Plan> &stored) {
            // A plan that is missing or unreadable is replaced by the job's whole plan.
            Plan written = stored ? planWithPaintedBatch(*stored, plan, set->appSymbols.keys(),
                                                         addedCostUSD)
                                  : plan;
            // The images go first, so that no written plan names an image not yet there.
            store.saveAppImages(written, *set, sheets);
            return std::optional<Plan>(std::move(written));
        });
    });
    PlanWrite saved = co_await saving;
    if (!saved.plan)
        qCCritical(lcThemeEngine, "Could not cache app symbols: %s", qUtf8Printable(saved.failure));
    co_return std::move(saved.plan);
}

AppSymbolCoordinator::PlanWrite AppSymbolCoordinator::writePlanCapturing(
    const AppSymbolStore &store, const QString &recipeID,
    const std::function<std::optional<Plan>(const std::optional<Plan> &)> &change)
{
    PlanWrite result;
    try {
        std::optional<Plan> written;
        store.updatePlan(recipeID, [&](std::optional<Plan> &plan) {
            written = change(plan);
            if (!written)
                return false;
            plan = written;
            return true;
        });
        result.plan = std::move(written);
    } catch (const Error &error) {
        result.failure = error.userMessage();
    } catch (const std::exception &error) {
        result.failure = QString::fromUtf8(error.what());
    }
    return result;
}

void AppSymbolCoordinator::publish(std::shared_ptr<const AppSymbolSet> set)
{
    m_symbols = AppSymbolSet::held(std::move(set), m_heldSide);
    Q_EMIT symbolsChanged(m_symbols);
}

void AppSymbolCoordinator::setHeldSide(int side)
{
    if (side == m_heldSide)
        return;
    m_heldSide = side;
    rehold();
}

void AppSymbolCoordinator::rehold()
{
    // A world being switched to has no set yet: its load ends by holding it again itself.
    if (m_reholding || !m_symbols)
        return;
    m_reholding = true;
    TaskHandle<void>::start([self = QPointer(this)](CancelToken) { return reholdTask(self); });
}

QCoro::Task<> AppSymbolCoordinator::reholdTask(QPointer<AppSymbolCoordinator> self)
{
    while (self && self->m_symbols) {
        const std::shared_ptr<const AppSymbolSet> shown = self->m_symbols;
        const int side = self->m_heldSide;
        QFuture<std::shared_ptr<const AppSymbolSet>> making = QtConcurrent::run(
            [store = self->m_store, shown, side] {
                return AppSymbolSet::held(withStoredPictures(*shown, store), side);
            });
        std::shared_ptr<const AppSymbolSet> made = co_await making;
        if (!self)
            co_return;
        // A set published meanwhile keeps the pictures held before (a held picture is never
        // enlarged), so it is made again too.
        if (self->m_symbols == shown && self->m_heldSide == side) {
            self->m_reholding = false;
            self->m_symbols = std::move(made);
            Q_EMIT self->symbolsChanged(self->m_symbols);
            co_return;
        }
    }
    if (self)
        self->m_reholding = false;
}

void AppSymbolCoordinator::markFailed(const QList<PaintedApp> &apps, const QString &recipeID)
{
    if (apps.isEmpty())
        return;
    QSet<QString> &marks = m_failed[recipeID];
    for (const PaintedApp &app : apps) {
        marks.insert(app.key);
        m_failedApps.insert(app.key, app);
    }
}

void AppSymbolCoordinator::stampPaintedWith(const QStringList &keys,
                                            const DockObjectQuality &quality,
                                            AppSymbolStore::Plan &plan)
{
    for (const QString &key : keys) {
        if (const auto entry = plan.apps.find(key); entry != plan.apps.end())
            entry->paintedWith = quality.name;
    }
}

QCoro::Task<std::shared_ptr<const AppSymbolSet>>
AppSymbolCoordinator::switchWorld(std::optional<AppSymbolWorld> world)
{
    return switchWorldTask(QPointer(this), std::move(world));
}

QCoro::Task<> AppSymbolCoordinator::paintObjects(AppSymbolWorld world, QList<PaintedApp> apps)
{
    return paintObjectsTask(QPointer(this), std::move(world), std::move(apps));
}

QCoro::Task<> AppSymbolCoordinator::paintObjectsTask(QPointer<AppSymbolCoordinator> self,
                                                     AppSymbolWorld world, QList<PaintedApp> apps)
{
    if (!self)
        co_return;
    QCoro::Task<std::shared_ptr<const AppSymbolSet>> switching = self->switchWorld(
        std::move(world));
    co_await std::move(switching);
    if (!self)
        co_return;
    for (const PaintedApp &app : apps)
        self->snapshotOrRequest(app);
    try {
        if (const TaskHandle<void> isolation = self->isolationTask(); isolation.isValid())
            co_await isolation.result();
        // The worker may hand over to a new one while it is awaited; a finished handle that
        // was not cleared yet counts as done.
        while (self && self->worker().isValid() && !self->worker().isFinished())
            co_await self->worker().result();
    } catch (const std::exception &) {
        // The painting reports its own failures; the caller only waits for it to settle.
    }
}

QCoro::Task<std::shared_ptr<const AppSymbolSet>>
AppSymbolCoordinator::switchWorldTask(QPointer<AppSymbolCoordinator> self,
                                      std::optional<AppSymbolWorld> world)
{
    if (!self)
        co_return std::shared_ptr<const AppSymbolSet>();
    // The same world under another name, art or palette is a stale hand-over of the shown one.
    const bool sameID = world && self->m_world && world->recipeID == self->m_world->recipeID;
    // Returned as a copy: QCoro moves from a member named in a co_return.
    if (sameID && *world != *self->m_world)
        co_return std::shared_ptr<const AppSymbolSet>(self->m_symbols);

    self->m_world = world;
    self->m_symbols.reset();
    self->m_pending.clear();
    self->m_deadline.reset();
    const QSet<QString> painting = self->m_activity->painting();
    self->m_activity->stopPainting(painting);
    if (!world)
        co_return std::shared_ptr<const AppSymbolSet>();

    self->m_loading = true;
    const AppSymbolStore store = self->m_store;
    const int side = self->m_heldSide;
    QFuture<std::shared_ptr<const AppSymbolSet>> loading = QtConcurrent::run(
        [store, id = world->recipeID, side] { return store.loadSet(id, side); });
    const std::shared_ptr<const AppSymbolSet> loaded = co_await loading;
    // A later switch took over meanwhile; its own load resets `loading`.
    if (!self || !self->m_world || self->m_world->recipeID != world->recipeID)
        co_return self ? self->m_symbols : nullptr;
    QCoro::Task<std::shared_ptr<const AppSymbolSet>> checking = self->checkShownWorld(loaded,
                                                                                      *world);
    const std::shared_ptr<const AppSymbolSet> checked = co_await std::move(checking);
    if (!self || !self->m_world || self->m_world->recipeID != world->recipeID)
        co_return self ? self->m_symbols : nullptr;

    self->m_symbols = AppSymbolSet::held(checked, self->m_heldSide);
    self->refreshOwnAppSymbol(*world);
    self->requestSharperObjects(*world);
    self->m_loading = false;
    // The screens changed during the load: what was read for the side before is made again.
    if (side != self->m_heldSide)
        self->rehold();
    co_return std::shared_ptr<const AppSymbolSet>(self->m_symbols);
}

} // namespace brivel
