// SPDX-License-Identifier: MIT
#include "foundation/PermissionKind.h"

namespace brivel {

QString permissionTitle(PermissionKind kind)
{
    switch (kind) {
    case PermissionKind::DesktopFolder:
        return QStringLiteral("Desktop folder");
    case PermissionKind::Accessibility:
        return QStringLiteral("Window list");
    case PermissionKind::ScreenRecording:
        return QStringLiteral("Window previews");
    case PermissionKind::Calendar:
        return QStringLiteral("Calendar");
    case PermissionKind::Notifications:
        return QStringLiteral("Notifications");
    case PermissionKind::Camera:
        return QStringLiteral("Camera");
    }
    return {};
}

QString permissionExplanation(PermissionKind kind)
{
    switch (kind) {
    case PermissionKind::DesktopFolder:
        return QStringLiteral(
            "Brivel shows the files on your Desktop as painted icons, so it needs to read your "
            "Desktop folder. Your files stay where they are and are never uploaded. Brivel asks "
            "once.");
    case PermissionKind::Accessibility:
        return QStringLiteral(
            "This lets Brivel show your minimized windows in the Brivel Dock and restore them "
            "with a click. Brivel only reads window titles and minimized state from the window "
            "manager; it never reads what's inside your windows or types for you.");
    case PermissionKind::ScreenRecording:
        return QStringLiteral(
            "This lets Brivel show a small picture of minimized windows. Brivel never records or "
            "saves anything. You can turn it off here at any time.");
    case PermissionKind::Calendar:
        return QStringLiteral(
            "The Calendar widget shows your next events on the desktop. Brivel only reads them "
            "to draw the widget, on this computer, from the folder of calendar files you choose; "
            "nothing is sent anywhere. Remove the widget to stop it.");
    case PermissionKind::Notifications:
        return QStringLiteral(
            "Brivel can tell you when a world finishes coming to life while you're in another "
            "app. Nothing else, never ads. Turn it off any time in your desktop's notification "
            "settings.");
    case PermissionKind::Camera:
        return QStringLiteral(
            "Zir Oz Ar Ur takes one photo of you with this computer's camera, only when you ask. "
            "Brivel never records video and never uses the camera otherwise.");
    }
    return {};
}

} // namespace brivel
