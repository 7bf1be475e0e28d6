// SPDX-License-Identifier: MIT
#include "wish/WishStatus.h"

namespace brivel {

WishStatus WishStatus::painting(const QString &reply, const QDateTime &since)
{
    WishStatus status(Kind::Painting);
    status.m_text = reply;
    status.m_since = since;
    return status;
}

WishStatus WishStatus::replied(const QString &reply)
{
    WishStatus status(Kind::Replied);
    status.m_text = reply;
    return status;
}

WishStatus WishStatus::failed(const QString &reason)
{
    WishStatus status(Kind::Failed);
    status.m_text = reason;
    return status;
}

WishStatus WishStatus::choosingWorld(const QList<WorldChoice> &choices)
{
    WishStatus status(Kind::ChoosingWorld);
    status.m_choices = choices;
    return status;
}

WishStatus WishStatus::confirmingLife(const LivingQuote &quote, const std::optional<QString> &hint)
{
    WishStatus status(Kind::ConfirmingLife);
    status.m_quote = quote;
    status.m_hint = hint;
    return status;
}

WishStatus WishStatus::animating(const QString &worldName, const QDateTime &since)
{
    WishStatus status(Kind::Animating);
    status.m_text = worldName;
    status.m_since = since;
    return status;
}

} // namespace brivel
