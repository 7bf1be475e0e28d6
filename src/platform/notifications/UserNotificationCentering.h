// SPDX-License-Identifier: MIT
#pragma once

#include <QCoroTask>
#include <QString>

namespace brivel {

/// Whether the app may use something the system guards: notifications here, and every kind of
/// access the permissions list shows.
enum class PermissionStatus {
    NotAsked,
    Denied,
    Granted,
    Unknown,
    /// The system refused, and only its own settings can change that.
    BlockedInSystemSettings,
};

/// The desktop's notification centre as the app uses it: ask whether notifications can be shown,
/// ask for them, and post one. Main thread; never throws.
class UserNotificationCentering
{
public:
    virtual ~UserNotificationCentering() = default;

    virtual QCoro::Task<PermissionStatus> permissionStatus() = 0;
    /// Asks the user to allow alerts and sounds, once the app has said why; finishes when the
    /// answer is in. permissionStatus() tells the outcome.
    virtual QCoro::Task<> requestAuthorization() = 0;
    /// Shows a notification with a title and a line of plain text; nothing when it cannot.
    virtual void post(const QString &title, const QString &body) = 0;
};

} // namespace brivel
