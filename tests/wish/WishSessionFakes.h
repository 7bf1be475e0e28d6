// SPDX-License-Identifier: MIT
#pragma once

#include "look/ThemeApplying.h"
#include "foundation/OneShotEvent.h"
#include "living/LivingWorldDirecting.h"
#include "living/LivingWorldSettings.h"
#include "wish/WishInterpretation.h"
#include "wish/WishInterpreterError.h"
#include "wish/WishInterpreting.h"
#include "recipe/WorldDirectory.h"

#include <QList>

#include <deque>
#include <variant>

namespace brivel::test {

/// Answers each wish with the next scripted interpretation or error (unsupported with an empty
/// reply once the script is used up). With `holding`, every answer waits for `release()`.
class FakeWishInterpreter final : public WishInterpreting
{
public:
    using Answer = std::variant<WishInterpretation, WishInterpreterError>;

    QCoro::Task<WishInterpretation> interpret(QString wish, ThemeRecipe,
                                              QList<WorldSummary> worlds) override
    {
        wishes.append(wish);
        worldsSeen = worlds;
        Answer answer = WishInterpretation{ResolvedWish::unsupported(), {}, unsupportedStats()};
        if (!script.empty()) {
            answer = script.front();
            script.pop_front();
        }
        if (holding) {
            OneShotEvent gate = m_gate;
            co_await gate;
        }
        if (const auto *error = std::get_if<WishInterpreterError>(&answer))
            throw *error;
        co_return std::get<WishInterpretation>(answer);
    }

    void release()
    {
        OneShotEvent gate = std::exchange(m_gate, OneShotEvent());
        gate.fire();
    }

    static WishStats unsupportedStats()
    {
        WishStats stats;
        stats.action = WishAction::Unsupported;
        return stats;
    }

    std::deque<Answer> script;
    bool holding = false;
    QStringList wishes;
    QList<WorldSummary> worldsSeen;

private:
    OneShotEvent m_gate;
};

/// A world engine over a real history value: staging pushes, undo and redo step, reset pushes
/// the first world. Painting answers `paintResult`, after `releasePainting()` when holding.
class FakeThemes final : public ThemeApplying
{
public:
    explicit FakeThemes(const ThemeRecipe &first)
        : m_history(ThemeHistory::starting(first, QDateTime::currentDateTimeUtc()))
    {
    }

    const ThemeHistory &history() const override { return m_history; }
    bool explicitApplyPending() const override { return m_explicitApplyPending; }
    void setExplicitApplyPending(bool pending) override { m_explicitApplyPending = pending; }
    const std::optional<PersonPortrait> &pendingPortrait() const override { return m_portrait; }
    void setPendingPortrait(std::optional<PersonPortrait> portrait) override
    {
        m_portrait = std::move(portrait);
    }

    QCoro::Task<> stageWorld(ThemeRecipe recipe, std::optional<QString> wish) override
    {
        staged.append(recipe);
        m_history.push(recipe, wish, QDateTime::currentDateTimeUtc());
        co_return;
    }
    QCoro::Task<bool> applyWorld(ThemeRecipe recipe, std::optional<QString> wish,
                                 std::optional<QString>) override
    {
        m_history.push(recipe, wish, QDateTime::currentDateTimeUtc());
        co_return true;
    }
    QCoro::Task<bool> undo() override { co_return m_history.stepBack().has_value(); }
    QCoro::Task<bool> redo() override { co_return m_history.stepForward().has_value(); }
    QCoro::Task<bool> reset(std::optional<QString> wish) override
    {
        co_return m_history.resetToFirst(wish, QDateTime::currentDateTimeUtc());
    }
    void saveToMyWorlds() override { ++saves; }
    QCoro::Task<ArtPaintResult> paintCurrentWorld(bool paintingAllowed) override
    {
        paintRequests.append(paintingAllowed);
        const ArtPaintResult result = paintResult;
        if (holdingPainting) {
            OneShotEvent gate = m_paintGate;
            co_await gate;
        }
        co_return result;
    }
    void releasePainting()
    {
        OneShotEvent gate = std::exchange(m_paintGate, OneShotEvent());
        gate.fire();
    }

    QList<ThemeRecipe> staged;
    QList<bool> paintRequests;
    int saves = 0;
    ArtPaintResult paintResult = ArtPaintResult::notNeeded();
    bool holdingPainting = false;

private:
    ThemeHistory m_history;
    bool m_explicitApplyPending = false;
    std::optional<PersonPortrait> m_portrait;
    OneShotEvent m_paintGate;
};

/// My Worlds answering `found` to every search and `outcome` to every apply.
class FakeWorldDirectory final : public WorldDirectory
{
public:
    QList<WorldSummary> summaries() const override { return savedSummaries; }
    WorldSearchResult findWorld(const QString &query) const override
    {
        queries.append(query);
        return found;
    }
    QCoro::Task<WorldApplyOutcome> applyWorld(QString id) override
    {
        appliedIDs.append(id);
        co_return outcome;
    }

    QList<WorldSummary> savedSummaries;
    WorldSearchResult found;
    WorldApplyOutcome outcome;
    mutable QStringList queries;
    QStringList appliedIDs;
};

/// Living worlds answering `answer` to every quote; a run ends with `runReply`, after
/// `releaseRun()` when holding.
class FakeLivingDirector final : public LivingWorldDirecting
{
public:
    explicit FakeLivingDirector(LivingWorldSettings &settings)
        : m_settings(settings)
    {
    }

    std::variant<LivingQuote, LivingUnavailable> quote() const override { return answer; }
    QCoro::Task<QString> startRun(std::optional<QString> hint) override
    {
        runHints.append(hint);
        if (holdingRun) {
            OneShotEvent gate = m_runGate;
            co_await gate;
        }
        co_return runReply;
    }
    LivingWorldSettings &settings() override { return m_settings; }
    void releaseRun()
    {
        OneShotEvent gate = std::exchange(m_runGate, OneShotEvent());
        gate.fire();
    }

    std::variant<LivingQuote, LivingUnavailable> answer;
    QString runReply = QStringLiteral("It's alive.");
    bool holdingRun = false;
    QList<std::optional<QString>> runHints;

private:
    LivingWorldSettings &m_settings;
    OneShotEvent m_runGate;
};

} // namespace brivel::test
