// SPDX-License-Identifier: MIT
#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace brivel {

/// What a pinned item is. Raw strings "app" and "folder".
enum class DockPinKind {
    App,
    Folder
};

/// How a pinned folder opens: as a stack above the Dock or in the file manager. Raw strings
/// "stack" and "finder", listed in that order.
enum class DockFolderDisplay {
    Stack,
    FileManager
};

QString toString(DockPinKind kind);
QString toString(DockFolderDisplay display);
/// The case whose raw string is exactly `text`; none for any other text.
std::optional<DockPinKind> dockPinKindFromString(const QString &text);
std::optional<DockFolderDisplay> dockFolderDisplayFromString(const QString &text);

/// One app or folder pinned in the Brivel Dock. Equality and hashing cover all five fields; views
/// key a list of pins by `path`.
struct DockPin
{
    using Kind = DockPinKind;

    DockPinKind kind = DockPinKind::App;
    QString path; // absolute, standardised, no trailing "/" (except "/" itself)
    std::optional<QString> bundleIdentifier;
    QString label;
    DockFolderDisplay folderDisplay = DockFolderDisplay::Stack;

    friend bool operator==(const DockPin &, const DockPin &) = default;

    /// A new pin for the file at `url`: the path standardised, shown as a stack, labelled with the
    /// file's display name; an app's label is its desktop entry's `Name=` (an entry that cannot be
    /// read: the file name without ".desktop" or ".app"). A name that is not UTF-8 keeps its
    /// bytes in the path (LocalPath's form) and shows them as LocalPath::readable in the label.
    static DockPin fromUrl(DockPinKind kind, const QUrl &url,
                           std::optional<QString> bundleIdentifier = std::nullopt);
    /// The path `url` names, before standardising: a file URL's in LocalPath's form, any other
    /// URL's decoded path.
    static QString pathOf(const QUrl &url);

    /// `path` with a leading "~" expanded to the home folder, "." and ".." components and doubled
    /// separators resolved, and one trailing "/" dropped unless the result is "/".
    static QString standardizedPath(const QString &path);

    /// {"bundleIdentifier" (only when present), "folderDisplay", "kind", "label", "path"}.
    QJsonObject toJson() const;
    /// Strict: every member but "bundleIdentifier" is required, each of its JSON type, and the
    /// enum strings must be raw strings; unknown members are ignored. On failure returns none and,
    /// when `error` is given, says what was wrong.
    static std::optional<DockPin> fromJson(const QJsonValue &json, QString *error = nullptr);
};

size_t qHash(const DockPin &pin, size_t seed = 0) noexcept;

/// The pinned apps and folders, each in Dock order. Equal when both arrays are equal in order.
struct DockPinList
{
    QList<DockPin> apps;
    QList<DockPin> folders;

    friend bool operator==(const DockPinList &, const DockPinList &) = default;

    /// {"apps": [...], "folders": [...]}.
    QJsonObject toJson() const;
    /// Strict: both arrays required and every pin must decode; one bad pin fails the whole list.
    static std::optional<DockPinList> fromJson(const QJsonValue &json, QString *error = nullptr);

    // List operations: each returns a new list and leaves this one unchanged; paths compare as
    // exact strings. `inserting` keeps the invariant that one path occurs once across both arrays.

    /// Both arrays without every pin whose path is `path`, the others in order.
    DockPinList removing(const QString &path) const;
    /// Removes `pin.path` from both arrays, then inserts `pin` into `apps` (an app) or `folders`
    /// at min(count, max(index, 0)), or at the end without an index.
    DockPinList inserting(const DockPin &pin, std::optional<qsizetype> index = std::nullopt) const;
    /// The first folder pin with `path` shown as `display`; apps untouched; unchanged when no
    /// folder has that path.
    DockPinList settingFolderDisplay(const QString &path, DockFolderDisplay display) const;
    /// The first pin with `path`, apps searched before folders.
    std::optional<DockPin> pinWithPath(const QString &path) const;
    bool containsPath(const QString &path) const;
};

} // namespace brivel
