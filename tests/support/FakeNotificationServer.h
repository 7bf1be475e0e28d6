// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QList>
#include <QVariantList>

namespace brivel::test {

/// The notification server of a desktop, as far as the app talks to it: it answers who it is and
/// keeps every notification it is given. Answers on the thread of the connection it is
/// registered on, while that thread's event loop runs.
class FakeNotificationServer final : public QDBusVirtualObject
{
public:
    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() == QStringLiteral("GetServerInformation")) {
            connection.send(message.createReply({QStringLiteral("fake"), QStringLiteral("test"),
                                                 QStringLiteral("1"), QStringLiteral("1.2")}));
            return true;
        }
        if (message.member() == QStringLiteral("Notify")) {
            notified.append(message.arguments());
            connection.send(message.createReply(QVariantList{1u}));
            return true;
        }
        return false;
    }

    /// Registers the server on `bus`; false when the name or the path is taken.
    bool registerOn(QDBusConnection bus)
    {
        return bus.registerVirtualObject(path, this) && bus.registerService(service);
    }
    static void unregisterFrom(QDBusConnection bus)
    {
        bus.unregisterService(service);
        bus.unregisterObject(path);
    }

    /// Each Notify call's arguments: app name, replaced id, icon, summary, body, actions, hints,
    /// timeout.
    QList<QVariantList> notified;
};

} // namespace brivel::test
