// SPDX-License-Identifier: MIT
#include "dock/model/DockMenuItem.h"

namespace brivel {

namespace {

using MenuCase = DockMenuCommand::Case;

DockMenuItem dockMenuEntry(const QString &title, const DockMenuCommand &command,
                           bool checked = false, bool enabled = true)
{
    return DockMenuItem{title, command, checked, enabled};
}

DockMenuItem dockMenuEntry(const QString &title, MenuCase command, bool checked = false,
                           bool enabled = true)
{
    return dockMenuEntry(title, DockMenuCommand::of(command), checked, enabled);
}

} // namespace

DockMenuItem::Lists DockMenuItem::items(const DockTile &tile, DockAppIconStyle style)
{
    Lists lists;
    if (const DockTile::Folder *folder = tile.folder()) {
        lists.primary.append(dockMenuEntry(QStringLiteral("Open"), MenuCase::Open));
        lists.primary.append(
            dockMenuEntry(QStringLiteral("Show in Files"), MenuCase::ShowInFileManager));
        // The Downloads stack is not a pin, so there is nothing to remove.
        if (tile.isPinned)
            lists.primary.append(
                dockMenuEntry(QStringLiteral("Remove from Dock"), MenuCase::RemoveFromDock));
        lists.options.append(dockMenuEntry(QStringLiteral("Open as Stack"), MenuCase::OpenAsStack,
                                           folder->display == DockFolderDisplay::Stack));
        lists.options.append(dockMenuEntry(QStringLiteral("Open in Files"),
                                           MenuCase::OpenInFileManager,
                                           folder->display == DockFolderDisplay::FileManager));
        return lists;
    }
    if (const DockTile::Trash *trash = tile.trash()) {
        lists.primary.append(dockMenuEntry(QStringLiteral("Open"), MenuCase::Open));
        lists.primary.append(dockMenuEntry(QStringLiteral("Empty Trash"), MenuCase::EmptyTrash,
                                           false, trash->state == TrashState::Full));
        return lists;
    }
    if (tile.minimizedWindow() || tile.minimizedCollection()) {
        lists.primary.append(dockMenuEntry(QStringLiteral("Show"), MenuCase::Open));
        return lists;
    }
    return appItems(tile, style);
}

DockMenuItem::Lists DockMenuItem::appItems(const DockTile &tile, DockAppIconStyle style)
{
    Lists lists;
    const bool hasPath = tile.path.has_value();
    lists.primary.append(dockMenuEntry(
        tile.isRunning ? QStringLiteral("Show") : QStringLiteral("Open"), MenuCase::Open));
    if (hasPath) {
        lists.primary.append(
            dockMenuEntry(QStringLiteral("Show in Files"), MenuCase::ShowInFileManager));
        lists.primary.append(
            tile.isPinned
                ? dockMenuEntry(QStringLiteral("Remove from Dock"), MenuCase::RemoveFromDock)
                : dockMenuEntry(QStringLiteral("Keep in Dock"), MenuCase::KeepInDock));
        if (style == DockAppIconStyle::Painted)
            lists.primary.append(
                dockMenuEntry(QStringLiteral("Repaint Icon"), MenuCase::RepaintIcon));
    }
    if (tile.isRunning)
        lists.primary.append(dockMenuEntry(QStringLiteral("Quit"), MenuCase::Quit));

    // The check mark shows the pin; choosing the entry flips it.
    if (hasPath)
        lists.options.append(dockMenuEntry(
            QStringLiteral("Keep in Dock"),
            tile.isPinned ? MenuCase::RemoveFromDock : MenuCase::KeepInDock, tile.isPinned));
    if (tile.isRunning)
        lists.options.append(dockMenuEntry(QStringLiteral("Hide"), MenuCase::Hide));
    const std::pair<DockAppIconStyle, const char *> looks[] = {
        {DockAppIconStyle::Framed, "App Icons: Framed"},
        {DockAppIconStyle::Tinted, "App Icons: Tinted"},
        {DockAppIconStyle::Painted, "App Icons: Painted"},
    };
    for (const auto &[look, title] : looks)
        lists.options.append(dockMenuEntry(QString::fromLatin1(title),
                                           DockMenuCommand::setAppIconStyle(look), look == style));
    return lists;
}

DockMenuItem::Lists DockMenuItem::itemsWithDockWidth(const DockTile &tile, DockAppIconStyle style,
                                                     std::optional<DockWidth> width)
{
    Lists lists = items(tile, style);
    if (!width)
        return lists;
    lists.options.append(dockMenuEntry(QStringLiteral("Dock Width: Full Width"),
                                       DockMenuCommand::setDockWidth(DockWidth::FullWidth),
                                       *width == DockWidth::FullWidth));
    lists.options.append(dockMenuEntry(QStringLiteral("Dock Width: Fit to Icons"),
                                       DockMenuCommand::setDockWidth(DockWidth::FitToIcons),
                                       *width == DockWidth::FitToIcons));
    return lists;
}

size_t qHash(const DockMenuItem &item, size_t seed) noexcept
{
    seed = qHash(item.title, seed);
    seed = qHash(item.command, seed);
    seed = ::qHash(item.isChecked, seed);
    return ::qHash(item.isEnabled, seed);
}

} // namespace brivel
