// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryItem.h"

#include <QList>
#include <QString>

#include <functional>

namespace brivel {

/// What the Library window does with its pieces, handed to it by the library coordinator; each
/// operation holds the coordinator weakly and does nothing (or answers empty, false) once it is
/// gone. Main thread.
struct LibraryActions
{
    /// An app of the Dock: the name shown for it and its key.
    struct DockApp
    {
        QString name;
        QString key;
        friend bool operator==(const DockApp &, const DockApp &) = default;
    };

    /// The apps of the Dock, in Dock order.
    std::function<QList<DockApp>()> dockApps;
    /// Puts the piece on the app's tile (key, name), undoable, without asking.
    std::function<void(const LibraryItem &, const QString &key, const QString &name)> useForApp;
    /// "Use in This World".
    std::function<void(const LibraryItem &)> useInThisWorld;
    /// Whether the piece may be repainted now.
    std::function<bool(const LibraryItem &)> canRepaint;
    std::function<void(const LibraryItem &)> repaint;

    /// Kinds offered "Use for" an app of the Dock: Dock, Trash and minimized-windows objects.
    static bool usableForDockApp(LibraryItemKind kind)
    {
        return kind == LibraryItemKind::DockObject || kind == LibraryItemKind::TrashObject
               || kind == LibraryItemKind::MinimizedObject;
    }
    /// Kinds offered "Use in This World": wallpapers, frames, badges, Trash and minimized-windows
    /// objects.
    static bool usableInThisWorld(LibraryItemKind kind)
    {
        return kind == LibraryItemKind::Wallpaper || kind == LibraryItemKind::FrameSwatch
               || kind == LibraryItemKind::Badge || kind == LibraryItemKind::TrashObject
               || kind == LibraryItemKind::MinimizedObject;
    }
};

} // namespace brivel
