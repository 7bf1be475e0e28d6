// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockWidth.h"
#include "style/DockAppIconStyle.h"

#include <QHashFunctions>

#include <optional>

namespace brivel {

/// What choosing an entry of a tile's menu does. Two commands are equal when case and payload are
/// equal; the hash feeds the case's position, then the payload's raw string.
struct DockMenuCommand
{
    /// The cases in their fixed order.
    enum class Case {
        Open,              // open or show the tile
        Quit,              // quit the app
        Hide,              // hide the app
        ShowInFileManager, // reveal the tile's file in the file manager
        KeepInDock,        // pin the app
        RemoveFromDock,    // unpin the app or folder
        OpenAsStack,       // a pinned folder opens as a stack
        OpenInFileManager, // a pinned folder opens in the file manager
        AppIconStyle,      // payload `appIconStyle`
        DockWidth,         // payload `dockWidth`
        RepaintIcon,
        Customize,
        Versions,
        ToggleLight,
        EmptyTrash,
    };

    Case command = Case::Open;
    std::optional<brivel::DockAppIconStyle> appIconStyle; // only with Case::AppIconStyle
    std::optional<brivel::DockWidth> dockWidth;           // only with Case::DockWidth

    static DockMenuCommand of(Case command) { return {command, std::nullopt, std::nullopt}; }
    static DockMenuCommand setAppIconStyle(brivel::DockAppIconStyle style)
    {
        return {Case::AppIconStyle, style, std::nullopt};
    }
    static DockMenuCommand setDockWidth(brivel::DockWidth width)
    {
        return {Case::DockWidth, std::nullopt, width};
    }

    friend bool operator==(const DockMenuCommand &, const DockMenuCommand &) = default;
};

inline size_t qHash(const DockMenuCommand &command, size_t seed = 0) noexcept
{
    seed = ::qHash(int(command.command), seed);
    if (command.appIconStyle)
        return ::qHash(rawValue(*command.appIconStyle), seed);
    if (command.dockWidth)
        return ::qHash(rawValue(*command.dockWidth), seed);
    return seed;
}

} // namespace brivel
