// SPDX-License-Identifier: MIT
#include "dock/takeover/SystemDockPreferences.h"

#include "platform/preferences/PreferenceValues.h"
#include "platform/preferences/PreferenceDomains.h"

namespace brivel {
namespace {

const QString kAutohide = QStringLiteral("autohide");
const QString kAutohideDelay = QStringLiteral("autohide-delay");

} // namespace

SystemDockPreferences::SystemDockPreferences(PreferenceDomains &domains)
    : m_domains(&domains)
{
}

QVariant SystemDockPreferences::value(const QString &key) const
{
    return m_domains->copyValue(domain(), key);
}

std::optional<bool> SystemDockPreferences::autohide() const
{
    return PreferenceValues::toBool(value(kAutohide));
}

std::optional<double> SystemDockPreferences::autohideDelay() const
{
    return PreferenceValues::toDouble(value(kAutohideDelay));
}

bool SystemDockPreferences::setAutohide(std::optional<bool> value)
{
    m_domains->setValue(domain(), kAutohide, value ? QVariant(*value) : QVariant());
    if (!m_domains->synchronize(domain()))
        return false;
    // A write counts only once it reads back: the Dock or another process may have refused it.
    return autohide() == value;
}

bool SystemDockPreferences::setAutohideDelay(std::optional<double> value)
{
    m_domains->setValue(domain(), kAutohideDelay, value ? QVariant(*value) : QVariant());
    if (!m_domains->synchronize(domain()))
        return false;
    return autohideDelay() == value;
}

std::optional<double> SystemDockPreferences::tileSize() const
{
    return PreferenceValues::numberOnly(value(QStringLiteral("tilesize")));
}

std::optional<double> SystemDockPreferences::largeSize() const
{
    return PreferenceValues::numberOnly(value(QStringLiteral("largesize")));
}

std::optional<bool> SystemDockPreferences::magnification() const
{
    return PreferenceValues::toBool(value(QStringLiteral("magnification")));
}

DockOrientation SystemDockPreferences::orientation() const
{
    const QVariant stored = value(QStringLiteral("orientation"));
    if (stored.typeId() != QMetaType::QString)
        return DockOrientation::Bottom;
    return dockOrientationFromString(stored.toString()).value_or(DockOrientation::Bottom);
}

QVariantMap SystemDockPreferences::persistentApps() const
{
    QVariantMap tiles;
    for (const QString &key :
         {QStringLiteral("persistent-apps"), QStringLiteral("persistent-others")}) {
        const QVariant stored = value(key);
        if (stored.isValid())
            tiles.insert(key, stored);
    }
    return tiles;
}

} // namespace brivel
