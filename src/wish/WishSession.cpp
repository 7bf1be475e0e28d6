// SPDX-License-Identifier: MIT
#include "wish/WishSession.h"

#include "ai/ModelAccess.h"
#include "look/ThemeApplying.h"
#include "foundation/Clock.h"
#include "foundation/Logging.h"
#include "foundation/SetIfChanged.h"
#include "foundation/Sleeper.h"
#include "living/LivingWorldDirecting.h"
#include "living/LivingWorldSettings.h"
#include "look/AppIconStylePreference.h"
#include "wish/LocalWishCommands.h"
#include "wish/WishInterpreting.h"
#include "wish/WishTextDirectives.h"
#include "recipe/WorldDirectory.h"

#include <array>
#include <chrono>

namespace brivel {

using namespace std::chrono_literals;

namespace {

constexpr int kMaximumRecentWishes = 20;
// Pauses before the first, second and third automatic repeat of a wish the model could not
// take; a fourth failure in a row is left to the user.
constexpr std::array<std::chrono::milliseconds, 3> kRepeatDelays{30s, 120s, 600s};

const QString kCapabilityText = QStringLiteral(
    "I can restyle your desktop: wallpaper, colors, fonts, icons, the clock, and gentle effects.");
const QString kWorldNotFoundText = QStringLiteral(
    "I couldn't find a world like that in My Worlds.");
const QString kPortraitUnusedText = QStringLiteral(
    "Zir Oz Ar Ur paints you into a new world. This wish changed the one on "
    "screen, so your photo wasn't used.");

WishAction sessionActionOf(const ResolvedWish &resolution)
{
    switch (resolution.kind()) {
    case ResolvedWish::Kind::Apply:
        return WishAction::ApplyTheme;
    case ResolvedWish::Kind::ApplyWorld:
        return WishAction::ApplyWorld;
    case ResolvedWish::Kind::BringToLife:
        return WishAction::BringToLife;
    case ResolvedWish::Kind::Undo:
    case ResolvedWish::Kind::Redo:
        return WishAction::Undo;
    case ResolvedWish::Kind::Reset:
        return WishAction::Reset;
    case ResolvedWish::Kind::Unsupported:
        return WishAction::Unsupported;
    }
    return WishAction::Unsupported;
}

struct InterpreterFailureText
{
    QString text;
    bool repeats = false;
};

// Each failure says what happened: a wish the model never answered is not "painting".
InterpreterFailureText interpreterFailureText(const WishInterpreterError &error,
                                              const ModelAccess *access)
{
    switch (error.code()) {
    case WishInterpreterError::Code::Refused:
        return {
            QStringLiteral("I can't help with that one, but I'd love to restyle your desktop.")};
    case WishInterpreterError::Code::InvalidOutput:
        return {QStringLiteral(
            "I couldn't quite picture that. Nothing changed. Try saying it another way?")};
    case WishInterpreterError::Code::Api:
        break;
    }
    switch (error.apiError()->code()) {
    case AnthropicError::Code::Authentication:
    case AnthropicError::Code::MissingAPIKey:
        // What is missing depends on how this build reaches the model: a sign-in, keys of the
        // user's own, or a key the service turned down.
        return {ModelAccess::shortfallText(access, AIProvider::Anthropic,
                                           error.apiError()->code()
                                               == AnthropicError::Code::Authentication,
                                           QStringLiteral("to make wishes"))};
    case AnthropicError::Code::InvalidRequest:
        return {QStringLiteral("Something went wrong. Nothing changed.")};
    case AnthropicError::Code::InvalidResponse:
        return {QStringLiteral("The model's answer couldn't be read. Nothing changed. Try again?")};
    case AnthropicError::Code::Network:
        return {QStringLiteral("Couldn't reach the model; check the connection. Nothing changed."),
                true};
    case AnthropicError::Code::RateLimited:
        return {QStringLiteral("The model has too many requests right now. Nothing changed."),
                true};
    case AnthropicError::Code::Server:
        return {QStringLiteral("The model's service had a problem. Nothing changed."), true};
    case AnthropicError::Code::Timeout:
        return {QStringLiteral("The model took too long to answer. Nothing changed."), true};
    case AnthropicError::Code::Overloaded:
        return {QStringLiteral("The model is overloaded right now. Nothing changed."), true};
    }
    return {QStringLiteral("Something went wrong. Nothing changed.")};
}

// When the wish is sent again, said after its failure.
QString repeatText(std::chrono::milliseconds delay)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(delay).count();
    if (seconds < 60)
        return QStringLiteral(" Trying again in %1 seconds.").arg(seconds);
    return QStringLiteral(" Trying again in %1 minutes.").arg(seconds / 60);
}

} // namespace

