// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace brivel {

class AIRouting;
class AccountAIRoute;
class AccountController;
class AccountError;
class AnthropicClient;
class AppIconStylePreference;
class BrivelDockController;
class CompositionHost;
class ConfirmationPrompting;
class DesktopLayerController;
class DockReservation;
class FeaturedWorlds;
class GeminiVideoClient;
class LibraryUI;
class LibraryVersionsShowing;
class LibraryWindowShowing;
class LivingLightCoordinator;
class LivingWorldsController;
class LoginItemSettings;
class MacRestorer;
class OpenAIImageClient;
class PermissionExplainerRelay;
class PrepaintedWallpapers;
class PreferenceDomains;
class RestoreHelperService;
class SystemTakeover;
class ThemeController;
class Trashing;
class UserDefaults;
class WallpaperImageCache;
class WidgetController;
class WishPillSettings;
class WishSession;
class WorldsController;
struct FontCatalog;

/// The composition functions that wire the app's long-lived objects together.
namespace AppComposition {

/// Registers the restore agent when `needed` and it is not enabled (also when it starts another
/// program), unregisters it when not needed and it is registered at all; otherwise does nothing.
/// Failures are logged, never thrown.
void updateRestoreAgent(bool needed, RestoreHelperService &service);

/// The hidden-state action of the system Dock's and Finder's controllers: recomputes whether
/// anything is left to restore and brings the restore agent up to date.
void finderHiddenChanged(const UserDefaults &defaults, RestoreHelperService &service);

/// What the steps of "Restore My Mac…" and "Uninstall Brivel…" act on. Every reference must
/// outlive the restorer built from it.
struct RestorerParts
{
    SystemTakeover &takeover;
    UserDefaults &defaults;
    LoginItemSettings &loginItem;
    PreferenceDomains &domains; // the system Dock's, for the app's own tile
    RestoreHelperService &restoreAgent;
    ConfirmationPrompting &prompter;
    QString bundlePath; // the app's desktop entry: its Dock tile points here, the Trash takes it
    QString bundleIdentifier;
    /// Where the bundle goes: the app passes UserTrash (which stops a hosted run), tests a
    /// FreedesktopTrash in their temporary home.
    Trashing &trash;
    std::function<void()> quit; // the app passes QCoreApplication::quit
    /// Taken down and stored as off before Apple's Dock comes back; null when there is none.
    BrivelDockController *dock = nullptr;
    /// Hidden by the restore once it has remembered why; null while the app has none.
    DesktopLayerController *desktopLayer = nullptr;
};

/// The restorer with the concrete steps: the Brivel Dock is turned off, the system Dock's and Finder's controllers give their
/// settings back, the desktop layer is remembered as restored, the login item, the app's Dock
/// tile and (outside a hosted run) the restore agent are removed, and the bundle is trashed.
/// Built once, when the app first needs it.
std::unique_ptr<MacRestorer> makeRestorer(const RestorerParts &parts, QObject *parent = nullptr);

// Core construction. Every object below is owned by the host the functions are given
// (CompositionHost): its QObjects are the host's children, its plain values kept by it.

/// The account's long-lived objects and the AI route of every model client.
struct AccountParts
{
    /// The observable account state; null when the bundle has no account configuration.
    AccountController *controller = nullptr;
    /// The route of the Anthropic, OpenAI and video clients: the account route, or without
    /// configuration a route that refuses every request as signed out.
    std::shared_ptr<AIRouting> route;
    /// The same account route as itself, for the world importer and world announcements; null
    /// without configuration.
    std::shared_ptr<AccountAIRoute> accountRoute;
    /// Wallpapers of imported worlds waiting for their world's painting; empty at start.
    std::shared_ptr<PrepaintedWallpapers> prepainted;
};

/// What the desktop wiring builds before the world engine is complete.
struct DesktopExtras
{
    WishPillSettings *pill = nullptr;
    WidgetController *widgets = nullptr;
    AppIconStylePreference *iconStyle = nullptr;
    DockReservation *reservation = nullptr; // no insets at start
    /// What the widget controller explains a permission through; the app's explainer is set as
    /// its target once it exists.
    PermissionExplainerRelay *explainer = nullptr;
};

/// Everything that paints a world and keeps the world history.
struct Core
{
    ThemeController *themes = nullptr;
    WallpaperImageCache *wallpapers = nullptr;
    std::shared_ptr<AnthropicClient> client;
    /// The bare image client every painter but the art pipeline uses (the Dock lights too).
    std::shared_ptr<OpenAIImageClient> images;
    AccountParts account;
    DesktopExtras extras;
};

/// The three objects that turn words into worlds and worlds into living wallpapers.
struct WishSessionParts
{
    WorldsController *worlds = nullptr;
    LivingWorldsController *living = nullptr;
    WishSession *wishes = nullptr;
};

/// Builds the core: the font catalog, the wallpaper cache, the account parts, the Anthropic and
/// OpenAI clients over the host's one network session, the wired world engine and the desktop
/// extras, then wires the account into the engine. Sends nothing and reads no keychain item.
Core makeCore(CompositionHost &host);
/// The world engine with its art pipeline, painters and directors, hooked to its painters.
ThemeController *makeThemes(CompositionHost &host, const FontCatalog &fonts,
                            WallpaperImageCache &wallpapers, std::shared_ptr<AnthropicClient> client,
                            std::shared_ptr<OpenAIImageClient> images, const AccountParts &account);

/// The account parts: with the bundle's account configuration an account controller over the
/// session's Keychain item and an account route that sends every model request through the
/// account's proxy; without one no controller and a route that refuses every request.
AccountParts makeAccountParts(CompositionHost &host);
/// Wires the account into the engine: the world importer, the owner-world registration at every
/// ready session, the sign-in request, a first refresh and the announcement of each new world.
/// Does nothing without a controller.
void wireAccount(CompositionHost &host, const AccountParts &parts, ThemeController &themes,
                 AppIconStylePreference &iconStyle);
/// The text the engine shows when announcing a new world to the account failed with `error`.
QString worldAnnouncementFailureText(const AccountError &error);

/// The Rare Zida settings, the widget controller (observing the calendar at once when a
/// calendar widget is stored), the app-icon style and an empty Dock reservation. A support
/// folder without "desktop-layout.json" and without a theme history counts as a fresh install,
/// whose widget store starts empty.
DesktopExtras makeDesktopExtras(CompositionHost &host);
/// True when the support folder has neither "desktop-layout.json" nor the theme history.
bool isFreshInstall();

/// My Worlds, the living worlds and the wish session over the core.
WishSessionParts makeWishSession(CompositionHost &host, const Core &core);
/// My Worlds over the worlds library at its default root; the engine records every shown world.
WorldsController *makeWorlds(CompositionHost &host, ThemeController &themes);
/// The living-worlds controller with its maker, credits, settings and the host's power monitor;
/// its manifests are read at once. `videoAvailable` answers whether clips can be made now.
LivingWorldsController *makeLiving(CompositionHost &host, ThemeController &themes,
                                   WorldsController &worlds, WallpaperImageCache &wallpapers,
                                   std::shared_ptr<AnthropicClient> client,
                                   std::shared_ptr<GeminiVideoClient> video,
                                   std::function<bool()> videoAvailable);
/// The featured (starter) worlds of the account; null without an account controller.
FeaturedWorlds *wireFeaturedWorlds(CompositionHost &host, WorldsController &worlds,
                                   AccountController *account);

/// Makes the Library window and its versions window; either may answer null (showing it then
/// does nothing).
struct LibraryWindows
{
    std::function<std::unique_ptr<LibraryWindowShowing>()> window;
    std::function<std::unique_ptr<LibraryVersionsShowing>()> versions;
};
/// The art library's keeper, replacer and coordinator, given to the engine and the app-symbol
/// coordinator; backed up to the account when there is one. The keeper is started.
LibraryUI *makeLibrary(CompositionHost &host, ThemeController &themes, AccountController *account,
                       FeaturedWorlds *featured, const LibraryWindows &windows = {});

/// The living lights: settings, director, store and coordinator, the director moving only when
/// the living worlds' play policy lets wallpapers play. Handed to the engine.
LivingLightCoordinator *makeLivingLight(CompositionHost &host, ThemeController &themes,
                                        LivingWorldsController &living);

} // namespace AppComposition
} // namespace brivel
