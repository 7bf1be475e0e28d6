// SPDX-License-Identifier: MIT
// The coordinator's repaint of one object on request.
#include "symbols/AppSymbolCoordinator.h"

#include "ai/AnthropicError.h"
#include "ai/ImageGenerating.h"
#include "foundation/BundleInfo.h"
#include "foundation/Error.h"
#include "foundation/FormatUSD.h"
#include "foundation/Logging.h"
#include "foundation/Sleeper.h"
#include "art/pipeline/PaintingProgressShowing.h"
#include "symbols/AppSymbolActivity.h"
#include "symbols/AppSymbolDirecting.h"

#include <QtConcurrent>

#include <QCoroFuture>

#include <algorithm>
#include <limits>

namespace brivel {

namespace {

using RepaintPlan = AppSymbolStore::Plan;

const QString kRepaintProgressText = QStringLiteral("Repainting this icon\u2026");
const QString kRepaintTimedOutLine = QStringLiteral(
    "Brivel didn\u2019t hear back in time. Kept the current painting; try again shortly.");
const QString kRepaintFailedLine = QStringLiteral(
    "The new painting didn\u2019t come out right. Kept the current one.");
const QString kRepaintBusyLine = QStringLiteral(
    "The painter is busy right now. Kept the current painting; try again shortly.");

bool isRepaintRateLimit(SymbolFailureReason reason)
{
    return reason == SymbolFailureReason::RateLimited
           || reason == SymbolFailureReason::QuotaExhausted;
}

// The user's line for a failed director: never the service's own text.
QString repaintLineForDirectorError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AnthropicError &anthropic) {
        if (anthropic.code() == AnthropicError::Code::RateLimited)
            return kRepaintBusyLine;
    } catch (const ImageGenerationError &image) {
        if (image.code() == ImageGenerationError::Code::RateLimited
            || image.code() == ImageGenerationError::Code::QuotaExhausted)
            return kRepaintBusyLine;
    } catch (const AppSymbolDirectionError &direction) {
        const QList<SymbolFailureReason> &reasons = direction.reasons();
        if (std::any_of(reasons.cbegin(), reasons.cend(), isRepaintRateLimit))
            return kRepaintBusyLine;
    } catch (...) {
    }
    return kRepaintFailedLine;
}

QString repaintLineForPainting(const AppSymbolPaintResult &result)
{
    if (result.failure
        && (result.failure->code() == ImageGenerationError::Code::RateLimited
            || result.failure->code() == ImageGenerationError::Code::QuotaExhausted))
        return kRepaintBusyLine;
    if (isRepaintRateLimit(result.reasons.value(0, SymbolFailureReason::Empty)))
        return kRepaintBusyLine;
    return kRepaintFailedLine;
}

} // namespace

QString AppSymbolCoordinator::repaintSourceText(RepaintSource source)
{
    switch (source) {
    case RepaintSource::DockMenu:
        return QStringLiteral("the Dock's Repaint Icon");
    case RepaintSource::DesktopMenu:
        return QStringLiteral("the desktop's Repaint Icon");
    case RepaintSource::Customize:
        return QStringLiteral("Customize \u203A Repaint This Object");
    case RepaintSource::Library:
        return QStringLiteral("the Library's Repaint\u2026");
    }
    return {};
}

const ConfirmationRequest &AppSymbolCoordinator::repaintConfirmation()
{
    static const ConfirmationRequest request{
        QStringLiteral("Repaint this icon?"),
        QStringLiteral("Brivel will paint a new symbol for this app in this world, for about ")
            + formatUSD(repaintCostUSD) + QLatin1Char('.'),
        QStringLiteral("Repaint"), QStringLiteral("Cancel")};
    return request;
}

QCoro::Task<AppSymbolCoordinator::RepaintOutcome>
AppSymbolCoordinator::repaintSymbol(PaintedApp app, QString source, double approvedUSD)
{
    return repaintTask(QPointer(this), std::move(app), std::move(source), approvedUSD);
}

