// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace brivel {

/// An application as the desktop knows it: one desktop entry, read through GIO. It stands for
/// an app bundle everywhere: its path is the bundle path, its desktop-file id (without
/// ".desktop") the bundle identifier, its `Name=` the app's name.
struct DesktopEntry
{
    QString path;     // absolute path of the .desktop file
    QString id;       // desktop-file id without ".desktop", e.g. "org.gnome.Nautilus"
    QString name;     // the localized `Name=`
    QString iconName; // `Icon=`: a theme icon name or an absolute path; empty when none
    QStringList mimeTypes;
    QStringList categories; // `Categories=` in file order ("Game", "ArcadeGame"); empty when none
    QString program;        // the file name of the program `Exec=` runs ("caja"); empty when none

    friend bool operator==(const DesktopEntry &, const DesktopEntry &) = default;

    /// The entry at `path`; none when no readable, valid application entry is there (a missing
    /// file, a name not ending in ".desktop", not a regular file or over 1 MiB, `Type=` other than
    /// Application, no `Name=`, a `TryExec=` or `Exec=` program that is not installed). Reading
    /// never runs anything. A file outside the XDG applications folders is read too; its id is
    /// then its file name without ".desktop".
    static std::optional<DesktopEntry> read(const QString &path);
    /// The installed entry with desktop-file id `id` (with or without ".desktop"), searched in
    /// the XDG applications folders; none when there is none.
    static std::optional<DesktopEntry> find(const QString &id);
    /// The entry of the default application for `mimeType` (e.g. "inode/directory"); none when
    /// there is none.
    static std::optional<DesktopEntry> defaultFor(const QString &mimeType);
    /// The installed entries of every application for `mimeType`, in GIO's order (recommended
    /// first); empty when there are none.
    static QList<DesktopEntry> allFor(const QString &mimeType);
    /// The installed entry of a running program with X window class `windowClass` (its WM_CLASS
    /// class part) and executable `executablePath`: the first entry whose `StartupWMClass=` is the
    /// window class, else the entry whose desktop-file id is the window class, else the first
    /// whose `Exec=` program has the executable's file name; in each step an entry shown in menus
    /// comes before a hidden one (`NoDisplay=true`: a file manager's "Computer" place, its folder
    /// handler). None when nothing matches.
    static std::optional<DesktopEntry> forWindow(const QString &windowClass,
                                                 const QString &executablePath);
    /// Whether `path` names a desktop entry file (ends in ".desktop").
    static bool isEntryPath(const QString &path);
    /// Whether the file at `path` lies inside one of the XDG applications folders
    /// (`$XDG_DATA_HOME/applications`, each `applications` of `$XDG_DATA_DIRS`), at any depth,
    /// with links resolved on both sides; false for a path where nothing is.
    static bool isInApplicationsFolder(const QString &path);
};

} // namespace brivel
