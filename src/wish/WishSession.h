// SPDX-License-Identifier: MIT
#pragma once

#include "art/pipeline/ArtActivity.h"
#include "foundation/TaskHandle.h"
#include "art/prompts/PersonPortrait.h"
#include "wish/ResolvedWish.h"
#include "wish/WishOutcome.h"
#include "wish/WishStatus.h"
#include "recipe/WorldApplyOutcome.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace brivel {

class AppIconStylePreference;
class Clock;
class LivingWorldDirecting;
class ModelAccess;
class Sleeper;
class ThemeApplying;
class WishInterpreting;
class WorldDirectory;

/// The one object that turns a wish into a change of the desktop: a local command or the model's
/// plan, carried out through the world engine, My Worlds and living worlds, with a status and a
/// one-sentence reply for the bar. Keeps the last 20 distinct wishes for recall, records the last
/// outcome and repeats a wish up to three times after a transient model failure.
///
/// Newest wins: a wish, a world choice, a Bring to Life confirmation and the bar's undo raise
/// `wishGeneration()`; work that finishes after it moved leaves the status to the newer work.
/// Main thread only. The collaborators must outlive the session; the optional ones may be null.
class WishSession final : public QObject
{
    Q_OBJECT
public:
    struct Collaborators
    {
        WishInterpreting *interpreter = nullptr;
        ThemeApplying *themes = nullptr;
        WorldDirectory *worlds = nullptr;            // My Worlds; optional
        LivingWorldDirecting *living = nullptr;      // living worlds; optional
        AppIconStylePreference *iconStyle = nullptr; // completes recipes; optional
        Sleeper *sleeper = nullptr;                  // the automatic repeat's pause
        Clock *clock = nullptr;                      // `since` of painting and animating
        /// How the models are reached, for the words of a failure; none: the account's words.
        std::shared_ptr<const ModelAccess> access;
    };

    explicit WishSession(const Collaborators &collaborators, QObject *parent = nullptr);
    /// Cancels a pending automatic repeat: nothing is sent after the session is gone.
    ~WishSession() override;

    const WishStatus &status() const { return m_status; }
    /// Also used by the bar, e.g. to close the Bring to Life question.
    void setStatus(const WishStatus &status);
    /// Accepted wishes, oldest first, no two equal, at most 20. Kept in memory only.
    const QStringList &recentWishes() const { return m_recentWishes; }
    const std::optional<WishOutcome> &lastOutcome() const { return m_lastOutcome; }
    qint64 wishGeneration() const { return m_wishGeneration; }
    /// For the bar's undo, which raises the generation before it calls `apply`.
    void raiseWishGeneration() { ++m_wishGeneration; }
    /// True while thinking or animating: automatic repeats are ignored then, and so are new
    /// wishes unless the thinking is about a repeat.
    bool isWorking() const;
    /// True while the model thinks about an automatic repeat of a failed wish.
    bool isRepeating() const;
    /// Whether `make` takes a wish now: when not working, or in place of a repeat.
    bool acceptsWish() const;

    /// Handles `text` (trimmed; ignored when empty or while `acceptsWish` is false), with the
    /// user's portrait when one should be painted into a new look. A wish made while a repeat
    /// is thought about replaces it: the repeat's answer is then only recorded.
    QCoro::Task<> make(QString text, std::optional<PersonPortrait> portrait = std::nullopt);
    /// Carries out `resolution` for `wish`, with the plan's `reply` when it came from the model.
    QCoro::Task<> apply(ResolvedWish resolution, QString wish, std::optional<QString> reply,
                        WishOutcome::Route route, std::optional<WishStats> stats);
    /// Applies the saved world `id` the user picked. Neither recorded nor logged.
    QCoro::Task<> chooseWorld(QString id);
    /// Answers an open Bring to Life question with yes; does nothing when none is open.
    QCoro::Task<> confirmBringToLife(bool dontAskAgain);
    /// Clears a finished status (replied, failed, choosingWorld); the others stay.
    void dismiss();
    /// The engine's history changed: a reply or failure about a world no longer on screen is
    /// cleared. The composition calls it on each change.
    void noteHistoryChanged();

Q_SIGNALS:
    void statusChanged(const brivel::WishStatus &status);
    void recentWishesChanged(const QStringList &wishes);
    void lastOutcomeChanged();

private:
    /// The automatic repeat of a failed wish: like `make`, but never in place of other work.
    QCoro::Task<> repeat(QString wish);
    /// make()'s and repeat()'s work, counted as in flight while it runs.
    QCoro::Task<> handleWish(QString text, std::optional<PersonPortrait> portrait, bool repeating);

    struct Retrying
    {
        QString wish;
        int attempt = 0;
    };

    QCoro::Task<> bringToLife(std::optional<QString> hint);
    QCoro::Task<> stageNewLook(ThemeRecipe recipe, QString wish);
    ThemeRecipe applyingIconStyle(ThemeRecipe recipe) const;
    QCoro::Task<ArtPaintResult> paintWorld(bool newWorld, QString reply);
    QCoro::Task<std::pair<bool, std::optional<QString>>> applySavedWorld(QString query);
    QCoro::Task<bool> stepHistory(ResolvedWish::Kind kind, QString wish);
    static QString worldReply(const WorldApplyOutcome &outcome);
    void reportFailure(const WishInterpreterError &error, const QString &wish);
    void recordFailure(const WishInterpreterError &error, const QString &wish, const QString &text);
    /// Starts the pause before the wish's next repeat and answers its length; none once the
    /// wish was repeated as often as it may be.
    std::optional<std::chrono::milliseconds> scheduleRetry(const QString &wish);
    static QCoro::Task<> repeatAfterPause(QPointer<WishSession> self, Sleeper *sleeper,
                                          std::chrono::milliseconds delay, CancelToken token,
                                          QString wish, qint64 generation);
    void rememberWish(const QString &wish);
    void handOverPortrait(bool changed);
    bool dropUnusedPortrait();
    void explainUnusedPortrait();
    void setLastOutcome(WishOutcome outcome);
    void recordAndLog(WishOutcome outcome, const ResolvedWish &resolution);

    Collaborators m_parts;
    QPointer<AppIconStylePreference> m_iconStyle;
    WishStatus m_status;
    std::optional<ThemeRecipe> m_repliedOver; // the world on screen when the reply was given
    int m_wishesInFlight = 0;
    QStringList m_recentWishes;
    std::optional<WishOutcome> m_lastOutcome;
    qint64 m_wishGeneration = 0;
    std::optional<Retrying> m_retrying;
    std::optional<qint64> m_repeatGeneration; // the generation a repeat raised, while it may run
    TaskHandle<void> m_retryPause;
    std::optional<PersonPortrait> m_portraitForWish;
};

} // namespace brivel
