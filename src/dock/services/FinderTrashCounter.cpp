// SPDX-License-Identifier: MIT
#include "dock/services/FinderTrashCounter.h"

#include "platform/trash/FinderEventSending.h"

namespace brivel {

namespace {

// Holds the sender across the awaits: the counter may go while the file manager answers.
QCoro::Task<FinderTrashCount> countFinderTrashTask(std::shared_ptr<FinderEventSending> sender)
{
    switch (co_await sender->automationPermission(false)) {
    case AutomationPermission::NotYetAsked:
    case AutomationPermission::Denied:
        co_return FinderTrashCount{FinderTrashCount::Kind::NotPermitted, 0};
    case AutomationPermission::FinderNotRunning:
        co_return FinderTrashCount{FinderTrashCount::Kind::Unavailable, 0};
    case AutomationPermission::Allowed:
        break;
    }
    const std::optional<FinderEventReply> reply
        = co_await sender->send(FinderTrashEvent::of(FinderTrashEvent::Kind::CountItems));
    if (!reply || !reply->integer)
        co_return FinderTrashCount{FinderTrashCount::Kind::Unavailable, 0};
    co_return FinderTrashCount{FinderTrashCount::Kind::Items, *reply->integer};
}

} // namespace

QCoro::Task<FinderTrashCount> FinderTrashCounter::count()
{
    return countFinderTrashTask(m_sender);
}

} // namespace brivel
