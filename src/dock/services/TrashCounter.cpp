// SPDX-License-Identifier: MIT
#include "dock/services/TrashCounter.h"

#include "platform/trash/TrashEventSending.h"

namespace brivel {

namespace {

// Holds the sender across the awaits: the counter may go while the file manager answers.
QCoro::Task<TrashCount> countTrashTask(std::shared_ptr<TrashEventSending> sender)
{
    switch (co_await sender->automationPermission(false)) {
    case AutomationPermission::NotYetAsked:
    case AutomationPermission::Denied:
        co_return TrashCount{TrashCount::Kind::NotPermitted, 0};
    case AutomationPermission::FileManagerNotRunning:
        co_return TrashCount{TrashCount::Kind::Unavailable, 0};
    case AutomationPermission::Allowed:
        break;
    }
    const std::optional<TrashEventReply> reply = co_await sender->send(
        TrashEvent::of(TrashEvent::Kind::CountItems));
    if (!reply || !reply->integer)
        co_return TrashCount{TrashCount::Kind::Unavailable, 0};
    co_return TrashCount{TrashCount::Kind::Items, *reply->integer};
}

} // namespace

QCoro::Task<TrashCount> TrashCounter::count()
{
    return countTrashTask(m_sender);
}

} // namespace brivel
