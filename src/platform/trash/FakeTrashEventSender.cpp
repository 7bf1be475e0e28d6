// SPDX-License-Identifier: MIT
#include "platform/trash/FakeTrashEventSender.h"

namespace brivel {

QCoro::Task<std::optional<TrashEventReply>> FakeTrashEventSender::send(TrashEvent event)
{
    const int kind = int(event.kind);
    m_events.append(std::move(event));
    const std::optional<TrashEventReply> reply = m_replies.value(kind, TrashEventReply{});
    co_return reply;
}

QCoro::Task<AutomationPermission> FakeTrashEventSender::automationPermission(bool askIfNeeded)
{
    m_permissionQueries.append(askIfNeeded);
    co_return m_permission;
}

void FakeTrashEventSender::setReply(TrashEvent::Kind kind, std::optional<TrashEventReply> reply)
{
    m_replies.insert(int(kind), std::move(reply));
}

} // namespace brivel