QCoro::Task<AppSymbolCoordinator::RepaintOutcome>
AppSymbolCoordinator::repaintTask(QPointer<AppSymbolCoordinator> self, PaintedApp app,
                                  QString source, double approvedUSD)
{
    if (!self || !self->m_world || !self->m_director || !self->m_painter
        || self->m_repainting.contains(app.key))
        co_return RepaintOutcome::NotStarted;
    const AppSymbolWorld world = *self->m_world;
    if (approvedUSD < repaintCostUSD && self->m_prompter) {
        if (!self->m_prompter->confirm(repaintConfirmation(), false).confirmed)
            co_return RepaintOutcome::NotStarted;
        // The question is modal: the world may have gone, or the same repaint started, meanwhile.
        if (!self || !self->m_world || self->m_world->recipeID != world.recipeID
            || self->m_repainting.contains(app.key))
            co_return RepaintOutcome::NotStarted;
    }
    qCInfo(lcThemeEngine, "Repaint of %s started from %s", qUtf8Printable(keyForLog(app.key)),
           qUtf8Printable(source));
    self->m_repainting.insert(app.key);
    self->m_activity->startPainting(QStringList{app.key});
    if (self->m_repaintProgress)
        self->m_repaintProgress->show(kRepaintProgressText, true);

    // The job runs to its end even after the time-out; only its result is then dropped.
    const TaskHandle<PaintedReplacement> job = TaskHandle<PaintedReplacement>::start(
        [director = self->m_director, painter = self->m_painter, store = self->m_store, app,
         world](CancelToken) { return paintReplacement(director, painter, store, app, world); });
    const std::shared_ptr<Sleeper> ownSleeper = self->m_ownSleeper; // outlives this wait
    QCoro::Task<bool> racing = job.finishesWithin(self->m_repaintTimeout, *self->m_sleeper);
    const bool inTime = co_await std::move(racing);
    if (!self)
        co_return RepaintOutcome::NotStarted;
    if (!inTime)
        co_return self->keepCurrentPainting(app.key, kRepaintTimedOutLine);
    QCoro::Task<PaintedReplacement> reading = job.result();
    PaintedReplacement replacement = co_await std::move(reading);
    if (!self)
        co_return RepaintOutcome::NotStarted;
    if (replacement.image.isNull())
        co_return self->keepCurrentPainting(app.key, replacement.failureLine);

    if (!self->m_world || self->m_world->recipeID != world.recipeID) {
        // Painted for a world no longer shown: stored nowhere, and nothing to report but that.
        if (PaintingProgressShowing *pill = self->m_repaintProgress) {
            pill->hideTask.cancel();
            pill->hide();
        }
        self->m_repainting.remove(app.key);
        self->m_activity->stopPainting(QStringList{app.key});
        co_return RepaintOutcome::kept(kRepaintFailedLine);
    }

    if (const LibraryKeeping keep = self->m_keepInLibrary) {
        // The library takes in the painting about to be replaced.
        QCoro::Task<> keeping = keep();
        co_await std::move(keeping);
        if (!self)
            co_return RepaintOutcome::NotStarted;
    }
    QCoro::Task<> applying = applyReplacement(self, app.key, replacement, world);
    co_await std::move(applying);
    if (!self)
        co_return RepaintOutcome::NotStarted;

    const AppSymbolStore store = self->m_store;
    QFuture<void> clearing = QtConcurrent::run([store, id = world.recipeID, key = app.key] {
        try {
            store.updatePlan(id, [&key](std::optional<RepaintPlan> &plan) {
                if (!plan)
                    return false;
                if (plan->unpaintable)
                    plan->unpaintable->removeAll(key);
                if (plan->pendingRepaint)
                    plan->pendingRepaint->remove(key);
                return true;
            });
        } catch (const std::exception &) {
            // The marks only steer later automatic passes; the new painting stands either way.
        }
    });
    co_await clearing;
    if (!self)
        co_return RepaintOutcome::NotStarted;
    if (const auto marks = self->m_failed.find(world.recipeID); marks != self->m_failed.end())
        marks->remove(app.key);
    if (PaintingProgressShowing *pill = self->m_repaintProgress) {
        pill->hideTask.cancel();
        pill->hide();
    }
    if (const LibraryKeeping keep = self->m_keepInLibrary) {
        // And then the new painting, without waiting for it.
        TaskHandle<void>::start([keep](CancelToken) { return keep(); });
    }
    qCInfo(lcThemeEngine, "Repainted the symbol for %s in \u201C%s\u201D",
           qUtf8Printable(keyForLog(app.key)), qUtf8Printable(world.name));
    self->m_repainting.remove(app.key);
    self->m_activity->stopPainting(QStringList{app.key});
    co_return RepaintOutcome::Repainted;
}

AppSymbolCoordinator::RepaintOutcome AppSymbolCoordinator::keepCurrentPainting(const QString &key,
                                                                               const QString &line)
{
    qCWarning(lcThemeEngine, "Repaint of %s kept the current painting: %s",
              qUtf8Printable(keyForLog(key)), qUtf8Printable(line));
    if (PaintingProgressShowing *pill = m_repaintProgress) {
        pill->hideTask.cancel();
        pill->show(line, false);
        pill->hideTask = TaskHandle<void>::start(
            [pill](CancelToken token) { return pill->hideLater(token); });
    }
    m_repainting.remove(key);
    m_activity->stopPainting(QStringList{key});
    return RepaintOutcome::kept(line);
}