WishSession::WishSession(const Collaborators &collaborators, QObject *parent)
    : QObject(parent)
    , m_parts(collaborators)
    , m_iconStyle(collaborators.iconStyle)
{
    Q_ASSERT(m_parts.interpreter && m_parts.themes && m_parts.sleeper && m_parts.clock);
}

void WishSession::noteHistoryChanged()
{
    // A reply speaks of the world it answered with: once another world is on screen (chosen in
    // My Worlds, undone elsewhere) it would describe what is no longer there.
    if (m_wishesInFlight > 0)
        return; // the wish's own worlds: its reply follows them
    const WishStatus::Kind kind = m_status.kind();
    if ((kind == WishStatus::Kind::Replied || kind == WishStatus::Kind::Failed) && m_repliedOver
        && *m_repliedOver != m_parts.themes->history().currentRecipe())
        setStatus(WishStatus::idle());
}

WishSession::~WishSession()
{
    m_retryPause.cancel();
}

void WishSession::setStatus(const WishStatus &status)
{
    if (status.kind() == WishStatus::Kind::Replied || status.kind() == WishStatus::Kind::Failed)
        m_repliedOver = m_parts.themes->history().currentRecipe();
    setIfChanged(this, m_status, status, &WishSession::statusChanged);
}

bool WishSession::isWorking() const
{
    return m_status.kind() == WishStatus::Kind::Thinking
           || m_status.kind() == WishStatus::Kind::Animating;
}

bool WishSession::isRepeating() const
{
    return m_status.kind() == WishStatus::Kind::Thinking && m_repeatGeneration == m_wishGeneration;
}

bool WishSession::acceptsWish() const
{
    return !isWorking() || isRepeating();
}

QCoro::Task<> WishSession::make(QString text, std::optional<PersonPortrait> portrait)
{
    QPointer<WishSession> self = this;
    ++m_wishesInFlight;
    co_await handleWish(std::move(text), std::move(portrait), false);
    if (self)
        --m_wishesInFlight;
}

QCoro::Task<> WishSession::repeat(QString wish)
{
    QPointer<WishSession> self = this;
    ++m_wishesInFlight;
    co_await handleWish(std::move(wish), std::nullopt, true);
    if (self)
        --m_wishesInFlight;
}

