// SPDX-License-Identifier: MIT
#pragma once

#include "platform/trash/AutomationPermission.h"
#include "platform/trash/TrashEvent.h"

#include <QCoroTask>

#include <optional>

namespace brivel {

/// Sends Trash requests to the file manager. Main thread; the work itself never blocks it. Calls
/// are independent of each other. Never throws.
class TrashEventSending
{
public:
    virtual ~TrashEventSending() = default;
    /// The reply, or none when the request failed (nothing was done, no reason given).
    virtual QCoro::Task<std::optional<TrashEventReply>> send(TrashEvent event) = 0;
    /// Whether requests may be sent; `askIfNeeded` lets the system ask the user first.
    virtual QCoro::Task<AutomationPermission> automationPermission(bool askIfNeeded) = 0;
};

} // namespace brivel
