// SPDX-License-Identifier: MIT
#pragma once

#include "platform/hostdesktop/HostSetting.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace brivel {

class Preferences;

/// The stand-in "CreateDesktop" as it was before Brivel hid the file manager's desktop icons.
/// When the session's file manager draws desktop icons of its own, `host` holds its settings
/// instead (where each lives, its exact value, whether it was set).
struct FileManagerDesktopRecord
{
    std::optional<bool> originalCreateDesktop; // none: the key was not set
    QList<HostSettingRecord> host = {};
    /// Loaded from data that did not decode, or stored so when the user defaults' file itself
    /// was lost: the user's value is lost, and what Brivel wrote is given the default back
    /// instead.
    bool isDamaged = false;

    friend bool operator==(const FileManagerDesktopRecord &,
                           const FileManagerDesktopRecord &) = default;
    /// {"originalCreateDesktop": bool, "host": [records], "damaged": true}, each left out when
    /// there is no value.
    QJsonObject toJson() const;
    /// None unless `json` is an object whose "originalCreateDesktop" is a Boolean, null or absent
    /// and whose "host" is absent, null or an array of records that decode ("damaged" counts
    /// only as true).
    static std::optional<FileManagerDesktopRecord> fromJson(const QJsonValue &json);
};

/// Keeps the record in the app's user defaults under "finderDesktop.record" as Data holding the
/// record's JSON. While a record exists, the file manager's icons are hidden by Brivel and must be
/// given back. The defaults must outlive the store.
class FileManagerDesktopRecordStore
{
public:
    static const QString RecordKey; // "finderDesktop.record"

    explicit FileManagerDesktopRecordStore(Preferences &defaults);

    /// None when nothing is stored; for data that does not decode, logs an error and answers a
    /// record without a value, so that restoring it gives the file manager its default.
    std::optional<FileManagerDesktopRecord> load() const;
    /// Stores the record and writes it to disk. False when it could not be written; then no
    /// record is left behind.
    bool save(const FileManagerDesktopRecord &record);
    void remove();

private:
    Preferences *m_defaults;
};

} // namespace brivel
