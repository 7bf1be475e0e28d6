// SPDX-License-Identifier: MIT
#include "platform/badges/LauncherEntrySignals.h"

#include "platform/files/PlainFileName.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace brivel {

namespace {

const QString kLauncherEntryInterface = u"com.canonical.Unity.LauncherEntry"_s;
const QString kApplicationScheme = u"application://"_s;

// The desktop entry an app URI names, or nothing for a URI that names none safely: the id must
// be one plain file name ending in ".desktop", so a sender can never point the lookup elsewhere.
QString launcherEntryPath(const QString &uri, QString *desktopId)
{
    if (!uri.startsWith(kApplicationScheme))
        return {};
    const QString id = uri.mid(kApplicationScheme.size());
    if (!isPlainFileName(id) || !id.endsWith(u".desktop"_s) || id.size() <= 8)
        return {};
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    if (!path.isEmpty())
        *desktopId = id;
    return path;
}

} // namespace

LauncherEntrySignals::LauncherEntrySignals(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
}

LauncherEntrySignals::~LauncherEntrySignals() = default;

bool LauncherEntrySignals::isConnected() const
{
    return m_bus.isConnected();
}

bool LauncherEntrySignals::subscribe()
{
    if (m_subscribed)
        return true;
    if (!m_bus.isConnected())
        return false;
    // Any sender and any object path: every app announces from a path of its own.
    const bool updates = m_bus.connect(QString(), QString(), kLauncherEntryInterface, u"Update"_s,
                                       this, SLOT(onUpdate(QDBusMessage)));
    const bool departures = m_bus.connect(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                          u"org.freedesktop.DBus"_s, u"NameOwnerChanged"_s, this,
                                          SLOT(onNameOwnerChanged(QString, QString, QString)));
    m_subscribed = updates && departures;
    // The match rules go out without waiting for the bus. One call answered after them makes sure
    // they are in force, so that nothing announced after the subscription can be missed.
    if (m_subscribed && m_bus.interface())
        m_bus.interface()->isServiceRegistered(u"org.freedesktop.DBus"_s);
    return m_subscribed;
}

void LauncherEntrySignals::onUpdate(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || arguments.at(0).typeId() != QMetaType::QString
        || !arguments.at(1).canConvert<QDBusArgument>())
        return;
    const QString uri = arguments.at(0).toString();
    const QDBusArgument argument = arguments.at(1).value<QDBusArgument>();
    if (argument.currentSignature() != u"a{sv}"_s)
        return;
    const QVariantMap properties = qdbus_cast<QVariantMap>(argument);

    auto found = m_entries.find(uri);
    if (found == m_entries.end()) {
        if (m_entries.size() >= maximumEntries)
            return;
        QString desktopId;
        const QString path = launcherEntryPath(uri, &desktopId);
        if (path.isEmpty())
            return;
        found = m_entries.insert(uri, Entry{desktopId, path, message.service(), {}});
    }
    found->sender = message.service();
    // Only what the badges read is kept: any program on the bus may send keys without end.
    for (const QString &key : {u"count"_s, u"count-visible"_s}) {
        if (const auto it = properties.constFind(key); it != properties.cend())
            found->properties.insert(key, it.value());
    }
    Q_EMIT updated();
}

void LauncherEntrySignals::onNameOwnerChanged(const QString &name, const QString &oldOwner,
                                              const QString &newOwner)
{
    Q_UNUSED(oldOwner);
    if (!newOwner.isEmpty() || !name.startsWith(u':'))
        return;
    bool removed = false;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->sender == name) {
            it = m_entries.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed)
        Q_EMIT updated();
}

} // namespace brivel
