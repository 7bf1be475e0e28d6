// SPDX-License-Identifier: MIT
#pragma once

#include "living/LivingQuote.h"
#include "recipe/WorldChoice.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace brivel {

/// What the wish session is doing or last said. Built through the factories, so each case
/// carries exactly its own payload; equal when the cases and payloads are equal.
class WishStatus
{
public:
    enum class Kind {
        Idle,           // nothing to show
        Thinking,       // the interpreter is working on the wish
        Painting,       // a new look is being painted; `text()` is the reply to show, `since()`
        Replied,        // a finished wish: `text()`
        Failed,         // the wish could not be carried out: `text()` says why
        ChoosingWorld,  // several saved worlds match: `choices()`
        ConfirmingLife, // the Bring to Life cost question is open: `quote()`, `hint()`
        Animating,      // a Bring to Life run is in progress: `text()` names the world; `since()`
    };

    WishStatus() = default;
    static WishStatus idle() { return {}; }
    static WishStatus thinking() { return WishStatus(Kind::Thinking); }
    static WishStatus painting(const QString &reply, const QDateTime &since);
    static WishStatus replied(const QString &reply);
    static WishStatus failed(const QString &reason);
    static WishStatus choosingWorld(const QList<WorldChoice> &choices);
    static WishStatus confirmingLife(const LivingQuote &quote, const std::optional<QString> &hint);
    static WishStatus animating(const QString &worldName, const QDateTime &since);

    Kind kind() const { return m_kind; }
    /// The reply, reason or world name; empty for the cases without text.
    const QString &text() const { return m_text; }
    /// When painting or animating began; invalid for the other cases.
    const QDateTime &since() const { return m_since; }
    const QList<WorldChoice> &choices() const { return m_choices; }
    /// Present exactly for ConfirmingLife.
    const std::optional<LivingQuote> &quote() const { return m_quote; }
    /// The motion hint of ConfirmingLife; none when there is none.
    const std::optional<QString> &hint() const { return m_hint; }

    friend bool operator==(const WishStatus &, const WishStatus &) = default;

private:
    explicit WishStatus(Kind kind)
        : m_kind(kind)
    {
    }

    Kind m_kind = Kind::Idle;
    QString m_text;
    QDateTime m_since;
    QList<WorldChoice> m_choices;
    std::optional<LivingQuote> m_quote;
    std::optional<QString> m_hint;
};

} // namespace brivel
