// SPDX-License-Identifier: MIT
#pragma once

#include "platform/workspace/DesktopEntry.h"
#include "platform/workspace/Workspace.h"

#include <QHash>
#include <QImage>

#include <optional>

namespace brivel {

/// The workspace of a Linux desktop: GIO opens URLs and desktop entries (never through a shell),
/// the file manager's `org.freedesktop.FileManager1` reveals files, the window manager's EWMH
/// lists drive running apps, and the icon theme (through QIcon) gives the icons. Needs a
/// QGuiApplication; without an X connection the process calls answer false.
class SystemWorkspace final : public Workspace
{
public:
    /// Picks a full icon theme when the session names none (a plain X session leaves Qt with the
    /// bare "hicolor" fallback).
    SystemWorkspace();

    bool openURL(const QUrl &url) override;
    /// An app that runs in a terminal opens in the user's own terminal (xdg-terminal-exec, else
    /// the system's x-terminal-emulator; else the ones GLib knows).
    std::optional<QString> openURLExplained(const QUrl &url) override;
    std::optional<QString> openApplication(const QString &entryPath,
                                           const QList<QUrl> &urls = {}) override;
    std::optional<QString> openLauncher(const QString &path) override;
    ApplicationsToOpen applicationsToOpen(const QUrl &url) override;
    bool reveal(const QString &path) override;
    bool showProperties(const QString &path) override;
    bool activateProcess(qint32 pid) override;
    bool hideProcess(qint32 pid) override;
    bool quitProcess(qint32 pid) override;
    QImage iconForFile(const QString &path) override;
    QImage iconForContentType(const QString &mimeType) override;
    std::optional<QImage> iconForProcess(qint32 pid) override;
    std::optional<QImage> namedIcon(const QString &name) override;

    /// The icon of the file manager's place (`fileManagerBundlePath()`) when `folderHandler` is the
    /// default application for folders: the handler's own icon where it resolves, else the
    /// theme's file-manager or folder icon, so the place never shows as a blank sheet.
    static QImage fileManagerIcon(const std::optional<DesktopEntry> &folderHandler);

private:
    /// Calls the file manager's `method` ("ShowItems", "ShowItemProperties") for `path`; with no
    /// file manager on the bus, or when it refuses, opens the item's folder instead.
    bool askFileManager(const QString &path, const QString &method);

    QHash<QString, QImage> m_iconsByContentType; // one shared picture per content type
};

} // namespace brivel
