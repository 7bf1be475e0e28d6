// SPDX-License-Identifier: MIT
#pragma once

#include "platform/hostdesktop/HostSetting.h"

#include <QMap>
#include <QSet>

namespace brivel::test {

/// Settings of a pretend desktop, kept in memory: a setting is reachable once `values` has an
/// entry for it (unset = {false, default}); `refused` ones never take a write.
class FakeHostSettings final : public HostSettings
{
public:
    QMap<QString, HostSettingValue> values; // by HostSettingAddress::describe()
    QMap<QString, QString> defaults;        // what an unset setting reads as
    QSet<QString> refused;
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
};

} // namespace brivel::test
