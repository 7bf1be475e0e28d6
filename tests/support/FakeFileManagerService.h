// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>

namespace brivel::test {

/// A file manager on the session bus (its own connection) that records what it was asked to show:
/// the URIs of ShowItems, ShowFolders and ShowItemProperties calls.
class FakeFileManagerService final : public QDBusVirtualObject
{
public:
    FakeFileManagerService()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                              QStringLiteral("fake-file-manager")))
    {
    }
    ~FakeFileManagerService() override
    {
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
        m_bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-file-manager"));
    }

    /// False without a session bus.
    bool start()
    {
        return m_bus.isConnected()
               && m_bus.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), this)
               && m_bus.registerService(QStringLiteral("org.freedesktop.FileManager1"));
    }

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.arguments().size() != 2)
            return false;
        if (message.member() == QLatin1String("ShowItems"))
            shownItems.append(message.arguments().constFirst().toStringList());
        else if (message.member() == QLatin1String("ShowFolders"))
            shownFolders.append(message.arguments().constFirst().toStringList());
        else if (message.member() == QLatin1String("ShowItemProperties"))
            shownProperties.append(message.arguments().constFirst().toStringList());
        else
            return false;
        connection.send(message.createReply());
        return true;
    }

    QStringList shownItems;
    QStringList shownFolders;
    QStringList shownProperties;

private:
    QDBusConnection m_bus;
};

} // namespace brivel::test
