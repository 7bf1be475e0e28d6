// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace brivel {

class AmbientActivityMonitor;
class DesktopAppearance;
class DesktopArrangement;
class DesktopIconProvider;
class DesktopItemActions;
class DesktopItemStore;
class DesktopSelection;
class DockReservation;
class FileManagerDesktopController;
class LivingLightSequencer;
class LivingPlayerPool;
class LivingWorldsController;
class SceneFolderCoordinator;
class Sleeper;
class WallpaperImageCache;
class Timeline;
class WidgetController;
class WishPillSettings;
class WishSession;
struct WishBarLauncher;

/// The collaborators every desktop window shares, built once by the composition and handed to the
/// display coordinator. Nothing is owned; each must outlive the windows. The optional ones (null)
/// drop what needs them: `sceneFolders` the item looks, `fileManager` the check for the file
/// manager's own icons, `living` the Bring-to-Life offer chip; a null `store`, `widgets` or `pill`
/// reads as no items, no widgets and the Rare Zida hidden; without `selection` no marquee is drawn
/// and no icon is selected; without `arrangement` no icon keeps a saved slot; without `icons` every
/// icon is the generic one.
struct DesktopLayerContext
{
    DesktopAppearance *appearance = nullptr;
    WallpaperImageCache *wallpapers = nullptr;
    AmbientActivityMonitor *ambientActivity = nullptr;
    DesktopItemStore *store = nullptr;
    DesktopArrangement *arrangement = nullptr;
    DesktopSelection *selection = nullptr;
    DesktopIconProvider *icons = nullptr;
    DesktopItemActions *actions = nullptr;
    WishSession *wishSession = nullptr;
    WishBarLauncher *wishBarLauncher = nullptr;
    DockReservation *dockReservation = nullptr;
    WishPillSettings *pill = nullptr;
    WidgetController *widgets = nullptr;
    /// The minute and midnight ticks the widget faces redraw on; null: they never tick.
    Timeline *timeline = nullptr;
    SceneFolderCoordinator *sceneFolders = nullptr;
    FileManagerDesktopController *fileManager = nullptr;
    LivingWorldsController *living = nullptr;
    /// The players of living loops, shared by every display; null (or no `living`): no loop
    /// plays over the wallpaper and no shimmer shows while a world comes to life.
    LivingPlayerPool *livingPlayers = nullptr;
    /// Drives the light layer over a world's artwork; null: no living light.
    LivingLightSequencer *livingLight = nullptr;
    /// Runs the wallpaper switch's safety pause.
    Sleeper *sleeper = nullptr;
    /// Whether the user asked for less motion; read when a transition starts. Empty: no.
    std::function<bool()> reducesMotion;
};

} // namespace brivel
