// SPDX-License-Identifier: MIT
#pragma once

#include "app/DesktopMenu.h"

#include <QString>

#include <functional>

#include <memory>

namespace brivel {

class AccountController;
class AppIconResolver;
class AppIconStylePreference;
class BrivelDockController;
class CompositionHost;
class ConfirmationPrompting;
class DesktopLayerController;
class DockComposition;
class FileManagerIconsPolicy;
class FirstRun;
class GlobalHotKey;
class LaunchSetup;
class LibraryUI;
class LivingProgressPanel;
class LoginItemSettings;
class MainWindowController;
class PermissionsModel;
class PreferenceDomains;
class PutMeInItController;
class RestoreHelperService;
class SystemNotificationCenter;
class SystemTakeover;
class ThemeController;
class Trashing;
class WidgetController;
class WishBarController;
class WishPillSettings;
class WorldsController;
struct WorldAreas;

/// What the process made before the environment: the system's settings it takes over and gives
/// back, and where the app's own files go. Every reference must outlive the environment.
struct EnvironmentSystem
{
    SystemTakeover &takeover;
    PreferenceDomains
        &domains; // the Trash warning and Show Desktop choices kept where no desktop does
    RestoreHelperService &restoreAgent;
    Trashing &trash; // where "Uninstall Brivel…" puts the app
    ConfirmationPrompting &prompter;
    QString appPath; // the app's desktop entry or executable, as the launch sees it
};

/// Every long-lived object of the running app, built once by makeEnvironment and owned by the
/// CompositionHost it was given. The optional ones are null when the app runs without them.
struct AppEnvironment
{
    DesktopLayerController *layerController = nullptr;
    WishBarController *wishBar = nullptr;
    GlobalHotKey *wishBarHotKey = nullptr;
    GlobalHotKey *animationHotKey = nullptr;
    GlobalHotKey *previewsHotKey = nullptr;
    LaunchSetup *launch = nullptr;
    ThemeController *themeController = nullptr;
    LibraryUI *library = nullptr;
    BrivelDockController *brivelDock = nullptr;
    WorldsController *worlds = nullptr;
    MainWindowController *mainWindow = nullptr;
    LoginItemSettings *loginItem = nullptr;
    WishPillSettings *pill = nullptr;
    WidgetController *widgets = nullptr;
    AppIconStylePreference *iconStyle = nullptr;
    LivingProgressPanel *livingProgress = nullptr;
    PermissionsModel *permissions = nullptr;
    AccountController *account = nullptr; // null without an account configuration
    PutMeInItController *putMeInIt = nullptr;

    // What the delegate and the menus reach besides the record above.
    FirstRun *firstRun = nullptr;
    FileManagerIconsPolicy *fileManagerIcons = nullptr;
    DesktopMenu *desktopMenu = nullptr; // the Zuda Rur's: no restorer
    /// What the desktop menus are made of; the tray's adds the restorer and quitting.
    DesktopMenu::Sources desktopMenuSources;
    /// Shows the settings window, made when first opened.
    std::function<void()> openSettings;
    AppIconResolver *appIcons = nullptr;
    /// The engine's area objects, as the host keeps them.
    const WorldAreas *areas = nullptr;
    SystemNotificationCenter *notificationCenter = nullptr;
};

/// The composition root: builds every long-lived object of the app in a fixed order over
/// `host`'s services and `system`, hands each its collaborators and answers them. Writes no
/// file, contacts no server and waits for nothing; the only reads are the objects' own (user
/// defaults, the theme history) and the Desktop folder's listing for the app's shortcut.
AppEnvironment makeEnvironment(CompositionHost &host, const EnvironmentSystem &system);

} // namespace brivel
