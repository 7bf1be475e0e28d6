// SPDX-License-Identifier: MIT
#include "platform/trash/FakeFinderEventSender.h"

namespace brivel {

QCoro::Task<std::optional<FinderEventReply>> FakeFinderEventSender::send(FinderTrashEvent event)
{
    const int kind = int(event.kind);
    m_events.append(std::move(event));
    const std::optional<FinderEventReply> reply = m_replies.value(kind, FinderEventReply{});
    co_return reply;
}

QCoro::Task<AutomationPermission> FakeFinderEventSender::automationPermission(bool askIfNeeded)
{
    m_permissionQueries.append(askIfNeeded);
    co_return m_permission;
}

void FakeFinderEventSender::setReply(FinderTrashEvent::Kind kind, std::optional<FinderEventReply> reply)
{
    m_replies.insert(int(kind), std::move(reply));
}

} // namespace brivel
