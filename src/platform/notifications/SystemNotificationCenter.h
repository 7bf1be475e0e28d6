// SPDX-License-Identifier: MIT
#pragma once

#include "platform/notifications/UserNotificationCentering.h"

#include <QDBusConnection>

namespace brivel {

/// Notifications through the session bus's "org.freedesktop.Notifications". Nobody asks the user
/// for permission there: a server that answers counts as granted, no server as unknown.
class SystemNotificationCenter final : public UserNotificationCentering
{
public:
    explicit SystemNotificationCenter(QDBusConnection bus = QDBusConnection::sessionBus());

    QCoro::Task<PermissionStatus> permissionStatus() override;
    /// Nothing to ask: a notification server shows every app's notifications.
    QCoro::Task<> requestAuthorization() override;
    void post(const QString &title, const QString &body) override;

private:
    QDBusConnection m_bus;
};

} // namespace brivel
