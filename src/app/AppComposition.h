// SPDX-License-Identifier: MIT
#pragma once

#include "app/CompositionHost.h"
#include "style/DockAppIconStyle.h"
#include "folders/FileManagerFolderIcons.h"
#include "look/AppearanceOption.h"
#include "look/customize/CustomizeViewInputs.h"
#include "symbols/AppSymbolCoordinator.h"
#include "look/PaintedApp.h"

#include <QCoroTask>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QDBusConnection;
class QObject;
class QUrl;

namespace brivel {

class AIRouting;
class AccountAIRoute;
class AccountController;
class AccountError;
class AnthropicClient;
class AppIconResolver;
class AppIconStylePreference;
class AppearanceSettings;
class BrivelDockController;
class CompositionHost;
class ConfirmationPrompting;
class DesktopArrangement;
class DesktopFolderAccess;
class DesktopIconPreferences;
class DesktopIconProvider;
class DesktopItemActions;
class DesktopItemStore;
class DesktopLayerController;
class DesktopRevealController;
class DesktopShortcuts;
class DesktopSelection;
class DesktopDisplays;
class DockAccessibilityGuide;
class DockLightPainter;
class DockModel;
class DockSizeSettings;
class DockReservation;
class FeaturedWorlds;
class FileManagerDesktopController;
class FileManagerIconsPolicy;
class FirstRun;
class FolderIconSetter;
class GeminiVideoClient;
class IcsFolderCalendarSource;
class GlobalHotKey;
struct HotKeyAction;
class KeyGrabbing;
class LibraryUI;
class LibraryVersionsShowing;
class LibraryWindowShowing;
class LaunchSetup;
class LivingLightCoordinator;
class LivingLightSequencer;
class LivingLightSettings;
class LivingProgressPanel;
class LivingWorldsController;
class LoginItemSettings;
class ComputerLocation;
class SystemRestorer;
class MinimizedWindowProviding;
class ModelAccess;
class OpenAIImageClient;
class PaintingProgressShowing;
class PermissionExplaining;
class PreferenceDomains;
class PrepaintedWallpapers;
class ProgressPillPanel;
class PutMeInItController;
class SceneFolderSettings;
class ScreenCaptureAccessing;
class ShowcaseSettings;
class SystemDockReading;
class RestoreHelperService;
class ScreenSource;
class ShowDesktopChain;
class ShownIcons;
class Sleeper;
class SystemTakeover;
class ThemeController;
class Trashing;
class Preferences;
class UserNotificationCentering;
class WallpaperImageCache;
class WeatherEffectSettings;
class WidgetController;
class WindowThumbnailCapturing;
class WindowThumbnailSettings;
class WindowThumbnails;
class WishBarModel;
class WishPillSettings;
class WishSession;
class WorldLibrary;
class WorldsController;
struct FontCatalog;
struct LivingLightOverride;
struct SceneFolderPaintOutcome;
struct ThemeHistoryEntry;
struct ThemeRecipe;
struct WishBarLauncher;

/// The composition functions that wire the app's long-lived objects together.
namespace AppComposition {

/// Registers the restore agent when `needed` and it is not enabled (also when it starts another
/// program), unregisters it when not needed and it is registered at all; otherwise does nothing.
/// Failures are logged, never thrown.
void updateRestoreAgent(bool needed, RestoreHelperService &service);

/// The hidden-state action of the system dock's and the file manager's controllers: recomputes
/// whether anything is left to restore and brings the restore agent up to date. Does nothing in a
/// hosted run.
void fileManagerHiddenChanged(const Preferences &defaults, RestoreHelperService &service);

/// What the steps of "Restore This Computer…" and "Uninstall Brivel…" act on. Every reference must
/// outlive the restorer built from it.
struct RestorerParts
{
    SystemTakeover &takeover;
    Preferences &defaults;
    LoginItemSettings &loginItem;
    RestoreHelperService &restoreAgent;
    ConfirmationPrompting &prompter;
    QString bundlePath; // the app's desktop entry: its dock launcher names it, the Trash takes it
    QString bundleIdentifier;
    /// Where the bundle goes: the app passes UserTrash (which stops a hosted run), tests a
    /// FreedesktopTrash in their temporary home.
    Trashing &trash;
    std::function<void()> quit; // the app passes QCoreApplication::quit
    /// Taken down and stored as off before the system's dock comes back; null when there is none.
    BrivelDockController *dock = nullptr;
    /// Hidden by the restore once it has remembered why; its file manager's icons policy, when it
    /// has one, gives the file manager's desktop icons back. Null while the app has none.
    DesktopLayerController *desktopLayer = nullptr;
    /// The file-manager folder icons that are put back; null while the app has none.
    FileManagerFolderIcons *fileManagerIcons = nullptr;
    /// Takes the app's shortcut off the Desktop at uninstall; null while the app has none.
    LaunchSetup *launchSetup = nullptr;
};

/// The restorer with the concrete steps: the Brivel Dock is turned off and taken down, the system
/// dock's and the file manager's controllers give their settings back (the file manager's through
/// the desktop layer's icons policy, with no world on screen), the file-manager folder icons are
/// put back, the desktop layer is remembered as restored and hidden; the uninstall also removes the
/// login item, the app's Dock tile, the Desktop shortcut and (outside a hosted run) the restore
/// agent, and trashes the bundle. Parts that are null or gone skip their step. Built once, when the
/// app first needs it.
std::unique_ptr<SystemRestorer> makeRestorer(const RestorerParts &parts, QObject *parent = nullptr);

// First run.

/// The first-run wiring: a `FirstRun` (a world exists once any history entry's recipe has an art
/// direction or "firstRun.worldApplied" is stored) and the `WorldDesktop` chained after the
/// engine's earlier `onPresented` hook, showing each painted world on the layer, turning the Dock
/// on and telling the user once with the Dock hot key's current text. Also answers the Dock's world
/// on screen from the engine's style and tells the user, once per process and only while the Dock
/// is on, that the file manager's icons can sit behind it. `notices` shows both texts for a few
/// seconds (null: a new progress pill). `hostIconsName` names the file manager's icons found in the
/// session ("Xfce's desktop icons"; empty: none). Every target is held weakly; all is owned by the
/// host.
FirstRun *makeFirstRun(CompositionHost &host, ThemeController &themes, BrivelDockController &dock,
                       DesktopLayerController &layer,
                       std::shared_ptr<PaintingProgressShowing> notices = nullptr,
                       const QString &hostIconsName = QString());

// Core construction. Every object below is owned by the host the functions are given
// (CompositionHost): its QObjects are the host's children, its plain values kept by it.

/// The account's long-lived objects and the AI route of every model client.
struct AccountParts
{
    /// The observable account state; null when the bundle has no account configuration.
    AccountController *controller = nullptr;
    /// How the models are reached: the account service (when configured) and the user's own
    /// keys, kept in the keyring or, without one, in memory for the run.
    std::shared_ptr<ModelAccess> modelAccess;
    /// The route of the Anthropic, OpenAI and video clients: the account route, or without
    /// configuration a route that sends only what the user's own keys pay for and refuses the
    /// rest as signed out.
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
    /// The app's permission explainer (an alert before the system is asked), shared by the
    /// widget controller and the safety builders.
    PermissionExplaining *explainer = nullptr;
    /// Where the Calendar widget reads its events; its access shows in the settings.
    IcsFolderCalendarSource *calendar = nullptr;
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
    /// My Worlds' library, where the engine keeps the worlds the user saves.
    WorldLibrary *worldLibrary = nullptr;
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
/// extras, then wires the account into the engine. Sends nothing and reads no keyring item.
Core makeCore(CompositionHost &host);
/// The world engine with its art pipeline, painters and directors, hooked to its painters,
/// keeping saved worlds in `worlds` and announcing new ones to the account.
ThemeController *makeThemes(CompositionHost &host, const FontCatalog &fonts,
                            WallpaperImageCache &wallpapers,
                            std::shared_ptr<AnthropicClient> client,
                            std::shared_ptr<OpenAIImageClient> images, const AccountParts &account,
                            WorldLibrary &worlds);

/// The account parts: with the bundle's account configuration an account controller over the
/// session's keyring item and an account route that sends every model request through the
/// account's proxy; without one no controller and a route that refuses every request.
AccountParts makeAccountParts(CompositionHost &host);
/// Wires the account into the engine: the world importer, the owner-world registration at every
/// ready session, the sign-in request and a first refresh. Does nothing without a controller.
void wireAccount(CompositionHost &host, const AccountParts &parts, ThemeController &themes,
                 AppIconStylePreference &iconStyle);
/// The engine's hook before each new world is painted: the world is announced to the account
/// (and the account refreshed after); none without an account controller and route.
std::function<QCoro::Task<>(ThemeRecipe)> worldAnnouncement(const AccountParts &parts);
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
/// My Worlds' library at its default root, with notices of what it could not read or keep.
WorldLibrary *makeWorldLibrary(CompositionHost &host);
/// The Animated/Still switch of a world saved in `library`, given the recipe identifier the engine
/// knows it by, from the living worlds of `areas` (none until they are made, or once gone).
/// `areas` must outlive it.
std::function<std::optional<CustomizeViewInputs::Binding>(const QString &recipeID)>
worldAnimation(const WorldAreas &areas, WorldLibrary &library);
/// My Worlds over `library` and the engine.
WorldsController *makeWorlds(CompositionHost &host, ThemeController &themes, WorldLibrary &library);
/// The living-worlds controller with its maker, credits, settings and the host's power monitor;
/// its manifests are read at once. `videoAvailable` answers whether clips can be made now;
/// without an account service, the video model's only way in, none can be.
LivingWorldsController *makeLiving(CompositionHost &host, ThemeController &themes,
                                   WorldsController &worlds, WallpaperImageCache &wallpapers,
                                   std::shared_ptr<AnthropicClient> client,
                                   std::shared_ptr<GeminiVideoClient> video,
                                   std::function<bool()> videoAvailable, bool hasAccountService);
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
/// coordinator; backed up to the account when there is one. The keeper is started. Its pieces
/// go into the world on screen through a LibraryPlacement over the engine and the host's areas,
/// whose badge-art change reloads the Dock's badge artist.
LibraryUI *makeLibrary(CompositionHost &host, ThemeController &themes, AccountController *account,
                       FeaturedWorlds *featured, const LibraryWindows &windows = {});

/// The living lights: settings, director, store and coordinator, the director moving only when
/// the living worlds' play policy lets wallpapers play. Kept in the host's areas; each world the
/// engine shows reaches it.
LivingLightCoordinator *makeLivingLight(CompositionHost &host, ThemeController &themes,
                                        LivingWorldsController &living);

// Dock lights and the living-worlds progress.

/// Makes the Dock lights when the host has an app-symbol coordinator (nothing otherwise): their
/// settings, a store in the symbols' world folders under the same write lock, the coordinator
/// over `painter` with the symbols' world and painting activity, a notice pill and `location`
/// (held weakly), kept in the host's areas and told of each world's symbols as they arrive; then
/// starts their schedule. Answers `themes`.
ThemeController &attachDockLights(CompositionHost &host, DockLightPainter painter,
                                  ComputerLocation &location, ThemeController &themes);
/// A notice hook showing each text on `pill`, replacing the one shown, and taking it down after
/// the pill's result time.
std::function<void(const QString &)> pillNotice(std::shared_ptr<ProgressPillPanel> pill);
/// Tells the living worlds' results through `center` (kept as long as the host's objects), has every
/// revealed world offered for Bring to Life (after the earlier presentation hooks) and builds the
/// progress pill, drawn in the shown style. Owned by the host.
LivingProgressPanel *makeLivingProgress(CompositionHost &host, LivingWorldsController &living,
                                        ThemeController &themes, UserNotificationCentering &center);

// Safety: the objects that guard what the app may touch, each asking through `explainer` (the
// app's permission explainer) before the system is asked.

/// The consent to reading the Desktop folder: the stored "permissions.desktopFolderAllowed"
/// Boolean, else allowed when "desktop-layout.json" exists in the support folder (the desktop was
/// shown before). A read the system refuses shows the denial alert for `desktopFolder`. Owned by
/// the host.
DesktopFolderAccess *makeDesktopFolderAccess(CompositionHost &host, PermissionExplaining &explainer,
                                             const QString &desktopFolder);

/// What the Dock's guards read.
struct DockGuardSources
{
    Preferences &defaults;
    MinimizedWindowProviding &minimized;
    ScreenCaptureAccessing &captureAccess;
    WindowThumbnailCapturing &capturer;
    const SystemDockReading &systemDock; // the system dock's sizes, for missing size keys
    PermissionExplaining &explainer;     // shared by the guide and the thumbnail settings
};
/// The Dock's accessibility guide, live thumbnails and size settings, all children of `parent`.
struct DockGuards
{
    DockSizeSettings *sizes = nullptr;
    WindowThumbnailSettings *thumbnailSettings = nullptr;
    WindowThumbnails *thumbnails = nullptr;
    DockAccessibilityGuide *guide = nullptr;
};
/// Builds the guide (trust read now), the thumbnail settings ("brivelDock.windowThumbnails";
/// authorised only when on and capturing is allowed, without prompting) with their thumbnails,
/// and the size settings from their "brivelDock." keys; the guide and the thumbnail settings
/// share `sources.explainer`. Every sources reference must outlive `parent`'s children.
DockGuards makeDockGuards(const DockGuardSources &sources, QObject *parent);

/// Zir Oz Ar Ur over the support folder's "PutMeInIt" folder: off, a photo when "photo.jpg" is
/// there, the stored role. Portraits painted by the engine are recorded by it, the living worlds
/// ask it which paintings show the user, and the Zuda Rur model (when given) carries it. The
/// hooks hold it weakly. Owned by the host.
PutMeInItController *makePutMeInIt(CompositionHost &host, ThemeController &themes,
                                   LivingWorldsController &living, WishBarModel *wishBar,
                                   PermissionExplaining &explainer);

// Appearance options: the layered settings in "appearance.json", their global values read from
// the settings objects that hold them, and what a change re-presents.

/// What the global layer of the appearance options reads; a gone (or never given) object answers no
/// value. The file-manager folder icons are read through the engine, held weakly like everything
/// here.
struct GlobalValueSources
{
    QPointer<DesktopIconPreferences> iconPreferences;
    QPointer<SceneFolderSettings> sceneFolders;
    QPointer<AppIconStylePreference> iconStyle;
    QPointer<ShowcaseSettings> showcase;
    QPointer<LivingLightSettings> livingLight;
    /// The file-manager folder icons are made after the sources: read through the areas.
    const WorldAreas *areas = nullptr;
    QPointer<WeatherEffectSettings> weather;
};
/// The global value of `option` as its raw text (iconSize … weatherEffects), or none.
std::optional<QString> globalValue(const GlobalValueSources &sources, AppearanceOption option);
/// The Dock's shelf and badge options from `sizes`; none for others or once the sizes are gone.
std::optional<QString> dockGlobalValues(const QPointer<DockSizeSettings> &sizes,
                                        AppearanceOption option);
/// `minimizedWindows` from `sizes`; none for others or once the sizes are gone.
std::optional<QString> minimizedGlobalValue(const QPointer<DockSizeSettings> &sizes,
                                            AppearanceOption option);

/// The value of `option` stored in world `worldID`'s own layer, matched case-sensitively against
/// `accepted` (empty: any text); none when it comes from elsewhere, names nothing accepted, or
/// without settings or world.
std::optional<QString> worldLayerValue(const AppearanceSettings *settings, AppearanceOption option,
                                       const std::optional<QString> &worldID,
                                       const QStringList &accepted);
/// The living-light mode and intensity stored for the world itself, each independently absent.
LivingLightOverride livingLightWorldOverride(const AppearanceSettings *settings,
                                             const std::optional<QString> &worldID);
/// The app-icon style stored for item `itemKey` of the engine's shown world; none otherwise.
std::optional<DockAppIconStyle> itemAppIconStyle(const ThemeController *themes,
                                                 const QString &itemKey);

/// Unless a world is being staged, shows the current world again with the current settings (not
/// awaited). Does nothing without the engine.
void refreshOnSettingsChange(ThemeController *themes);
/// A change of the appearance overrides: the same refresh, then the light loop is updated.
void appearanceChanged(ThemeController *themes, LivingLightSequencer *director);

/// Wires the engine's appearance settings (over "appearance.json") and weather choice: their
/// global provider, the scene folders read the settings, the light director asks them for the
/// world's override, and every change re-presents the world. Answers the settings; null (nothing
/// wired) when the engine has none.
AppearanceSettings *wireCustomization(CompositionHost &host, ThemeController &themes,
                                      LivingLightSequencer *director, const DesktopExtras &extras);
/// Connects the Dock's settings to the appearance: their style changes re-present the world and
/// the global provider answers the Dock's options (shelf material, edge, clean shelf), once per
/// size settings. Made with the Dock's parts, before the start's first look: the Dock then
/// draws its first frames in the material the user chose.
void wireDockGlobals(DockSizeSettings &sizes, ThemeController &themes);
/// Connects a Dock model to the appearance: the Dock's settings as wireDockGlobals does, the
/// engine's app symbols follow "Show Brivel in Dock", and the model's world questions read the
/// shown world's own layer.
void wireDockCustomization(DockModel &model, ThemeController &themes,
                           AppSymbolCoordinator *symbols);

// The desktop layer.

/// The user's Desktop folder as the user-dirs settings name it (Qt's desktop location). Hand it
/// to everything that reads or writes the Desktop.
QString desktopFolder();
/// True when `folder` is the home folder or contains it: by the user-dirs rule there is then no
/// Desktop, and nothing may be read from or placed in it.
bool isHomeDesktop(const QString &folder);

/// What the desktop layer is built over. The pointers must outlive the host's objects; the
/// optional ones may be null.
struct DesktopLayerParts
{
    ThemeController *themes = nullptr;
    WallpaperImageCache *wallpapers = nullptr;
    WishSession *wishSession = nullptr;
    WishBarLauncher *launcher = nullptr; // "Open Brivel" on our own desktop entry opens it
    DockReservation *reservation = nullptr;
    AppIconResolver *appIcons = nullptr;
    WishPillSettings *pill = nullptr;
    WidgetController *widgets = nullptr;
    LivingWorldsController *living = nullptr;    // optional
    LivingLightSequencer *livingLight = nullptr; // optional
    /// The file manager's desktop controller: the takeover's, whose hidden-state action keeps the
    /// restore agent current.
    FileManagerDesktopController *fileManager = nullptr;
    /// The system preference domains: the wallpaper-click setting and the Show Desktop shortcut.
    PreferenceDomains *domains = nullptr;
    /// Where desktop items go on "Move to Trash".
    Trashing *trash = nullptr;
    /// The consent record of reading the Desktop folder; null: always readable.
    DesktopFolderAccess *folderAccess = nullptr;
    /// Null: the system's screens.
    ScreenSource *screens = nullptr;
    /// The ways of revealing the desktop; null: makeShowDesktopChain.
    ShowDesktopChain *showDesktop = nullptr;
    /// Stamps the file-manager folder icons; null: GIO's.
    FolderIconSetter *folderIconSetter = nullptr;
    /// Empty: desktopFolder().
    QString desktopFolder;
};

/// What makeDesktopLayer built; everything is the host's.
struct DesktopLayer
{
    DesktopLayerController *controller = nullptr;
    DesktopItemStore *store = nullptr;
    DesktopArrangement *arrangement = nullptr;
    DesktopSelection *selection = nullptr;
    DesktopIconProvider *icons = nullptr;
    ShownIcons *shownIcons = nullptr;
    DesktopItemActions *actions = nullptr;
    DesktopDisplays *coordinator = nullptr;
    DesktopRevealController *reveal = nullptr;
    FileManagerIconsPolicy *fileManagerIcons = nullptr;
};

/// Builds the replacement desktop, hidden and not started: the Desktop folder's store (a home
/// Desktop is never read: every read fails, logged once), the arrangement over the support
/// folder's "desktop-layout.json", selection, icons, the item actions (trash through the real
/// system guard, wallpaper clicks to the reveal controller), the shown icons, the display
/// coordinator, the scene folders and file-manager folder icons, the Customize entries and
/// commands, the file manager's icons policy over `fileManager` and the layer controller
/// ("finderDesktop.showsOwnIcons" read, false when absent). Never fails.
DesktopLayer makeDesktopLayer(CompositionHost &host, const DesktopLayerParts &parts);

// Desktop menus: what the composition adds to the desktop's context menus. Each contribution
// wraps the closure it finds (called first) and appends or inserts its own entries; the entries
// are parentless (the menu that shows them takes them), take no shortcut and carry no icon. An
// entry whose condition does not hold is left out, never disabled, and a gone target contributes
// nothing. Main thread.

/// The extra entries of the bare desktop's menu for the clicked point (fractions of the view).
using BackgroundItems = std::function<QList<QAction *>(QPointF point)>;
/// The extra entries of a single desktop item's menu.
using ItemMenuItems = std::function<QList<QAction *>(const QUrl &url)>;

/// What the first background layer reads; a gone (or never given) object contributes nothing.
struct DesktopMenuSources
{
    WishBarLauncher *launcher = nullptr; // lives as long as the app; null: no wish is opened
    QPointer<WidgetController> widgets;
    QPointer<WishPillSettings> pill;
    QPointer<ThemeController> themes;
    const WorldAreas *areas = nullptr; // the host's; null: no folder pictures and no glow
};
/// "Make a Wish…", "Add Widget…", then the "Show Rare Zida" and "Icon Size" pickers, "Paint Folder
/// Pictures for This World" (while the current world may have them painted) and the glow entries
/// for `point`, each while its source is there.
QList<QAction *> desktopBackgroundItems(QPointF point, const DesktopMenuSources &sources);
/// "Show Rare Zida" with "Always", "On Hover" and "Hidden", the current mode checked.
QAction *showWishPillMenu(WishPillSettings &pill);
/// "Icon Size" with "Small", "Default", "Large", "Extra Large" and "Showcase", the current size
/// checked; choosing one stores it.
QAction *iconSizeMenu(DesktopIconPreferences &preferences);
/// "Make This Glow" with "Flicker", "Glint", "Sparkle" and "Breathe" for `point`, then "Remove
/// Glow" when a glow lies there; nothing without living light or while no painting is shown.
QList<QAction *> makeThisGlowMenu(ThemeController &themes, LivingLightCoordinator *lights,
                                  QPointF point);
/// `previous`'s entries with "Bring to Life…" (while the shown world may be offered) or else a
/// checked-when-Living "Animated" (while it has a loop) second, or first when there are none.
QList<QAction *> livingBackgroundItems(QPointF point, const BackgroundItems &previous,
                                       const QPointer<LivingWorldsController> &living);
/// `previous`'s entries followed by "Lights", checked while any of the current Dock world's
/// switchable lights is on, when that world has any; choosing it switches them all the other way.
QList<QAction *> dockLightsBackgroundItems(QPointF point, const BackgroundItems &previous,
                                           DockLightCoordinator *lights,
                                           const AppSymbolCoordinator *symbols);
/// Has the engine's app symbols repaint `app` for `source` (a Repaint Icon of the Dock or the
/// desktop), approved beforehand for up to $0.05 so nobody is asked; nothing without app symbols.
QCoro::Task<> repaintAppSymbol(QPointer<AppSymbolCoordinator> symbols, PaintedApp app,
                               AppSymbolCoordinator::RepaintSource source);
/// "Repaint Icon" for an application's desktop entry (extension exactly "desktop") while the
/// Dock's app icons are painted; it has the world's app symbols repaint it without asking.
/// `appIcons` (which learns the app) lives as long as the app; null: nothing.
QList<QAction *> repaintIconItems(const QUrl &url, const QPointer<ThemeController> &themes,
                                  const QPointer<AppSymbolCoordinator> &symbols,
                                  AppIconResolver *appIcons);

/// Asks through `prompter` whether to paint twelve folder pictures of `entry`'s world (about
/// $0.20), then has the scene folders paint them; none when declined, without scene folders or
/// without art direction.
QCoro::Task<std::optional<SceneFolderPaintOutcome>>
paintFolderPicturesAction(ThemeHistoryEntry entry, std::shared_ptr<ConfirmationPrompting> prompter,
                          QPointer<ThemeController> themes,
                          QPointer<SceneFolderCoordinator> scenes);
/// The menu's "Paint Folder Pictures for This World": the same for the then-current world, asked
/// through the app's alert. Returns at once; the painting runs on.
void paintFolderPicturesMenuAction(const QPointer<ThemeController> &themes,
                                   const QPointer<SceneFolderCoordinator> &scenes);
/// The user's Bring-to-Life request for the world on screen; nothing once the controller is gone.
QCoro::Task<> bringToLifeAction(QPointer<LivingWorldsController> living);

// Scene folders and file-manager folder icons.

/// Connects the scene folders to the Desktop: the coordinator's folder names come from `store`,
/// it gets image previews, and a change of its settings presents the world again; the
/// file-manager folder icons are made in any case. `setter` stamps the icons (null: GIO's, with
/// its pictures in the support folder's "folder-icons").
void wireSceneFolders(CompositionHost &host, DesktopItemStore &store, ThemeController &themes,
                      FolderIconSetter *setter = nullptr);
/// The file-manager folder icons over the support folder's "finder-icons.json", kept in the host's
/// areas, a pass scheduled after every presented world (after the earlier hooks) and one at once.
/// A damaged ledger is set aside and starts empty; one that exists but cannot be read gives none:
/// the icons stay off this run (logged) and the file stays as it is.
FileManagerFolderIcons *makeFileManagerFolderIcons(CompositionHost &host, ThemeController &themes,
                                                   DesktopItemStore &store,
                                                   FolderIconSetter *setter = nullptr);
/// The names of the Desktop's folders (packages are files), in the store's order; none without
/// a store.
QStringList desktopFolderNames(const DesktopItemStore *store);
/// What a folder-icon pass works from: the store's items, the scene folders' last placed
/// paintings and the current style's tokens and swatch (the standard style without an engine).
FileManagerFolderIcons::Source folderIconsSource(const ThemeController *themes,
                                                 const SceneFolderCoordinator *folders,
                                                 const DesktopItemStore *store);
/// The desktop layer's visibility reaching the file-manager folder icons: the pending pass is
/// cancelled, then a pass is scheduled (visible) or every earlier icon put back.
void setFolderIconsActive(FileManagerFolderIcons *icons, bool visible);

// The Customize menu and commands.

/// A desktop-wide shortcut for `action` that leaves the desktop's own shortcuts to it, starting
/// with the stored combination (or the default) and running `onPress`; registered by the launch,
/// not here. `desktopShortcuts` must outlive the hot key; `grabber` null: X11's.
GlobalHotKey *makeGlobalHotKey(CompositionHost &host, DesktopShortcuts &desktopShortcuts,
                               const HotKeyAction &action, std::function<void()> onPress,
                               std::unique_ptr<KeyGrabbing> grabber = nullptr);
/// Puts the world-editing commands on the desktop: the engine's requests open a Customize panel
/// (offering the file-manager folder icons' settings when the host has made them), library
/// pieces dropped on the desktop go to the host's Library (refused without one or without the
/// engine), the app icons read an item's own style from the appearance overrides, the background
/// menu gets the Dock lights' switch, and both menus the Customize entries, after their earlier
/// contributors. Everything is held weakly.
void installCustomization(CompositionHost &host, DesktopItemActions &actions,
                          DesktopItemStore &store, ThemeController &themes,
                          AppIconResolver &appIcons);
/// The user's applications folder ($XDG_DATA_HOME/applications), where their desktop entries live.
QString applicationsFolder();
/// The background menu's Customize entries: "Open Applications", "Open Downloads", then with the
/// appearance settings "Customize This World…" and the weather item, with scene folders "Hide
/// File Previews", with the Library UI "Library…", "Wallpaper Versions…" and "Frame Versions…",
/// and while folders show the world's paintings "Paint More Folder Pictures for This World…".
/// The items are unparented (the menu takes them); their actions hold the engine weakly and
/// open folders through the host's workspace.
QList<QAction *> customizeBackgroundItems(CompositionHost &host, ThemeController *themes);
/// An item menu's Customize entries for the Desktop item at `url`: "Customize…", and "Versions…"
/// (shown in the Library of `areas`) while the desktop shows one of the shown world's scene
/// paintings on it. None without the engine, the store, the appearance settings or an item at
/// exactly `url`. `areas` must outlive the entries.
QList<QAction *> customizeItemItems(ThemeController *themes, const WorldAreas &areas,
                                    const DesktopItemStore *store, const QUrl &url);
/// "Weather Effects: Off" or "…: On", its submenu holding one entry per weather choice for the
/// current style's suggestion, the world's current choice marked; each stores its value for the
/// world on screen (the shown world, else the current entry's).
QAction *weatherEffectsMenu(ThemeController &themes);
/// Stores `value` as world `worldID`'s own weather; nothing without the engine or its settings.
void setWorldWeather(ThemeController *themes, const QString &value, const QString &worldID);
/// Flips "desktop.hidesFilePreviews" through the scene-folder settings; nothing without them.
void toggleFilePreviews(SceneFolderCoordinator *scenes);
/// The Hide File Previews shortcut (⌃⌥P unless the user chose another), toggling the previews
/// when pressed; registered by the app's launch, not here. `desktopShortcuts` (the desktop's
/// shortcut domain) must outlive the hot key; `grabber` null: the X11 one. Owned by the host.
GlobalHotKey *makeHideFilePreviewsHotKey(CompositionHost &host, DesktopShortcuts &desktopShortcuts,
                                         std::unique_ptr<KeyGrabbing> grabber = nullptr);
/// Asks, then paints more folder pictures of the current world with a progress pill; nothing
/// once the engine is gone.
QCoro::Task<> paintMoreFolderPicturesAction(QPointer<ThemeController> themes,
                                            std::shared_ptr<Sleeper> sleeper);

} // namespace AppComposition

// Dock collaborators: the platform-facing objects the Brivel Dock is built from, and the hooks
// between the Dock and the world engine.

class ClientWindows;
class DesktopAppearance;
class DockBadgeBoard;
class DockWindowController;
class EwmhMinimizedWindows;
class TrashEventSending;
class FileManagerTrash;
class GlobalMouseMonitor;
class ImageGenerating;
class MountEvents;
class RunningApplicationSource;
class Sleeper;
class SystemDockController;
class TrashEmptier;
class TrashMonitor;
class WindowListSource;
class WorkspaceEvents;

namespace AppComposition {

/// The minimized windows of the running apps, read from the window manager's clients in the
/// window system's own order: no system Dock keeps a row of them here. `clients` must outlive it.
std::unique_ptr<EwmhMinimizedWindows> makeMinimizedWindows(ClientWindows &clients);

/// What the Trash monitor counts with and what else may have changed the Trash; each pointer
/// may be null and must outlive the monitor.
struct TrashMonitorSources
{
    /// The file manager's stand-in, asked for the Trash's count; null: the folder look decides.
    std::shared_ptr<TrashEventSending> fileManager;
    ScreenSource *screens = nullptr; // its change follows a wake
    MountEvents *mounts = nullptr;
    RunningApplicationSource *applications = nullptr; // the folder handler's deactivations
};
/// The Dock's Trash monitor, not started: the user's Trash folder of items (inspected and
/// watched) and then its records folder (watched), counted through `sources.fileManager`, the
/// default folder handler's deactivations observed.
std::unique_ptr<TrashMonitor> makeTrashMonitor(const TrashMonitorSources &sources);

/// The Trash emptier through `fileManager`, asking with alerts, remembering its explanation in
/// `defaults` (which must outlive it) and moving what the file manager cannot through the
/// system; `onEmptied` runs after every change it makes to the Trash.
std::unique_ptr<TrashEmptier> makeTrashEmptier(std::shared_ptr<FileManagerTrash> fileManager,
                                               Preferences &defaults,
                                               std::function<void()> onEmptied);
/// The emptier's `onEmptied`: `monitor` checks the Trash again; nothing once it is gone.
std::function<void()> recheckTrash(TrashMonitor &monitor);

/// The system Dock's controller: the takeover's own, never a second one; its hidden-state
/// action keeps the restore agent current once SystemTakeover::keepRestoreAgentCurrent ran.
SystemDockController &makeSystemDock(SystemTakeover &takeover);

/// What the Dock's windows follow and read besides the model; all must outlive the controller.
struct DockWindowSources
{
    ScreenSource *screens = nullptr;
    WindowListSource *windowList = nullptr;
    SystemDockReading *systemDock = nullptr; // the system Dock's settings
    Sleeper *sleeper = nullptr;
    WorkspaceEvents *workspaceEvents = nullptr;
    GlobalMouseMonitor *mouseMonitor = nullptr;
    GlobalMouseMonitor *fanMonitor = nullptr; // the minimized-windows fan's own
};
/// The window controller of a Dock made for `model`, drawn with `appearance` and reserving its
/// edge in `reservation`; not shown. Each argument must outlive it.
std::unique_ptr<DockWindowController> makeDockWindows(DockModel &model,
                                                      DesktopAppearance &appearance,
                                                      DockReservation &reservation,
                                                      const DockWindowSources &sources);

/// The engine's new-world hook (chained after an earlier one) gives a freshly painted world the
/// showcase Dock and icon size while "applies to new worlds" is on; a change of `screens`
/// re-presents the current world while the icon size is showcase and no world is being staged,
/// so showcase sizes follow the displays. Both hold `themes` and `sizes` weakly.
void wireNewWorld(ThemeController &themes, DockSizeSettings &sizes, ScreenSource &screens);
/// Connects a Dock model (made again each time the Dock comes up) to the engine: the model gets
/// `badges` and the engine's Dock lights, becomes the Dock of `areas` (whose pinned apps are the
/// engine's Dock app paths), the Dock's appearance options are wired (wireDockCustomization),
/// and Customize…, Versions… and library drops on tiles reach the engine and the library of
/// `areas` while both exist (a drop is refused otherwise). `areas` must outlive the model.
void wireDockToThemes(DockModel &model, ThemeController &themes, WorldAreas &areas,
                      DockBadgeBoard *badges);
/// The desktop-entry paths of the apps pinned in `dock`, in Dock order; none without a Dock.
QStringList pinnedAppPaths(const DockModel *dock);

/// The Dock's badge board, owned by the host: whether an item's badge shows ("dockBadges") and
/// whether badged apps hop ("badgeHop") follow the shown world's appearance options (true
/// without customization); the world's painted medallion is kept by a DockBadgeArtist painting
/// with `painter` (never null; kept by the host) into the support folder's "badges" and kept
/// in the host's areas, where the Library's badge-art change reaches it.
/// The badges are read from `bus` by a started LauncherEntryBadges kept as the board's reader,
/// polling slower while `living`'s power monitor says so (all false once it is gone). Everything
/// holds `themes` and `living` weakly.
DockBadgeBoard *makeDockBadges(CompositionHost &host, ThemeController &themes,
                               std::shared_ptr<ImageGenerating> painter,
                               LivingWorldsController *living, const QDBusConnection &bus);

} // namespace AppComposition
} // namespace brivel
