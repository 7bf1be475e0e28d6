// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace brivel {

/// A launcher a person keeps among their files (on the Desktop, in a folder): a desktop entry
/// file of type Application or Link, read as a file manager reads one to show it. Reading never
/// runs anything, and a launcher is read whether or not its program is installed.
struct DesktopLauncher
{
    enum class Kind {
        Application, // runs its `Exec=` program
        Link         // opens its `URL=`
    };

    Kind kind = Kind::Application;
    QString name;     // the `Name=` for the user's language, else the plain one
    QString iconName; // `Icon=`: a theme icon name or an absolute path; empty when none
    QUrl url;         // a link's `URL=`; empty for an application

    friend bool operator==(const DesktopLauncher &, const DesktopLauncher &) = default;

    /// The launcher at `path` (links followed); none when no launcher is there: not a regular
    /// ".desktop" file of bounded size, no [Desktop Entry] group, another `Type=`, no `Name=`, a
    /// link without a `URL=`. Any thread.
    static std::optional<DesktopLauncher> read(const QString &path);

    /// Whether the user has let the launcher at `path` run, as the desktop's file managers tell:
    /// it may be executed by them, GIO's metadata marks it trusted ("metadata::trusted", where
    /// the metadata service answers), or it is an entry installed in an applications folder.
    /// False for a path where nothing is. Main thread.
    static bool isTrusted(const QString &path);

    /// Marks the launcher at `path` trusted the way those file managers do: executable wherever it
    /// is readable, and "metadata::trusted" where the metadata service answers. A symbolic link is
    /// left as it is (its target may not be the user's). False when it could not be made
    /// executable. Main thread.
    static bool markTrusted(const QString &path);
};

} // namespace brivel
