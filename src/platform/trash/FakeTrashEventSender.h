// SPDX-License-Identifier: MIT
#pragma once

#include "platform/trash/TrashEventSending.h"

#include <QHash>
#include <QList>

namespace brivel {

/// A file manager for tests: records every request and answers each kind as scripted (by default
/// a reply without result); the permission is scripted too.
class FakeTrashEventSender final : public TrashEventSending
{
public:
    QCoro::Task<std::optional<TrashEventReply>> send(TrashEvent event) override;
    QCoro::Task<AutomationPermission> automationPermission(bool askIfNeeded) override;

    /// From now on requests of `kind` answer `reply` (none = the request fails).
    void setReply(TrashEvent::Kind kind, std::optional<TrashEventReply> reply);
    void setPermission(AutomationPermission permission) { m_permission = permission; }

    const QList<TrashEvent> &events() const { return m_events; }
    /// The ask flag of every permission query, in order.
    const QList<bool> &permissionQueries() const { return m_permissionQueries; }

private:
    QHash<int, std::optional<TrashEventReply>> m_replies;
    AutomationPermission m_permission = AutomationPermission::Allowed;
    QList<TrashEvent> m_events;
    QList<bool> m_permissionQueries;
};

} // namespace brivel
