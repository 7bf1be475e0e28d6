// SPDX-License-Identifier: MIT
#pragma once

#include "platform/hostdesktop/HostSetting.h"

#include <QDBusConnection>
#include <QStringList>

namespace brivel {

/// HostSettings over the session's own services: GSettings through GIO (dconf on a desktop) and
/// xfconf over its D-Bus service on `bus`. Every write waits until the service has it, so a
/// record is never deleted before its value is back. Main thread.
class SystemHostSettings final : public HostSettings
{
public:
    explicit SystemHostSettings(QDBusConnection bus = QDBusConnection::sessionBus());

    std::optional<HostSettingValue> read(const HostSettingAddress &address) override;
    bool write(const HostSettingAddress &address, const std::optional<QString> &value) override;

    std::optional<QStringList> readStringList(const HostSettingAddress &address) override;
    QStringList xfconfProperties(const QString &channel, const QString &base) override;

private:
    QDBusConnection m_bus;
};

} // namespace brivel
