// SPDX-License-Identifier: MIT
#pragma once

#include "platform/hostdesktop/HostSetting.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace brivel {

class Preferences;

/// The system Dock's auto-hide settings as they were before Brivel changed them; absent = the
/// key was not set. When the session's desktop has a dock or panels of its own, `host` holds
/// their settings instead (where each lives, its exact value, whether it was set) and the two
/// stand-in fields stay absent. Equal when all fields are equal (absent equals absent).
struct SystemDockRecord
{
    std::optional<bool> originalAutohide;
    std::optional<double> originalAutohideDelay;
    QList<HostSettingRecord> host = {};
    /// Loaded from data that did not decode, or stored so when the user defaults' file itself
    /// was lost: the user's values are lost, and what Brivel wrote is given the defaults back
    /// instead.
    bool isDamaged = false;

    friend bool operator==(const SystemDockRecord &, const SystemDockRecord &) = default;

    /// {"originalAutohide": bool, "originalAutohideDelay": number, "host": [records],
    /// "damaged": true}, absent fields, an empty host list and "damaged" false left out, so a
    /// user who never set either key gets {}.
    QJsonObject toJson() const;
    /// None unless `json` is an object whose members are each missing, null or of their type
    /// (every host record decoding).
    static std::optional<SystemDockRecord> fromJson(const QJsonValue &json);
};

/// Keeps the record under the user-defaults key "systemDock.record" as Data holding its JSON. The
/// record's presence is the program's memory, across crashes and launches, that the system's dock
/// is hidden by it. `defaults` must outlive the store.
class SystemDockRecordStore
{
public:
    static QString key() { return QStringLiteral("systemDock.record"); }

    explicit SystemDockRecordStore(Preferences &defaults);

    /// None when the key holds no data. Data that does not decode is logged and loads as a damaged
    /// record with no values, so restoring it gives the dock its defaults.
    std::optional<SystemDockRecord> load() const;
    /// Stores the record and writes it to disk. False when it cannot be encoded (a delay that is
    /// not finite) or could not be written; then no record is left behind.
    bool save(const SystemDockRecord &record);
    void remove();

private:
    Preferences *m_defaults;
};

} // namespace brivel