QCoro::Task<> WishSession::handleWish(QString text, std::optional<PersonPortrait> portrait,
                                      bool repeating)
{
    const QString wish = text.trimmed();
    // The user's own wish replaces a repeat still waiting for the model: the newest wins.
    if (wish.isEmpty() || (repeating ? isWorking() : !acceptsWish()))
        co_return;
    // Screened before anything is remembered or planned: a refused wish with the user's photo
    // leaves no trace but its message.
    if (portrait) {
        if (const std::optional<QString> refusal = PersonPortrait::checkWish(wish)) {
            setStatus(WishStatus::failed(*refusal));
            co_return;
        }
    }
    QPointer<WishSession> self = this;
    rememberWish(wish);
    ++m_wishGeneration;
    m_repeatGeneration = repeating ? std::optional<qint64>(m_wishGeneration) : std::nullopt;
    if (m_retrying && m_retrying->wish != wish)
        m_retrying.reset();
    // The pending repeat could no longer send anything (the generation moved); stop its pause.
    m_retryPause.cancel();
    m_portraitForWish = std::move(portrait);

    if (const std::optional<ResolvedWish> local = LocalWishCommands::resolve(wish)) {
        if (local->kind() == ResolvedWish::Kind::BringToLife) {
            setLastOutcome({wish,
                            WishOutcome::Route::Local,
                            WishAction::BringToLife,
                            {},
                            false,
                            std::nullopt,
                            std::nullopt,
                            ArtPaintResult::notNeeded()});
            co_await bringToLife(local->hint());
        } else {
            co_await apply(*local, wish, std::nullopt, WishOutcome::Route::Local, std::nullopt);
        }
        if (self)
            explainUnusedPortrait();
        co_return;
    }

    setStatus(WishStatus::thinking());
    const ThemeRecipe current = m_parts.themes->history().currentRecipe();
    const QList<WorldSummary> worlds = m_parts.worlds ? m_parts.worlds->summaries()
                                                      : QList<WorldSummary>();
    const qint64 generation = m_wishGeneration;
    std::optional<WishInterpretation> interpretation;
    std::optional<WishInterpreterError> failure;
    try {
        interpretation = co_await m_parts.interpreter->interpret(wish, current, worlds);
    } catch (const WishInterpreterError &error) {
        failure = error;
    }
    if (!self)
        co_return;

    if (m_wishGeneration != generation) {
        // An undo or a world choice came while the model thought: carrying the plan out now
        // would stage a world over what the user just did. Keep the record only, and leave the
        // status and any repeat to the newer work.
        if (interpretation) {
            recordAndLog({wish,
                          WishOutcome::Route::Model,
                          interpretation->stats.action,
                          {},
                          false,
                          interpretation->stats,
                          std::nullopt,
                          ArtPaintResult::notNeeded()},
                         interpretation->resolution);
        } else {
            recordFailure(*failure, wish,
                          interpreterFailureText(*failure, m_parts.access.get()).text);
        }
        // A repeat has no portrait: one waiting now is the newer wish's own.
        if (!repeating)
            dropUnusedPortrait();
        co_return;
    }

    if (interpretation) {
        co_await apply(interpretation->resolution, wish, interpretation->reply,
                       WishOutcome::Route::Model, interpretation->stats);
    } else {
        reportFailure(*failure, wish);
    }
    if (self)
        explainUnusedPortrait();
}

