// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace brivel {

class UserDefaults;

/// Apple Dock's auto-hide settings as they were before Brivel changed them; absent = the key was
/// not set. Equal when both fields are equal (absent equals absent).
struct SystemDockRecord
{
    std::optional<bool> originalAutohide;
    std::optional<double> originalAutohideDelay;

    friend bool operator==(const SystemDockRecord &, const SystemDockRecord &) = default;

    /// {"originalAutohide": bool, "originalAutohideDelay": number}, absent fields left out, so a
    /// user who never set either key gets {}.
    QJsonObject toJson() const;
    /// None unless `json` is an object whose two members are each missing, null or of their type.
    static std::optional<SystemDockRecord> fromJson(const QJsonValue &json);
};

/// Keeps the record under the user-defaults key "systemDock.record" as Data holding its JSON. The
/// record's presence is the program's memory, across crashes and launches, that Apple's Dock is
/// hidden by it. `defaults` must outlive the store.
class SystemDockRecordStore
{
public:
    static QString key() { return QStringLiteral("systemDock.record"); }

    explicit SystemDockRecordStore(UserDefaults &defaults);

    /// None when the key holds no data. Data that does not decode is logged and loads as a record
    /// with both fields absent, so restoring it gives the Dock its macOS defaults.
    std::optional<SystemDockRecord> load() const;
    /// Stores the record and writes it to disk. False when it cannot be encoded (a delay that is
    /// not finite) or could not be written; then no record is left behind.
    bool save(const SystemDockRecord &record);
    void remove();

private:
    UserDefaults *m_defaults;
};

} // namespace brivel
