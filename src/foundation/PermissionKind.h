// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/EnumRawValues.h"

#include <QString>

#include <array>

namespace brivel {

/// The kinds of access the app asks the system for, each only when the user turns on the
/// feature that needs it. Raw strings in case order: "desktopFolder", "accessibility",
/// "screenRecording", "calendar", "notifications", "camera".
enum class PermissionKind {
    DesktopFolder,
    Accessibility,
    ScreenRecording,
    Calendar,
    Notifications,
    Camera,
};

template<>
struct EnumRawValues<PermissionKind>
{
    static constexpr std::array values{
        std::pair{PermissionKind::DesktopFolder, "desktopFolder"},
        std::pair{PermissionKind::Accessibility, "accessibility"},
        std::pair{PermissionKind::ScreenRecording, "screenRecording"},
        std::pair{PermissionKind::Calendar, "calendar"},
        std::pair{PermissionKind::Notifications, "notifications"},
        std::pair{PermissionKind::Camera, "camera"},
    };
};

/// Every kind, in case order.
inline constexpr std::array allPermissionKinds{
    PermissionKind::DesktopFolder, PermissionKind::Accessibility, PermissionKind::ScreenRecording,
    PermissionKind::Calendar,      PermissionKind::Notifications, PermissionKind::Camera,
};

/// The kind's name as the user reads it, named after what this computer has: "Desktop folder",
/// "Window list" (the window manager's, for minimized windows), "Window previews", "Calendar",
/// "Notifications", "Camera".
QString permissionTitle(PermissionKind kind);
/// Why the app asks for the kind, shown word for word before the system is asked.
QString permissionExplanation(PermissionKind kind);

} // namespace brivel