QCoro::Task<> WishSession::apply(ResolvedWish resolution, QString wish,
                                 std::optional<QString> reply, WishOutcome::Route route,
                                 std::optional<WishStats> stats)
{
    QPointer<WishSession> self = this;
    const WishAction action = stats ? stats->action : sessionActionOf(resolution);
    const bool hasReply = reply && !reply->isEmpty();
    WishOutcome outcome{wish,  route, action,       {},
                        false, stats, std::nullopt, ArtPaintResult::notNeeded()};

    switch (resolution.kind()) {
    case ResolvedWish::Kind::Apply: {
        const ThemeRecipe recipe = *resolution.recipe();
        handOverPortrait(true);
        co_await stageNewLook(recipe, wish);
        if (!self)
            co_return;
        outcome.reply = hasReply ? *reply : recipe.name;
        setStatus(WishStatus::replied(outcome.reply));
        outcome.art = co_await paintWorld(true, outcome.reply);
        if (!self)
            co_return;
        outcome.changedTheme = true;
        recordAndLog(std::move(outcome), resolution);
        co_return;
    }
    case ResolvedWish::Kind::ApplyWorld: {
        const auto [changed, answer] = co_await applySavedWorld(resolution.worldQuery());
        if (!self)
            co_return;
        if (!answer) {
            // A choice is open: the outcome is recorded once the user picks, not logged now.
            outcome.action = WishAction::ApplyWorld;
            setLastOutcome(std::move(outcome));
            co_return;
        }
        outcome.reply = *answer;
        setStatus(WishStatus::replied(outcome.reply));
        if (changed) {
            outcome.art = co_await paintWorld(false, outcome.reply);
            if (!self)
                co_return;
        }
        outcome.changedTheme = changed;
        recordAndLog(std::move(outcome), resolution);
        co_return;
    }
    case ResolvedWish::Kind::BringToLife: {
        outcome.action = WishAction::BringToLife;
        setLastOutcome(std::move(outcome));
        // The bare phrase means "just bring it to life"; anything more is the motion wanted.
        std::optional<QString> hint = wish;
        if (LocalWishCommands::matchBringToLife(LocalWishCommands::normalized(wish))
            == ResolvedWish::bringToLife())
            hint.reset();
        co_await bringToLife(hint);
        co_return;
    }
    case ResolvedWish::Kind::Undo:
    case ResolvedWish::Kind::Redo:
    case ResolvedWish::Kind::Reset: {
        bool moved = false;
        if (resolution.kind() == ResolvedWish::Kind::Undo) {
            moved = co_await m_parts.themes->undo();
            if (!moved)
                outcome.reply = QStringLiteral("There's nothing to undo yet.");
            else if (route == WishOutcome::Route::Model && hasReply)
                outcome.reply = *reply;
            else
                outcome.reply = QStringLiteral("Back to the previous look.");
        } else if (resolution.kind() == ResolvedWish::Kind::Redo) {
            moved = co_await m_parts.themes->redo();
            outcome.reply = moved ? QStringLiteral("Brought it back.")
                                  : QStringLiteral("There's nothing to redo.");
        } else {
            moved = co_await m_parts.themes->reset(wish);
            if (!moved)
                outcome.reply = QStringLiteral("Your desktop is already in its original look.");
            else if (hasReply)
                outcome.reply = *reply;
            else
                outcome.reply = QStringLiteral("Back to your original desktop.");
        }
        if (!self)
            co_return;
        setStatus(WishStatus::replied(outcome.reply));
        if (moved) {
            outcome.art = co_await paintWorld(false, outcome.reply);
            if (!self)
                co_return;
        }
        outcome.changedTheme = moved;
        recordAndLog(std::move(outcome), resolution);
        co_return;
    }
    case ResolvedWish::Kind::Unsupported:
        outcome.reply = hasReply ? *reply : kCapabilityText;
        setStatus(WishStatus::replied(outcome.reply));
        recordAndLog(std::move(outcome), resolution);
        co_return;
    }
}

QCoro::Task<> WishSession::chooseWorld(QString id)
{
    ++m_wishGeneration;
    if (!m_parts.worlds)
        co_return;
    QPointer<WishSession> self = this;
    const WorldApplyOutcome outcome = co_await m_parts.worlds->applyWorld(id);
    if (!self)
        co_return;
    const QString reply = worldReply(outcome);
    setStatus(WishStatus::replied(reply));
    if (outcome.isApplied())
        co_await paintWorld(false, reply);
}

QCoro::Task<> WishSession::confirmBringToLife(bool dontAskAgain)
{
    if (m_status.kind() != WishStatus::Kind::ConfirmingLife || !m_parts.living)
        co_return;
    const LivingQuote quote = *m_status.quote();
    const std::optional<QString> hint = m_status.hint();
    if (dontAskAgain)
        m_parts.living->settings().setAsksBeforeSpending(false);
    const qint64 generation = ++m_wishGeneration;
    setStatus(WishStatus::animating(quote.worldName, m_parts.clock->now()));
    QPointer<WishSession> self = this;
    const QString reply = co_await m_parts.living->startRun(hint);
    if (self && m_wishGeneration == generation)
        setStatus(WishStatus::replied(reply));
}

void WishSession::dismiss()
{
    switch (m_status.kind()) {
    case WishStatus::Kind::Replied:
    case WishStatus::Kind::Failed:
    case WishStatus::Kind::ChoosingWorld:
    case WishStatus::Kind::Idle:
        setStatus(WishStatus::idle());
        break;
    default:
        break;
    }
}

