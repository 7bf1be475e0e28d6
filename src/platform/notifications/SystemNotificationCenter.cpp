// SPDX-License-Identifier: MIT
#include "platform/notifications/SystemNotificationCenter.h"

#include <QCoroSignal>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <memory>

namespace brivel {
namespace {

QDBusMessage notificationsCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                          QStringLiteral("/org/freedesktop/Notifications"),
                                          QStringLiteral("org.freedesktop.Notifications"), method);
}

} // namespace

SystemNotificationCenter::SystemNotificationCenter(QDBusConnection bus)
    : m_bus(std::move(bus))
{
}

QCoro::Task<PermissionStatus> SystemNotificationCenter::permissionStatus()
{
    if (!m_bus.isConnected())
        co_return PermissionStatus::Unknown;
    // A short timeout: without a server the bus answers at once, but a hung one must not stall.
    auto watcher = std::make_unique<QDBusPendingCallWatcher>(
        m_bus.asyncCall(notificationsCall(QStringLiteral("GetServerInformation")), 2000));
    if (!watcher->isFinished())
        co_await qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    co_return watcher->isError() ? PermissionStatus::Unknown : PermissionStatus::Granted;
}

QCoro::Task<> SystemNotificationCenter::requestAuthorization()
{
    co_return;
}

void SystemNotificationCenter::post(const QString &title, const QString &body)
{
    if (!m_bus.isConnected())
        return;
    QDBusMessage call = notificationsCall(QStringLiteral("Notify"));
    call << QStringLiteral("Brivel") << 0u << QString() << title << body << QStringList()
         << QVariantMap() << -1;
    m_bus.asyncCall(call);
}

} // namespace brivel
