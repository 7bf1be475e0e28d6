// SPDX-License-Identifier: MIT
// The coordinator's failures, fallbacks and retries.
#include "symbols/AppSymbolCoordinator.h"

#include "foundation/Error.h"
#include "foundation/FormatUSD.h"
#include "foundation/Logging.h"
#include "foundation/Sleeper.h"
#include "symbols/AppSymbolDirecting.h"
#include "symbols/CategoryGlyph.h"
#include "symbols/FailureReasonSummary.h"

#include <QtConcurrent>

#include <QCoroFuture>

#include <algorithm>

namespace brivel {

namespace {

bool isIsolationFailure(SymbolFailureReason reason)
{
    switch (reason) {
    case SymbolFailureReason::Backdrop:
    case SymbolFailureReason::TouchesEdge:
    case SymbolFailureReason::Boxed:
    case SymbolFailureReason::Empty:
        return true;
    default:
        return false;
    }
}

constexpr int kCategoryCount = int(allAppSymbolCategories().size());

} // namespace

QString AppSymbolCoordinator::keyForLog(const QString &key)
{
    return key.startsWith(QLatin1Char('/')) ? privateValue(key) : key;
}

namespace {

QString joinedKeysForLog(const QList<PaintedApp> &apps)
{
    QStringList keys;
    for (const PaintedApp &app : apps)
        keys.append(AppSymbolCoordinator::keyForLog(app.key));
    return keys.join(QStringLiteral(", "));
}

} // namespace

QCoro::Task<> AppSymbolCoordinator::directionFailed(std::exception_ptr error,
                                                    QList<PaintedApp> apps, AppSymbolWorld world,
                                                    AppSymbolStore::Plan plan, QStringList motifs)
{
    QList<SymbolFailureReason> reasons(apps.size(), SymbolFailureReason::DirectorUnavailable);
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const AppSymbolDirectionError &direction) {
            reasons = direction.reasons();
        } catch (...) {
            // Any other failure says nothing of its own about the apps.
        }
    }
    qCWarning(lcThemeEngine,
              "App symbol direction failed for %lld apps (%s): %s; using category symbols",
              static_cast<long long>(apps.size()), qUtf8Printable(failureReasonSummary(reasons)),
              qUtf8Printable(joinedKeysForLog(apps)));
    markFailed(apps, world.recipeID);
    return categoryFallbackTask(QPointer(this), std::move(world), std::move(plan),
                                std::move(motifs));
}

QCoro::Task<> AppSymbolCoordinator::paintCategoryFallback(AppSymbolWorld world,
                                                          AppSymbolStore::Plan plan,
                                                          QStringList motifs)
{
    return categoryFallbackTask(QPointer(this), std::move(world), std::move(plan),
                                std::move(motifs));
}