QCoro::Task<> WishSession::bringToLife(std::optional<QString> hint)
{
    if (!m_parts.living) {
        setStatus(WishStatus::replied(kCapabilityText));
        co_return;
    }
    const std::variant<LivingQuote, LivingUnavailable> answer = m_parts.living->quote();
    if (const auto *unavailable = std::get_if<LivingUnavailable>(&answer)) {
        setStatus(WishStatus::replied(unavailable->message()));
        co_return;
    }
    const LivingQuote &quote = std::get<LivingQuote>(answer);
    if (!quote.isCached) {
        setStatus(WishStatus::confirmingLife(quote, hint));
        if (!m_parts.living->settings().asksBeforeSpending())
            co_await confirmBringToLife(false);
        co_return;
    }
    if (hint && !hint->isEmpty()) {
        // A cached clip is free, but new motion words would make a new one: ask first.
        setStatus(WishStatus::confirmingLife(quote, hint));
        co_return;
    }
    QPointer<WishSession> self = this;
    const QString reply = co_await m_parts.living->startRun(std::nullopt);
    if (self)
        setStatus(WishStatus::replied(reply));
}

QCoro::Task<> WishSession::stageNewLook(ThemeRecipe recipe, QString wish)
{
    if (recipe.art)
        recipe.art = WishTextDirectives::apply(*recipe.art, wish);
    co_await m_parts.themes->stageWorld(applyingIconStyle(std::move(recipe)), wish);
}

ThemeRecipe WishSession::applyingIconStyle(ThemeRecipe recipe) const
{
    return m_iconStyle ? m_iconStyle->applyingIconStyle(std::move(recipe)) : recipe;
}

QCoro::Task<ArtPaintResult> WishSession::paintWorld(bool newWorld, QString reply)
{
    const qint64 generation = m_wishGeneration;
    if (newWorld) {
        setStatus(WishStatus::painting(reply, m_parts.clock->now()));
        m_parts.themes->setExplicitApplyPending(true);
    }
    QPointer<WishSession> self = this;
    const ArtPaintResult result = co_await m_parts.themes->paintCurrentWorld(newWorld);
    if (!self)
        co_return result;
    // A failed painting still keeps the world, with its colours and fonts.
    if (result.kind() != ArtPaintResult::Kind::Superseded)
        m_parts.themes->saveToMyWorlds();
    if (m_wishGeneration != generation)
        co_return result;
    if (result.kind() == ArtPaintResult::Kind::Failed) {
        setStatus(WishStatus::replied(
            ArtPaintResult::failureReply(*result.error(), m_parts.access.get())));
    } else if (!result.notKept().isEmpty()) {
        setStatus(WishStatus::replied(
            // Short enough for the two lines a reply has, with the reason in it.
            QStringLiteral("Painted, but this computer couldn’t keep the paintings (%1): they "
                           "show until Brivel quits.")
                .arg(result.notKept())));
    } else {
        if (result.kind() == ArtPaintResult::Kind::Painted)
            qCInfo(lcWishInterpreter, "Look painted: %s",
                   qUtf8Printable(result.stats()->summary()));
        setStatus(WishStatus::replied(reply));
    }
    co_return result;
}

QCoro::Task<std::pair<bool, std::optional<QString>>> WishSession::applySavedWorld(QString query)
{
    if (!m_parts.worlds)
        co_return std::pair{false, std::optional<QString>(kWorldNotFoundText)};
    const WorldSearchResult found = m_parts.worlds->findWorld(query);
    if (const auto *match = std::get_if<WorldChoice>(&found)) {
        const WorldApplyOutcome outcome = co_await m_parts.worlds->applyWorld(match->id);
        co_return std::pair{outcome.isApplied(), std::optional<QString>(worldReply(outcome))};
    }
    if (const auto *candidates = std::get_if<QList<WorldChoice>>(&found)) {
        setStatus(WishStatus::choosingWorld(*candidates));
        co_return std::pair{false, std::optional<QString>()};
    }
    co_return std::pair{false, std::optional<QString>(kWorldNotFoundText)};
}

