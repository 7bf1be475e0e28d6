// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QDBusMessage;

namespace brivel {

/// The badge counters that apps announce on the session bus with the LauncherEntry protocol:
/// `com.canonical.Unity.LauncherEntry.Update(s app_uri, a{sv} properties)`, from any sender and
/// any object path. It keeps the last properties of each app, later updates merged into earlier
/// ones key by key, and forgets an app's properties when the sender that last announced them
/// leaves the bus.
///
/// Any client may send, so only "application://<id>" URIs whose id is one plain file name
/// ending in ".desktop" and naming a desktop entry in the XDG applications folders are kept, and
/// at most `maximumEntries` apps (updates of a new app beyond that are ignored). Main thread.
///
/// Signals: `updated` after every Update or departure that changed what is kept.
class LauncherEntrySignals final : public QObject
{
    Q_OBJECT
public:
    static constexpr int maximumEntries = 256;

    /// What one app announced.
    struct Entry
    {
        QString desktopId; // e.g. "org.example.Mail.desktop"
        QString entryPath; // the desktop entry's file found for it
        QString sender;    // the unique bus name of its last Update
        QVariantMap properties;

        friend bool operator==(const Entry &, const Entry &) = default;
    };

    /// Listens on `bus` once `subscribe` succeeded. The connection is copied.
    explicit LauncherEntrySignals(const QDBusConnection &bus, QObject *parent = nullptr);
    ~LauncherEntrySignals() override;

    /// Whether the bus is connected.
    bool isConnected() const;
    bool isSubscribed() const { return m_subscribed; }
    /// Subscribes to the Update signal and to departures from the bus; true once subscribed
    /// (at once when already). False without a connected bus.
    bool subscribe();

    /// The kept announcements by app URI.
    const QMap<QString, Entry> &entries() const { return m_entries; }

Q_SIGNALS:
    void updated();

private Q_SLOTS:
    void onUpdate(const QDBusMessage &message);
    void onNameOwnerChanged(const QString &name, const QString &oldOwner, const QString &newOwner);

private:
    QDBusConnection m_bus;
    bool m_subscribed = false;
    QMap<QString, Entry> m_entries;
};

} // namespace brivel