QCoro::Task<> AppSymbolCoordinator::categoryFallbackTask(QPointer<AppSymbolCoordinator> self,
                                                         AppSymbolWorld world,
                                                         AppSymbolStore::Plan plan,
                                                         QStringList motifs)
{
    if (!self || plan.hasCategories)
        co_return; // stored already: they load with the world's set
    // The attempt counts from here, whatever comes of it: one sheet (and its retry) per run.
    if (self->m_categoryAttempts.contains(world.recipeID))
        co_return;
    self->m_categoryAttempts.insert(world.recipeID);

    QCoro::Task<CategorySymbolPaintResult> painting = paintCategorySymbols(self->m_painter, world,
                                                                           motifs);
    CategorySymbolPaintResult result = co_await std::move(painting);
    if (!self)
        co_return;

    struct Drawn
    {
        QMap<AppSymbolCategory, QImage> symbols;
        int missing = 0;
        std::shared_ptr<const AppSymbolSet> set;
    };
    // Glyphs and the set's measurements are pixel work: done in the pool.
    QFuture<Drawn> drawing = QtConcurrent::run([symbols = result.symbols, world]() {
        Drawn drawn{symbols, 0, nullptr};
        for (const AppSymbolCategory category : allAppSymbolCategories()) {
            if (drawn.symbols.contains(category))
                continue;
            ++drawn.missing;
            if (QImage glyph = drawCategoryGlyph(category, world.palette); !glyph.isNull())
                drawn.symbols.insert(category, std::move(glyph));
        }
        drawn.set = std::make_shared<const AppSymbolSet>(world.recipeID, QMap<QString, QImage>(),
                                                         drawn.symbols);
        return drawn;
    });
    const Drawn drawn = co_await drawing;
    if (!self)
        co_return;

    const bool serviceFailure = std::any_of(
        result.reasons.cbegin(), result.reasons.cend(),
        [](SymbolFailureReason reason) { return !isIsolationFailure(reason); });
    if (drawn.missing > 0) {
        qCWarning(lcThemeEngine,
                  "Category symbols for \u201C%s\u201D: %d painted, %d drawn as glyphs (%s)",
                  qUtf8Printable(world.name), kCategoryCount - drawn.missing, drawn.missing,
                  qUtf8Printable(failureReasonSummary(result.reasons)));
    }
    if (serviceFailure) {
        // Shown for this run only: after a restart the world's first fallback paints again.
        self->mergeSymbols(drawn.set);
        co_return;
    }

    plan.hasCategories = true;
    plan.isolationVersion = AppSymbolStore::currentIsolationVersion;
    plan.costUSD += result.costUSD;
    if (plan.motifs.isEmpty())
        plan.motifs = motifs;

    const AppSymbolStore store = self->m_store;
    QFuture<PlanWrite> saving = QtConcurrent::run(
        [store, plan, set = drawn.set, sheet = result.sheet, added = result.costUSD, motifs] {
            return writePlanCapturing(
                store, set->recipeID, [&](const std::optional<AppSymbolStore::Plan> &stored) {
                    // Only the category fields change in what is stored now: entries that other
                    // jobs wrote since this plan was read stay.
                    AppSymbolStore::Plan written = plan;
                    if (stored) {
                        written = *stored;
                        written.hasCategories = true;
                        written.isolationVersion = AppSymbolStore::currentIsolationVersion;
                        written.costUSD += added;
                        if (written.motifs.isEmpty())
                            written.motifs = motifs;
                    }
                    store.saveCategoryImages(*set, sheet);
                    return std::optional<AppSymbolStore::Plan>(std::move(written));
                });
        });
    const PlanWrite saved = co_await saving;
    if (!saved.plan)
        qCWarning(lcThemeEngine, "Could not cache category symbols: %s",
                  qUtf8Printable(saved.failure));
    qCInfo(lcThemeEngine, "Category symbols for \u201C%s\u201D: %s; world total %s",
           qUtf8Printable(world.name), qUtf8Printable(formatUSD(result.costUSD)),
           qUtf8Printable(formatUSD(saved.plan ? saved.plan->costUSD : plan.costUSD)));
    if (self)
        self->mergeSymbols(drawn.set);
}

QCoro::Task<CategorySymbolPaintResult>
AppSymbolCoordinator::paintCategorySymbols(std::shared_ptr<AppSymbolPainting> painter,
                                           AppSymbolWorld world, QStringList motifs)
{
    if (!painter) {
        CategorySymbolPaintResult none;
        for (const AppSymbolCategory category : allAppSymbolCategories())
            none.reasons.insert(category, SymbolFailureReason::DirectorUnavailable);
        co_return none;
    }
    QCoro::Task<CategorySymbolPaintResult> firstSheet = painter->paintCategories(world, motifs,
                                                                                 false);
    CategorySymbolPaintResult first = co_await std::move(firstSheet);
    const bool backdrops = std::any_of(first.reasons.cbegin(), first.reasons.cend(),
                                       isIsolationFailure);
    if (!first.sheet || !backdrops)
        co_return first;

    // Once more, told that the sheet painted backgrounds; there is never a third.
    QCoro::Task<CategorySymbolPaintResult> secondSheet = painter->paintCategories(world, motifs,
                                                                                  true);
    const CategorySymbolPaintResult second = co_await std::move(secondSheet);
    for (auto it = second.symbols.cbegin(); it != second.symbols.cend(); ++it) {
        if (!first.symbols.contains(it.key())) {
            first.symbols.insert(it.key(), it.value());
            first.reasons.remove(it.key());
        }
    }
    for (auto it = second.reasons.cbegin(); it != second.reasons.cend(); ++it) {
        if (!first.symbols.contains(it.key()))
            first.reasons.insert(it.key(), it.value());
    }
    first.costUSD += second.costUSD;
    co_return first;
}

