// SPDX-License-Identifier: MIT
#include "desktop/items/SystemFinderTrash.h"

#include "platform/trash/FinderEventSending.h"

namespace brivel {

namespace {

// Holds the sender across the await, so a SystemFinderTrash destroyed meanwhile harms nothing.
QCoro::Task<bool> answeredByFinder(std::shared_ptr<FinderEventSending> sender, FinderTrashEvent event)
{
    const std::optional<FinderEventReply> reply = co_await sender->send(std::move(event));
    co_return reply.has_value();
}

} // namespace

SystemFinderTrash::SystemFinderTrash(std::shared_ptr<FinderEventSending> sender)
    : m_sender(std::move(sender))
{
}

QCoro::Task<std::optional<bool>> SystemFinderTrash::warnsBeforeEmptying()
{
    const std::shared_ptr<FinderEventSending> sender = m_sender;
    const std::optional<FinderEventReply> reply =
        co_await sender->send(FinderTrashEvent::of(FinderTrashEvent::Kind::ReadWarning));
    co_return reply ? reply->boolean : std::nullopt;
}

QCoro::Task<bool> SystemFinderTrash::setWarnsBeforeEmptying(bool warns)
{
    return answeredByFinder(m_sender, FinderTrashEvent::writeWarning(warns));
}

QCoro::Task<bool> SystemFinderTrash::emptyTrash()
{
    return answeredByFinder(m_sender, FinderTrashEvent::of(FinderTrashEvent::Kind::Empty));
}

QCoro::Task<bool> SystemFinderTrash::openTrash()
{
    // The sender brings the file manager's window forward itself.
    return answeredByFinder(m_sender, FinderTrashEvent::of(FinderTrashEvent::Kind::OpenTrash));
}

QCoro::Task<bool> SystemFinderTrash::moveToTrash(QList<QUrl> urls)
{
    return answeredByFinder(m_sender, FinderTrashEvent::moveToTrash(std::move(urls)));
}

QCoro::Task<AutomationPermission> SystemFinderTrash::automationPermission(bool askIfNeeded)
{
    return m_sender->automationPermission(askIfNeeded);
}

} // namespace brivel
