// SPDX-License-Identifier: MIT
#pragma once

#include "platform/hostdesktop/HostDesktop.h"
#include "platform/hostdesktop/HostSetting.h"

#include <QMap>
#include <QSet>

#include <memory>

namespace brivel::test {

/// Settings of a pretend desktop, kept in memory: a setting is reachable once `values` has an
/// entry for it (unset = {false, default}); `refused` ones never take a write.
class FakeHostSettings final : public HostSettings
{
public:
    QMap<QString, HostSettingValue> values; // by HostSettingAddress::describe()
    QMap<QString, QString> defaults;        // what an unset setting reads as
    QSet<QString> refused;
    QMap<QString, QStringList> schemaKeys; // what gsettingsKeys answers, by schema
    int writes = 0;

    void add(const HostSettingAddress &address, HostSettingValue value, QString defaultValue = {})
    {
        values.insert(address.describe(), value);
        defaults.insert(address.describe(), defaultValue);
    }
    std::optional<HostSettingValue> value(const HostSettingAddress &address) const
    {
        if (!values.contains(address.describe()))
            return std::nullopt;
        return values.value(address.describe());
    }

    std::optional<HostSettingValue> read(const HostSettingAddress &address) override
    {
        return value(address);
    }
    bool write(const HostSettingAddress &address, const std::optional<QString> &v) override
    {
        ++writes;
        const QString name = address.describe();
        if (!values.contains(name) || refused.contains(name))
            return false;
        values[name] = v ? HostSettingValue{true, *v}
                         : HostSettingValue{false, defaults.value(name)};
        return true;
    }
    std::optional<QStringList> readStringList(const HostSettingAddress &) override
    {
        return std::nullopt;
    }
    QStringList xfconfProperties(const QString &, const QString &) override { return {}; }
    QStringList gsettingsKeys(const QString &schema) override { return schemaKeys.value(schema); }

    /// A session running Plank and xfdesktop, with the settings Brivel takes over in each at the
    /// user's values: a desktop whose dock and desktop icons are found.
    static HostDesktopSession plankAndXfdesktopSession()
    {
        HostDesktopSession session;
        session.programs = {QStringLiteral("plank"), QStringLiteral("xfdesktop")};
        return session;
    }
    static std::unique_ptr<FakeHostSettings> plankAndXfdesktop()
    {
        auto settings = std::make_unique<FakeHostSettings>();
        const QString plank = QStringLiteral("net.launchpad.plank.dock.settings");
        const QString dock1 = QStringLiteral("/net/launchpad/plank/docks/dock1/");
        settings->add({HostBackend::GSettings, plank, dock1, QStringLiteral("hide-mode")},
                      {false, QStringLiteral("'intelligent'")}, QStringLiteral("'intelligent'"));
        settings->add({HostBackend::GSettings, plank, dock1, QStringLiteral("unhide-delay")},
                      {false, QStringLiteral("0")}, QStringLiteral("0"));
        settings->add({HostBackend::Xfconf, QStringLiteral("xfce4-desktop"), QString(),
                       QStringLiteral("/desktop-icons/style")},
                      {true, QStringLiteral("int32 2")});
        return settings;
    }
};

} // namespace brivel::test