QString WishSession::worldReply(const WorldApplyOutcome &outcome)
{
    if (!outcome.isApplied())
        return kWorldNotFoundText;
    QString reply = QStringLiteral("Back to ") + outcome.name + QLatin1Char('.');
    if (!outcome.artCached)
        reply += QStringLiteral(
            " Its painting isn't saved anymore; choose Repaint in My Worlds to paint it again.");
    return reply;
}

void WishSession::reportFailure(const WishInterpreterError &error, const QString &wish)
{
    const InterpreterFailureText failure = interpreterFailureText(error, m_parts.access.get());
    QString text = failure.text;
    if (failure.repeats) {
        if (const std::optional<std::chrono::milliseconds> delay = scheduleRetry(wish))
            text += repeatText(*delay);
    }
    setStatus(WishStatus::failed(text));
    recordFailure(error, wish, text);
}

void WishSession::recordFailure(const WishInterpreterError &error, const QString &wish,
                                const QString &text)
{
    setLastOutcome({wish, WishOutcome::Route::Model, std::nullopt, text, false, std::nullopt, error,
                    ArtPaintResult::notNeeded()});
}

std::optional<std::chrono::milliseconds> WishSession::scheduleRetry(const QString &wish)
{
    const int attempt = m_retrying && m_retrying->wish == wish ? m_retrying->attempt : 0;
    if (attempt >= int(kRepeatDelays.size())) {
        m_retrying.reset();
        return std::nullopt;
    }
    m_retrying = Retrying{wish, attempt + 1};
    m_retryPause.cancel();
    m_retryPause = TaskHandle<void>::start(
        [self = QPointer<WishSession>(this), sleeper = m_parts.sleeper,
         delay = kRepeatDelays[attempt], wish, generation = m_wishGeneration](CancelToken token) {
            return repeatAfterPause(self, sleeper, delay, token, wish, generation);
        });
    return kRepeatDelays[attempt];
}

QCoro::Task<> WishSession::repeatAfterPause(QPointer<WishSession> self, Sleeper *sleeper,
                                            std::chrono::milliseconds delay, CancelToken token,
                                            QString wish, qint64 generation)
{
    try {
        co_await sleeper->sleep(delay, token);
    } catch (const Error &) {
        // Cancelled by a newer wish or by the session going away: a repeat costs money, so a
        // stopped pause sends nothing.
        co_return;
    }
    if (!self || self->m_wishGeneration != generation || self->isWorking())
        co_return;
    co_await self->repeat(wish);
}

void WishSession::rememberWish(const QString &wish)
{
    QStringList wishes = m_recentWishes;
    wishes.removeAll(wish);
    wishes.append(wish);
    if (wishes.size() > kMaximumRecentWishes)
        wishes.removeFirst();
    setIfChanged(this, m_recentWishes, wishes, &WishSession::recentWishesChanged);
}

void WishSession::handOverPortrait(bool changed)
{
    if (!changed || !m_portraitForWish)
        return;
    m_parts.themes->setPendingPortrait(std::exchange(m_portraitForWish, std::nullopt));
}

bool WishSession::dropUnusedPortrait()
{
    if (!m_portraitForWish)
        return false;
    m_portraitForWish.reset();
    m_parts.themes->setPendingPortrait(std::nullopt);
    return true;
}

void WishSession::explainUnusedPortrait()
{
    if (dropUnusedPortrait() && m_status.kind() == WishStatus::Kind::Replied)
        setStatus(WishStatus::replied(kPortraitUnusedText));
}

void WishSession::setLastOutcome(WishOutcome outcome)
{
    if (m_lastOutcome == outcome)
        return;
    m_lastOutcome = std::move(outcome);
    Q_EMIT lastOutcomeChanged();
}

void WishSession::recordAndLog(WishOutcome outcome, const ResolvedWish &resolution)
{
    const QString route = rawValue(outcome.route);
    const bool changed = outcome.changedTheme;
    setLastOutcome(std::move(outcome));
    qCInfo(lcWishInterpreter, "Wish handled via %s: %s, changed: %s", qUtf8Printable(route),
           qUtf8Printable(rawValue(sessionActionOf(resolution))), changed ? "true" : "false");
}

} // namespace brivel
