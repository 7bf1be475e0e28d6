// SPDX-License-Identifier: MIT
#include "desktop/items/SystemFileManagerTrash.h"

#include "platform/trash/TrashEventSending.h"

namespace brivel {

namespace {

// Holds the sender across the await, so a SystemFileManagerTrash destroyed meanwhile harms nothing.
QCoro::Task<bool> answeredByFileManager(std::shared_ptr<TrashEventSending> sender, TrashEvent event)
{
    const std::optional<TrashEventReply> reply = co_await sender->send(std::move(event));
    co_return reply.has_value();
}

} // namespace

SystemFileManagerTrash::SystemFileManagerTrash(std::shared_ptr<TrashEventSending> sender)
    : m_sender(std::move(sender))
{
}

QCoro::Task<std::optional<bool>> SystemFileManagerTrash::warnsBeforeEmptying()
{
    const std::shared_ptr<TrashEventSending> sender = m_sender;
    const std::optional<TrashEventReply> reply = co_await sender->send(
        TrashEvent::of(TrashEvent::Kind::ReadWarning));
    co_return reply ? reply->boolean : std::nullopt;
}

QCoro::Task<bool> SystemFileManagerTrash::setWarnsBeforeEmptying(bool warns)
{
    return answeredByFileManager(m_sender, TrashEvent::writeWarning(warns));
}

QCoro::Task<bool> SystemFileManagerTrash::emptyTrash()
{
    return answeredByFileManager(m_sender, TrashEvent::of(TrashEvent::Kind::Empty));
}

QCoro::Task<bool> SystemFileManagerTrash::openTrash()
{
    // The sender brings the file manager's window forward itself.
    return answeredByFileManager(m_sender, TrashEvent::of(TrashEvent::Kind::OpenTrash));
}

QCoro::Task<bool> SystemFileManagerTrash::moveToTrash(QList<QUrl> urls)
{
    return answeredByFileManager(m_sender, TrashEvent::moveToTrash(std::move(urls)));
}

QCoro::Task<AutomationPermission> SystemFileManagerTrash::automationPermission(bool askIfNeeded)
{
    return m_sender->automationPermission(askIfNeeded);
}

} // namespace brivel
