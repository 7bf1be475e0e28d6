// SPDX-License-Identifier: MIT
#pragma once

#include "platform/workspace/DesktopEntry.h"

#include <QImage>

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace brivel {

/// The desktop's workspace: opens URLs and apps, reveals files, drives running apps by process,
/// and gives the icons the Dock and the desktop show. Apps are desktop entries (see
/// `DesktopEntry`); launching never goes through a shell. Main thread.
class Workspace
{
public:
    virtual ~Workspace() = default;

    /// Opens `url` with its default handler (a folder in the file manager). False on failure.
    virtual bool openURL(const QUrl &url) = 0;
    /// Opens `url` as openURL does; nothing on success, else why not, in words for the person
    /// who asked (it may quote the URL: never for the log).
    virtual std::optional<QString> openURLExplained(const QUrl &url)
    {
        if (openURL(url))
            return std::nullopt;
        return QStringLiteral("No app on this computer opens it.");
    }
    /// Launches the app of the desktop entry at `entryPath` with `urls` (field codes expanded,
    /// no shell) and brings it to the front; a running app is asked to come forward. Only an
    /// entry inside the XDG applications folders is launched; any other path fails. Returns
    /// nothing on success, else the reason, for the log.
    virtual std::optional<QString> openApplication(const QString &entryPath,
                                                   const QList<QUrl> &urls = {}) = 0;
    /// Starts the launcher at `path` (a desktop entry file the user keeps anywhere, see
    /// `DesktopLauncher`), which the caller has made sure the user trusts: an application's
    /// program (field codes expanded, no shell; in the user's terminal when it asks for one), a
    /// link's URL with its default handler. Never another program's handler for the file itself.
    /// Nothing on success, else why not, in words for the person who asked.
    virtual std::optional<QString> openLauncher(const QString &path) = 0;
    /// The applications that can open a file: the default one (none when there is none) and
    /// every one for its content type, in the desktop's order (the default may be among them).
    struct ApplicationsToOpen
    {
        std::optional<DesktopEntry> preferred;
        QList<DesktopEntry> all;
    };
    /// The applications for the file at `url`, by its content type.
    virtual ApplicationsToOpen applicationsToOpen(const QUrl &url) = 0;
    /// Shows the file manager with `path` selected (or at least its folder). False on failure.
    virtual bool reveal(const QString &path) = 0;
    /// Shows the file manager's properties of `path` (its "Properties" window); where no file
    /// manager offers them, or it refuses, reveals the item instead. False on failure.
    virtual bool showProperties(const QString &path) = 0;

    /// Brings the windows of the running app with process `pid` to the front. False when it has
    /// none or the window system refused.
    virtual bool activateProcess(qint32 pid) = 0;
    /// Hides (minimizes) the windows of process `pid`.
    virtual bool hideProcess(qint32 pid) = 0;
    /// Asks the app of process `pid` to quit by closing its windows politely; never a signal.
    virtual bool quitProcess(qint32 pid) = 0;

    /// The icon of the file at `path`: an app entry's `Icon=`, else its content type's icon, else
    /// a generic one. Never null, also for a path where nothing exists.
    virtual QImage iconForFile(const QString &path) = 0;
    /// The icon of a content type ("inode/directory", "application/x-executable", …); a generic
    /// one when the type has none. Never null.
    virtual QImage iconForContentType(const QString &mimeType) = 0;
    /// The icon a running process shows on its windows; none without one.
    virtual std::optional<QImage> iconForProcess(qint32 pid) = 0;
    /// An icon of the icon theme by name ("user-trash-full"); none when the theme has none.
    virtual std::optional<QImage> namedIcon(const QString &name) = 0;

    /// The file manager's place in a Dock imported from the system Dock. Opening it, and its
    /// icon, are those of the default application for folders ("inode/directory").
    static QString fileManagerBundlePath()
    {
        return QStringLiteral("/System/Library/CoreServices/Finder.app");
    }

    /// The side in pixels at which icons are drawn.
    static constexpr int iconPixels = 256;
};

} // namespace brivel
