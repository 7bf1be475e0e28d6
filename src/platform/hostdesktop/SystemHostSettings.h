// SPDX-License-Identifier: MIT
#pragma once

#include "platform/hostdesktop/HostSetting.h"

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QStringList>

namespace brivel {

/// HostSettings over the session's own services: GSettings through GIO (dconf on a desktop),
/// xfconf over its D-Bus service on `bus`, whether Caja runs to draw its desktop (its name on
/// the bus; started again for the desktop when given back), and PCManFM-Qt's desktop over its
/// own D-Bus interface (the instance is the bus's id and the profile it runs with, so a record never
/// reaches another login's session; where it quit with its desktop, turning the desktop on
/// starts it again with that profile, unless it ran as a daemon and the user ended it). Every write waits until the service or program has it,
/// so a record is never deleted before its value is back. Main thread.
class SystemHostSettings final : public HostSettings
{
public:
    explicit SystemHostSettings(QDBusConnection bus = QDBusConnection::sessionBus());

    std::optional<HostSettingValue> read(const HostSettingAddress &address) override;
    bool write(const HostSettingAddress &address, const std::optional<QString> &value) override;

    bool holds(const HostSettingAddress &address, const QString &value) override;
    bool fitsType(const HostSettingAddress &address, const QString &value) override;
    std::optional<QStringList> readStringList(const HostSettingAddress &address) override;
    QStringList xfconfProperties(const QString &channel, const QString &base) override;
    QStringList xfconfArray(const QString &channel, const QString &property) override;
    QStringList gsettingsKeys(const QString &schema) override;
    QString gsettingsSummary(const HostSettingAddress &address) override;
    QStringList dconfFolders(const QString &path) override;
    QString programInstance(const QString &program) override;
    QString sessionId() override;
    bool hasEnded(const HostSettingAddress &address) override;

private:
    std::optional<HostSettingValue> readProgram(const HostSettingAddress &address);
    bool writeProgram(const HostSettingAddress &address, const std::optional<QString> &value);
    bool startCaja();
    /// Watches xfdesktop a moment after its icons were turned back on; one that runs without its
    /// name on the bus then is ended and started again.
    void keepXfdesktopServing();
    /// Starts `program` and waits until it holds `busName`; false at the deadline, or at once
    /// when the program ends first.
    bool waitForStart(const QString &program, const QStringList &arguments, const QString &busName,
                      QDeadlineTimer deadline);

    QDBusConnection m_bus;
};

} // namespace brivel
