// SPDX-License-Identifier: MIT
#pragma once

#include <QCoroTask>
#include <QString>

namespace brivel {

/// Whether the app may show notifications to the user.
enum class PermissionStatus {
    NotAsked,
    Denied,
    Granted,
    Unknown,
};

/// The desktop's notification centre as the app uses it: ask whether notifications can be shown,
/// and post one. Main thread; never throws.
class UserNotificationCentering
{
public:
    virtual ~UserNotificationCentering() = default;

    virtual QCoro::Task<PermissionStatus> permissionStatus() = 0;
    /// Shows a notification with a title and a line of plain text; nothing when it cannot.
    virtual void post(const QString &title, const QString &body) = 0;
};

} // namespace brivel