void AppSymbolCoordinator::logUnpaintedApps(const QList<PaintedApp> &unpainted,
                                            const QMap<int, SymbolFailureReason> &directionReasons,
                                            const AppSymbolPaintResult &result,
                                            const QList<int> &positions,
                                            const QList<PaintedApp> &apps)
{
    if (unpainted.isEmpty())
        return;
    QHash<QString, SymbolFailureReason> byKey;
    for (auto it = directionReasons.cbegin(); it != directionReasons.cend(); ++it) {
        if (it.key() >= 0 && it.key() < apps.size())
            byKey.insert(apps.at(it.key()).key, it.value());
    }
    for (auto it = result.reasons.cbegin(); it != result.reasons.cend(); ++it) {
        if (it.key() < 0 || it.key() >= positions.size())
            continue;
        const int position = positions.at(it.key());
        if (position >= 0 && position < apps.size())
            byKey.insert(apps.at(position).key, it.value());
    }
    QStringList listed;
    for (const PaintedApp &app : unpainted) {
        const auto reason = byKey.constFind(app.key);
        listed.append(keyForLog(app.key) + QLatin1Char('=')
                      + (reason != byKey.cend() ? rawValue(*reason) : QStringLiteral("unknown")));
    }
    qCWarning(lcThemeEngine, "%lld of %lld apps got no symbol (%s): %s",
              static_cast<long long>(unpainted.size()), static_cast<long long>(apps.size()),
              qUtf8Printable(failureReasonSummary(byKey)),
              qUtf8Printable(listed.join(QStringLiteral(", "))));
}

void AppSymbolCoordinator::scheduleRateLimitRetry(const QList<PaintedApp> &apps,
                                                  const AppSymbolWorld &world)
{
    if (apps.isEmpty() || m_rateLimitRetries.contains(world.recipeID))
        return;
    m_rateLimitRetries.insert(world.recipeID);
    if (const auto marks = m_failed.find(world.recipeID); marks != m_failed.end()) {
        for (const PaintedApp &app : apps)
            marks->remove(app.key);
    }
    qCInfo(lcThemeEngine, "Image API rate-limited %lld apps; trying them again in %s",
           static_cast<long long>(apps.size()),
           qUtf8Printable(QString::number(double(rateLimitPause.count()), 'f', 1)
                          + QStringLiteral(" seconds")));
    m_retryTasks.append(TaskHandle<void>::start(
        [self = QPointer(this), id = world.recipeID, apps](CancelToken token) {
            return rateLimitRetryTask(self, id, apps, token);
        }));
}

QCoro::Task<> AppSymbolCoordinator::rateLimitRetryTask(QPointer<AppSymbolCoordinator> self,
                                                       QString recipeID, QList<PaintedApp> apps,
                                                       CancelToken token)
{
    if (!self)
        co_return;
    QCoro::Task<> pause = self->m_sleeper->sleep(rateLimitPause, token);
    try {
        co_await std::move(pause);
    } catch (const Error &) {
        // A pause cut short still ends in the check below.
    }
    if (!self || !self->m_world || self->m_world->recipeID != recipeID)
        co_return;
    for (const PaintedApp &app : std::as_const(apps))
        self->snapshotOrRequest(app);
}

void AppSymbolCoordinator::retryAfterAccountChange()
{
    if (!m_world)
        return;
    const auto marks = m_failed.find(m_world->recipeID);
    if (marks == m_failed.end() || marks->isEmpty())
        return;
    const QSet<QString> keys = *marks;
    m_failed.erase(marks);
    QList<PaintedApp> apps;
    for (const QString &key : keys) {
        if (const auto app = m_failedApps.constFind(key); app != m_failedApps.cend())
            apps.append(*app);
    }
    qCInfo(lcThemeEngine, "Asking again for %lld apps' symbols now that the account can paint",
           static_cast<long long>(apps.size()));
    for (const PaintedApp &app : std::as_const(apps))
        snapshotOrRequest(app);
}

} // namespace brivel
