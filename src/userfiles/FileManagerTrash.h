// SPDX-License-Identifier: MIT
#pragma once

#include "platform/trash/AutomationPermission.h"

#include <QList>
#include <QUrl>

#include <QCoroTask>

#include <optional>

namespace brivel {

/// The file manager's own Trash operations. A false or none means the file manager did not do
/// it; nothing else is reported. Main thread; never throws; calls are independent.
class FileManagerTrash
{
public:
    virtual ~FileManagerTrash() = default;
    /// The warn-before-emptying option; none when unknown.
    virtual QCoro::Task<std::optional<bool>> warnsBeforeEmptying() = 0;
    virtual QCoro::Task<bool> setWarnsBeforeEmptying(bool warns) = 0;
    virtual QCoro::Task<bool> emptyTrash() = 0;
    virtual QCoro::Task<bool> openTrash() = 0;
    virtual QCoro::Task<bool> moveToTrash(QList<QUrl> urls) = 0;
    virtual QCoro::Task<AutomationPermission> automationPermission(bool askIfNeeded) = 0;
};

} // namespace brivel
