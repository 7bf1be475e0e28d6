// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockPin.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace brivel {

/// What a folder tile stands for: a plain folder, or the user's Downloads or Applications folder.
enum class DockFolderRole {
    Plain,
    Downloads,
    Applications
};

/// Whether the Trash holds anything.
enum class TrashState {
    Empty,
    Full
};

/// One running regular application as the running-apps source reports it. Equal when every
/// field is equal.
struct RunningApp
{
    qint32 processIdentifier = 0;
    std::optional<QString> bundleIdentifier; // the desktop-file id
    std::optional<QString> bundlePath;       // the desktop entry's path
    QString name;                            // becomes the tile label
    qint64 launchOrder = 0;                  // increasing; unpinned apps show in this order
    bool isFinishedLaunching = true;

    friend bool operator==(const RunningApp &, const RunningApp &) = default;
};

/// One minimized window of some app, identified by `id`. Equal when every field is equal.
struct MinimizedWindow
{
    QString id; // stable identifier given by the minimized-window source
    qint32 processIdentifier = 0;
    std::optional<QString> appBundlePath;
    QString title; // becomes the tile label

    friend bool operator==(const MinimizedWindow &, const MinimizedWindow &) = default;
};

/// One tile of the Dock. Views key their rows and frames by `id`; equality covers all eight
/// fields, so two tiles with one id but another running state differ.
struct DockTile
{
    /// A pinned folder or the Downloads stack, with the pin's way of opening.
    struct Folder
    {
        DockFolderRole role = DockFolderRole::Plain;
        DockFolderDisplay display = DockFolderDisplay::Stack;
        friend bool operator==(const Folder &, const Folder &) = default;
    };
    struct Trash
    {
        TrashState state = TrashState::Empty;
        friend bool operator==(const Trash &, const Trash &) = default;
    };
    /// One minimized window shown as its own tile.
    struct Window
    {
        MinimizedWindow window;
        friend bool operator==(const Window &, const Window &) = default;
    };
    /// The single "Minimized Windows" tile that collects them.
    struct MinimizedCollection
    {
        QList<MinimizedWindow> windows;
        friend bool operator==(const MinimizedCollection &, const MinimizedCollection &) = default;
    };
    /// A pinned or running application.
    struct App
    {
        friend bool operator==(const App &, const App &) = default;
    };
    /// The kinds in their declared order (the variant's index is the case's position).
    using Kind = std::variant<Folder, Trash, Window, MinimizedCollection, App>;

    QString id;
    Kind kind = App{};
    QString label;
    std::optional<QString> path; // the app's entry, the folder, or the minimized window's app
    bool isPinned = false;
    bool isRunning = false;
    bool isLaunching = false;
    std::optional<qint32> processIdentifier;

    friend bool operator==(const DockTile &, const DockTile &) = default;

    bool isApp() const { return std::holds_alternative<App>(kind); }
    /// The name people read on the tile (its label tag, its accessible name): `label`, except
    /// for the file manager's place, named as this desktop names it.
    QString shownName() const;
    const Folder *folder() const { return std::get_if<Folder>(&kind); }
    const Trash *trash() const { return std::get_if<Trash>(&kind); }
    const Window *minimizedWindow() const { return std::get_if<Window>(&kind); }
    const MinimizedCollection *minimizedCollection() const
    {
        return std::get_if<MinimizedCollection>(&kind);
    }

    /// The fixed ids of the special tiles.
    static QString downloadsID() { return QStringLiteral("brivel.dock.downloads"); }
    static QString minimizedID() { return QStringLiteral("brivel.dock.minimized"); }
    static QString trashID() { return QStringLiteral("brivel.dock.trash"); }
};

/// The Dock's two runs of tiles: pinned and running apps, then minimized windows, folders, the
/// Downloads stack, the Minimized Windows tile and the Trash. Equal when both lists are equal in
/// order.
struct DockSections
{
    QList<DockTile> apps;
    QList<DockTile> others;

    friend bool operator==(const DockSections &, const DockSections &) = default;
};

size_t qHash(const RunningApp &app, size_t seed = 0) noexcept;
size_t qHash(const MinimizedWindow &window, size_t seed = 0) noexcept;
/// Covers all eight fields; the kind hashes its position and payload.
size_t qHash(const DockTile &tile, size_t seed = 0) noexcept;

} // namespace brivel
