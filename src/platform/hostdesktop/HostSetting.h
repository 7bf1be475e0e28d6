// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace brivel {

/// Where the desktop Brivel runs on keeps a setting: GSettings (dconf), Xfce's xfconf, or a mode
/// of a running program that lasts only for its run (PCManFM-Qt's desktop).
enum class HostBackend {
    GSettings,
    Xfconf,
    RunningProgram
};

/// One setting of another program: for GSettings the schema id, the path of a relocatable
/// schema (empty for a fixed one) and the key; for xfconf the channel (in `schema`) and the
/// property (in `key`); for a running program its name (in `schema`), the instance that was
/// running (in `path`, as HostSettings::programInstance gives it) and the mode (in `key`).
struct HostSettingAddress
{
    HostBackend backend = HostBackend::GSettings;
    QString schema;
    QString path;
    QString key;

    friend bool operator==(const HostSettingAddress &, const HostSettingAddress &) = default;
    /// "gsettings net.launchpad.plank.dock.settings:/net/launchpad/plank/docks/dock1/ hide-mode",
    /// "xfconf xfce4-panel /panels/panel-1/autohide-behavior",
    /// "program pcmanfm-qt:<bus id>/lxqt desktop": for log lines.
    QString describe() const;
};

/// A setting as read: whether the user (or a program) set it, and its value in GVariant text
/// form with its type ("'auto'", "uint32 2", "true"). An unset GSettings key reads as its
/// schema's default; an unset xfconf property has no value (empty text).
struct HostSettingValue
{
    bool isSet = false;
    QString value;

    friend bool operator==(const HostSettingValue &, const HostSettingValue &) = default;
};

/// What one setting held before Brivel changed it, kept until it is given back: the exact old
/// value, and whether it was set at all (then giving back resets it rather than writing the
/// default). For a string list Brivel edited, `listKeys` names the entries the edit was about:
/// giving back edits the list as it stands then (see HostTakeover::giveBack), so an entry the
/// user changed meanwhile stays as they left it.
struct HostSettingRecord
{
    HostSettingAddress address;
    HostSettingValue original;
    QStringList listKeys = {};

    friend bool operator==(const HostSettingRecord &, const HostSettingRecord &) = default;
    /// {"backend": "gsettings"|"xfconf"|"program", "schema", "path" (when there is one),
    /// "key", "set": bool, "value": text (left out when unset), "listKeys": [text] (left out when
    /// empty)}.
    QJsonObject toJson() const;
    /// None unless every member is present with its type and the backend is known.
    static std::optional<HostSettingRecord> fromJson(const QJsonValue &json);
};

/// Records as a JSON array; fromJson answers none when any element does not decode.
QJsonArray hostSettingRecordsToJson(const QList<HostSettingRecord> &records);
std::optional<QList<HostSettingRecord>> hostSettingRecordsFromJson(const QJsonValue &json);

/// Reads and writes other programs' settings through their own services. Main thread.
class HostSettings
{
public:
    virtual ~HostSettings() = default;

    /// None when the setting cannot be reached: the schema or key is not installed, the xfconf
    /// service is not on the session bus.
    virtual std::optional<HostSettingValue> read(const HostSettingAddress &address) = 0;
    /// Writes `value` (GVariant text), or resets the setting to unset when `value` is none, and
    /// waits until the service has it. True when it then reads back as asked.
    virtual bool write(const HostSettingAddress &address, const std::optional<QString> &value) = 0;

    /// True when the setting can be read and holds `value` (GVariant text), compared as values of
    /// the setting's type ("1000000" and "uint32 1000000" are one value of a uint32 key).
    virtual bool holds(const HostSettingAddress &address, const QString &value)
    {
        const std::optional<HostSettingValue> now = read(address);
        return now && now->value == value;
    }
    /// True when `value` (GVariant text) is a value the setting can take: of its type, within its
    /// range. Settings without a type of their own take any value.
    virtual bool fitsType(const HostSettingAddress & /*address*/, const QString & /*value*/)
    {
        return true;
    }

    /// A GSettings key of type "as" as a list; none when it cannot be read.
    virtual std::optional<QStringList> readStringList(const HostSettingAddress &address) = 0;
    /// The names of an xfconf channel's properties under `base` ("/panels"); empty when the
    /// service is not there.
    virtual QStringList xfconfProperties(const QString &channel, const QString &base) = 0;
    /// An xfconf array property's elements as text (numbers and strings alike); empty when it
    /// is not there or not an array.
    virtual QStringList xfconfArray(const QString & /*channel*/, const QString & /*property*/)
    {
        return {};
    }

    /// The keys of the GSettings schema `schema`; empty when it is not installed.
    virtual QStringList gsettingsKeys(const QString & /*schema*/) { return {}; }
    /// The one-line summary the schema gives a GSettings key, in the user's language; empty
    /// when it has none or cannot be read.
    virtual QString gsettingsSummary(const HostSettingAddress & /*address*/) { return {}; }
    /// The names of the folders right under the dconf folder `path` ("/org/mate/desktop/
    /// keybindings/"), without their slash; empty when there are none or dconf is not there.
    virtual QStringList dconfFolders(const QString & /*path*/) { return {}; }

    /// The instance of `program` running in this session now, as a RunningProgram address's
    /// path; empty when none runs (or the program is not one Brivel knows how to reach).
    virtual QString programInstance(const QString & /*program*/) { return {}; }
    /// This login's session as a running program's instance begins with it (the session bus's
    /// id): the instance a program started now would have. Empty when it cannot be told.
    virtual QString sessionId() { return {}; }
    /// True when `address` can no longer be reached because what it lived in has ended for good:
    /// a running program's instance that quit (its mode went with it, so nothing is left to
    /// give back). False for stored settings, which only wait for their service to return.
    virtual bool hasEnded(const HostSettingAddress & /*address*/) { return false; }
};

} // namespace brivel