QCoro::Task<AppSymbolCoordinator::PaintedReplacement>
AppSymbolCoordinator::paintReplacement(std::shared_ptr<AppSymbolDirecting> director,
                                       std::shared_ptr<AppSymbolPainting> painter,
                                       AppSymbolStore store, PaintedApp app, AppSymbolWorld world)
{
    PaintedReplacement replacement;
    replacement.failureLine = kRepaintFailedLine;
    QFuture<std::optional<RepaintPlan>> reading = QtConcurrent::run(
        [store, id = world.recipeID] { return store.loadPlan(id); });
    const std::optional<RepaintPlan> stored = co_await reading;
    RepaintPlan plan = stored ? *stored : RepaintPlan::fresh(world);
    const QStringList motifs = !plan.motifs.isEmpty() ? plan.motifs
                                                      : world.art.motifs.value_or(QStringList());

    std::optional<AppSymbolDirection> direction;
    std::exception_ptr directionError;
    try {
        QCoro::Task<AppSymbolDirection> directing = director->direct(
            world, motifs, QStringList{app.function}, plan.objectNames());
        direction = co_await std::move(directing);
    } catch (...) {
        directionError = std::current_exception();
    }
    if (!direction) {
        replacement.failureLine = repaintLineForDirectorError(directionError);
        co_return replacement;
    }
    if (direction->designs.isEmpty())
        co_return replacement;

    const AppSymbolDesign design = direction->designs.first();
    QCoro::Task<AppSymbolPaintResult> painting = paintDesigns(painter, {design}, world, motifs,
                                                              batchPreset());
    const AppSymbolPaintResult result = co_await std::move(painting);
    const QImage image = result.symbols.value(0);
    if (image.isNull()) {
        replacement.failureLine = repaintLineForPainting(result);
        co_return replacement;
    }
    plan.apps.insert(app.key, AppSymbolStore::Entry{design.object, design.description, app.function,
                                                    AppSymbolStore::imageFileName(app.key),
                                                    std::nullopt, design.light});
    replacement.costUSD = direction->costUSD + result.costUSD;
    plan.costUSD += replacement.costUSD;
    replacement.image = image;
    replacement.plan = std::move(plan);
    replacement.failureLine.clear();
    co_return replacement;
}

QCoro::Task<> AppSymbolCoordinator::applyReplacement(QPointer<AppSymbolCoordinator> self,
                                                     QString key, PaintedReplacement replacement,
                                                     AppSymbolWorld world)
{
    if (!self)
        co_return;
    RepaintPlan plan = replacement.plan;
    stampPaintedWith(QStringList{key}, batchPreset(), plan);
    // The stored plan takes this entry and this repaint's own cost on top of what it holds now,
    // so money other jobs recorded meanwhile is kept; the plan's old never-repaint marks are not
    // carried back in (they are cleared for this key next).
    plan.unpaintable.reset();
    QFuture<std::shared_ptr<const AppSymbolSet>> building = QtConcurrent::run(
        [id = world.recipeID, key,
         image = replacement.image]() -> std::shared_ptr<const AppSymbolSet> {
            return std::make_shared<const AppSymbolSet>(id, QMap<QString, QImage>{{key, image}},
                                                        QMap<AppSymbolCategory, QImage>());
        });
    const std::shared_ptr<const AppSymbolSet> set = co_await building;
    if (!self)
        co_return;
    QCoro::Task<std::optional<RepaintPlan>> caching = self->cacheAppSymbols(plan, set, {},
                                                                            replacement.costUSD);
    co_await std::move(caching);
    if (!self)
        co_return;
    self->m_paintedThisSession.insert(world.recipeID + QLatin1Char('|') + key);

    // The new object replaces the shown one at once; the Dock does not wait for a reload.
    auto published = self->m_symbols ? std::make_shared<AppSymbolSet>(*self->m_symbols)
                                     : std::make_shared<AppSymbolSet>();
    if (!self->m_symbols)
        published->recipeID = world.recipeID;
    published->appSymbols.insert(key, set->appSymbols.value(key));
    published->appImages.insert(key, set->appImages.value(key));
    self->m_symbols = AppSymbolSet::held(std::move(published), self->m_heldSide);
    Q_EMIT self->symbolsChanged(self->m_symbols);
}

void AppSymbolCoordinator::refreshOwnAppSymbol(const AppSymbolWorld &world)
{
    if (!m_showsOwnApp || !m_showsOwnApp())
        return;
    // Once per world and run, whatever comes of it: a failing repaint would otherwise be paid
    // for again at every switch to this world.
    if (m_ownAppRefreshes.contains(world.recipeID))
        return;
    const PaintedApp own = PaintedApp::fromBundlePath(appBundlePath());
    const std::optional<AppSymbolStore::Plan> plan = m_store.loadPlan(world.recipeID);
    if (!plan)
        return;
    const auto entry = plan->apps.constFind(own.key);
    if (entry == plan->apps.cend() || entry->function == own.function)
        return;
    m_ownAppRefreshes.insert(world.recipeID);
    TaskHandle<RepaintOutcome>::start([self = QPointer(this), own](CancelToken) {
        return repaintTask(self, own, repaintSourceText(RepaintSource::DockMenu),
                           std::numeric_limits<double>::infinity());
    });
}

} // namespace brivel
