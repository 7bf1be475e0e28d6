// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/RecipeCoding.h"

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

} // namespace brivel
