// SPDX-License-Identifier: MIT
#include "living/LivingWorldsController.h"

#include "wallpaper/WallpaperImageCache.h"
#include "foundation/ConfirmationPrompting.h"
#include "foundation/Error.h"
#include "foundation/Logging.h"
#include "foundation/SetIfChanged.h"
#include "foundation/TaskHandle.h"
#include "foundation/Sleeper.h"
#include "living/LivingCredits.h"
#include "living/LivingNotifying.h"
#include "living/LivingWorldSettings.h"
#include "living/LivingWorldSource.h"
#include "recipe/World.h"

#include <QPointer>

#include <chrono>

namespace brivel {
namespace {

using namespace Qt::StringLiterals;

std::chrono::milliseconds livingPause(double seconds)
{
    return std::chrono::milliseconds(qRound64(seconds * 1000));
}

} // namespace

LivingWorldsController::LivingWorldsController(QObject *parent)
    : QObject(parent)
{
}

LivingWorldsController::~LivingWorldsController()
{
    m_revealTask.cancel();
}

void LivingWorldsController::setParts(Parts parts)
{
    m_parts = std::move(parts);
    reloadManifests();
}

void LivingWorldsController::setOffer(std::optional<LivingOffer> offer)
{
    setIfChanged(this, m_offer, std::move(offer), &LivingWorldsController::offerChanged);
}

bool LivingWorldsController::isMakingShownWorld() const
{
    if (!isMaking() || !m_parts.source)
        return false;
    const std::optional<World> shown = m_parts.source->shownWorld();
    return shown && shown->id == m_run->worldID;
}

std::optional<World> LivingWorldsController::shownPaintedWorld() const
{
    if (!m_parts.source || !m_parts.source->isShownPainted())
        return std::nullopt;
    std::optional<World> world = m_parts.source->shownWorld();
    if (!world || !world->artID || world->artID->isEmpty())
        return std::nullopt;
    return world;
}

std::variant<LivingQuote, LivingUnavailable> LivingWorldsController::quote() const
{
    using Reason = LivingUnavailable::Reason;
    if (isMaking())
        return LivingUnavailable{Reason::Busy};
    if (!m_parts.source || !m_parts.maker)
        return LivingUnavailable{Reason::NotAvailable};
    if (!m_parts.source->isShownPainted())
        return LivingUnavailable{Reason::NotPainted};
    const std::optional<World> world = shownPaintedWorld();
    if (!world)
        return LivingUnavailable{Reason::NotAvailable};
    const double spent = m_parts.credits ? m_parts.credits->spentThisMonthUSD() : 0;
    if (manifestForWorld(*world))
        return LivingQuote{world->name, 0, true, spent};
    if (!m_parts.hasAccountService)
        return LivingUnavailable{Reason::NeedsAccountService};
    if (!m_parts.videoAvailable || !m_parts.videoAvailable())
        return LivingUnavailable{Reason::NotAvailable};
    return LivingQuote{world->name, LivingCredits::clipCostUSD, false, spent};
}

bool LivingWorldsController::canOfferBringToLife() const
{
    const std::variant<LivingQuote, LivingUnavailable> answer = quote();
    const auto *offerable = std::get_if<LivingQuote>(&answer);
    return offerable && !offerable->isCached;
}

LivingWorldSettings &LivingWorldsController::settings()
{
    Q_ASSERT(m_parts.settings);
    return *m_parts.settings;
}

QCoro::Task<QString> LivingWorldsController::startRun(std::optional<QString> hint)
{
    const std::variant<LivingQuote, LivingUnavailable> answer = quote();
    if (const auto *unavailable = std::get_if<LivingUnavailable>(&answer))
        co_return unavailable->message();
    const World world = *shownPaintedWorld();
    if (std::get<LivingQuote>(answer).isCached) {
        setLiving(world, true);
        refreshLiving();
        co_return u"\u201C%1\u201D is alive again."_s.arg(world.name);
    }

    QPointer<LivingWorldsController> self = this;
    setOffer(std::nullopt);
    setRun(LivingRun{world.id, world.name, LivingRun::Status::Working, false, {}});
    LivingMakeRequest request{world.id, world.name, *world.artID, world.recipeID,
                              hint,     false,      std::nullopt};
    if (m_parts.featuresPerson)
        request.featuresPerson = m_parts.featuresPerson(request.artID);
    // The maker is copied: the run goes on whatever happens to the controller meanwhile.
    const LivingWorldMaker maker = *m_parts.maker;
    const LivingMakeOutcome outcome = co_await maker.make(std::move(request));
    const QString message = outcome.isSuccess() ? u"\u201C%1\u201D is alive."_s.arg(world.name)
                                                : outcome.failureMessage;
    if (!self)
        co_return message;

    if (outcome.spentUSD > 0 && m_parts.credits)
        m_parts.credits->recordSpending(outcome.spentUSD);
    if (outcome.manifest) {
        QHash<QString, LivingManifest> manifests = m_manifests;
        manifests.insert(world.id, *outcome.manifest);
        replaceManifests(std::move(manifests));
        refreshLiving();
        if (m_parts.notifier)
            m_parts.notifier->worldCameToLife(world.name);
        qCInfo(lcLivingWorlds).noquote() << u"Brought a world to life"_s;
    }
    setRun(LivingRun{world.id, world.name, LivingRun::Status::Ended, outcome.isSuccess(), message});
    co_return message;
}

QCoro::Task<std::optional<QString>> LivingWorldsController::bringToLife()
{
    const std::variant<LivingQuote, LivingUnavailable> answer = quote();
    if (const auto *unavailable = std::get_if<LivingUnavailable>(&answer))
        co_return unavailable->message();
    const LivingQuote &offered = std::get<LivingQuote>(answer);
    if (!offered.isCached && (!m_parts.settings || m_parts.settings->asksBeforeSpending())) {
        // Money is never spent without the user's yes: no one to ask means no.
        if (!m_parts.prompter)
            co_return std::nullopt;
        const ConfirmationRequest question{
            offered.question(),
            u"Making the living world takes a few minutes. Your desktop stays as it is until "
            u"then."_s,
            u"Bring to Life"_s, u"Not Now"_s};
        const ConfirmationAnswer reply = m_parts.prompter->confirm(question, true);
        if (!reply.confirmed)
            co_return std::nullopt;
        if (reply.dontAskAgain && m_parts.settings)
            m_parts.settings->setAsksBeforeSpending(false);
    }
    setOffer(std::nullopt);
    co_return co_await startRun(std::nullopt);
}

std::optional<LivingManifest> LivingWorldsController::manifestForWorld(const World &world) const
{
    const auto found = m_manifests.constFind(world.id);
    if (found == m_manifests.constEnd() || !world.artID || found->artID != *world.artID)
        return std::nullopt;
    return *found;
}

std::optional<LivingManifest> LivingWorldsController::currentManifest() const
{
    if (!m_parts.source)
        return std::nullopt;
    const std::optional<World> shown = m_parts.source->shownWorld();
    return shown ? manifestForWorld(*shown) : std::nullopt;
}

void LivingWorldsController::reloadManifests()
{
    replaceManifests(m_parts.store ? m_parts.store->loadManifests()
                                   : QHash<QString, LivingManifest>{});
}

void LivingWorldsController::replaceManifests(QHash<QString, LivingManifest> manifests)
{
    if (manifests == m_manifests)
        return;
    m_manifests = std::move(manifests);
    syncArtFocus();
    Q_EMIT manifestsChanged();
}

void LivingWorldsController::setLiving(const World &world, bool isLiving)
{
    const auto found = m_manifests.constFind(world.id);
    if (found == m_manifests.constEnd() || found->isEnabled == isLiving)
        return;
    LivingManifest manifest = *found;
    manifest.isEnabled = isLiving;
    if (m_parts.store) {
        try {
            m_parts.store->saveManifest(world.id, manifest);
        } catch (const Error &error) {
            qCWarning(lcLivingWorlds).noquote()
                << u"Could not save the Living/Still choice: %1"_s.arg(
                       QString::fromUtf8(error.what()));
        }
    }
    QHash<QString, LivingManifest> manifests = m_manifests;
    manifests.insert(world.id, manifest);
    replaceManifests(std::move(manifests));
    refreshLiving();
}

void LivingWorldsController::toggleCurrentWorldLiving()
{
    if (const std::optional<LivingManifest> manifest = currentManifest())
        setCurrentWorldLiving(!manifest->isEnabled);
}

void LivingWorldsController::setCurrentWorldLiving(bool isLiving)
{
    const std::optional<World> shown = m_parts.source ? m_parts.source->shownWorld() : std::nullopt;
    if (!shown || !manifestForWorld(*shown))
        return;
    setLiving(*shown, isLiving);
}

void LivingWorldsController::setPausesAll(bool pauses)
{
    if (m_parts.settings)
        m_parts.settings->setPausesAll(pauses);
    refreshLiving();
}

void LivingWorldsController::refreshLiving()
{
    ++m_revision;
    syncArtFocus();
    Q_EMIT revisionChanged();
}

void LivingWorldsController::syncArtFocus()
{
    if (!m_parts.wallpapers)
        return;
    QHash<QString, QRectF> focus;
    for (const LivingManifest &manifest : std::as_const(m_manifests)) {
        if (manifest.focus && !manifest.artID.isEmpty())
            focus.insert(manifest.artID, *manifest.focus);
    }
    m_parts.wallpapers->setArtFocus(focus);
}

void LivingWorldsController::setRun(std::optional<LivingRun> run)
{
    setIfChanged(this, m_run, std::move(run), &LivingWorldsController::runChanged);
}

void LivingWorldsController::worldRevealed(const QString &worldID)
{
    m_revealTask.cancel();
    m_revealTask = {};
    setOffer(std::nullopt);
    if (!m_parts.sleeper)
        return;
    m_revealTask = TaskHandle<void>::start(
        [this, worldID](CancelToken token) { return offerAfterReveal(worldID, token); });
}

QCoro::Task<> LivingWorldsController::offerAfterReveal(QString worldID, CancelToken token)
{
    QPointer<LivingWorldsController> self = this;
    Sleeper *sleeper = m_parts.sleeper;
    co_await sleeper->sleep(livingPause(m_parts.timings.offerDelaySeconds), token);
    if (!self || token.isCancelled())
        co_return;
    const std::optional<World> shown = m_parts.source ? m_parts.source->shownWorld() : std::nullopt;
    if (!shown || shown->id != worldID || !canOfferBringToLife())
        co_return;
    setOffer(LivingOffer{worldID});
    co_await sleeper->sleep(livingPause(m_parts.timings.offerSeconds), token);
    if (self && !token.isCancelled() && m_offer == LivingOffer{worldID})
        setOffer(std::nullopt);
}

} // namespace brivel
