// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

namespace brivel {

class AppIconResolver;
class BrivelDockController;
class ConfirmationPrompting;
class DesktopAppearance;
class GlobalHotKey;
class LivingPowerMonitor;
class DockBadgeBoard;
class DockReservation;
class DockSizeSettings;
class PermissionExplaining;
class PreferenceDomains;
class SystemTakeover;
class ThemeController;
struct WorldAreas;
class Preferences;

/// The Brivel Dock as the running app has it: the system's workspace, screens, window list and
/// workspace events, the pins in "dock.json", the Dock's guards and size settings, and the
/// controller that brings the Dock up and down, with `makeModel` and `makeWindows` building a
/// live model and its window controller each time the Dock comes up. The Trash tile follows the
/// user's Trash (watched while the Dock is up) and empties and fills it through the file
/// manager's stand-in; minimized windows come from the window manager. With a world engine the
/// Dock follows it: every model made is wired to it (lights, badges, app paths, customization,
/// library) and new worlds and display changes reach the size settings. The Dock's view follows
/// the system's power and motion state while it is up.
/// Every reference and pointer must outlive this. Main thread.
class DockComposition final
{
public:
    struct Shared
    {
        SystemTakeover &takeover;
        PreferenceDomains &domains;
        Preferences &defaults;
        ConfirmationPrompting &prompter;
        DesktopAppearance &appearance;
        /// The world engine the Dock follows; null: the Dock draws `appearance` and nothing more.
        ThemeController *themes = nullptr;
        /// The engine's area objects the Dock shows (its lights, its painted objects), where
        /// each model made becomes the Dock; null: none.
        WorldAreas *areas = nullptr;
        /// The badge board every model shows; null: no badges.
        DockBadgeBoard *badges = nullptr;
        /// Asked before the system is (minimized windows, thumbnails); null: the Dock's own alert.
        PermissionExplaining *explainer = nullptr;
        /// The screen-edge space the Dock reserves, shared with the desktop; null: the Dock's own.
        DockReservation *reservation = nullptr;
        /// The shortcut that turns the Dock on and off; null: none.
        GlobalHotKey *hotKey = nullptr;
        /// The app icons the desktop shares; null: the Dock's own.
        AppIconResolver *appIcons = nullptr;
        /// The system's power and motion state: in Low Power Mode the Dock's lights stand still,
        /// with reduced motion they only fade and the Dock does not magnify; null: all motion.
        LivingPowerMonitor *power = nullptr;
    };

    explicit DockComposition(const Shared &shared);
    ~DockComposition();

    BrivelDockController &controller();
    /// The Dock's size and style settings, from the Dock's guards.
    DockSizeSettings &sizes();

private:
    struct Parts;
    std::unique_ptr<Parts> d;
};

} // namespace brivel
