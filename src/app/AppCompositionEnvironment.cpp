// SPDX-License-Identifier: MIT
#include "app/AppEnvironment.h"

#include "app/ActionRelay.h"
#include "app/AppComposition.h"
#include "app/CompositionHost.h"
#include "app/DesktopMenu.h"
#include "app/DockComposition.h"
#include "app/MainWindowController.h"
#include "shortcuts/X11HotKeyRegistrar.h"
#include "shortcuts/GlobalHotKey.h"
#include "shortcuts/HotKeyAction.h"
#include "shortcuts/HotKeyShortcutStore.h"
#include "settings/PermissionsModel.h"
#include "onboarding/launch/LoginItemSettings.h"
#include "app/takeover/SystemTakeover.h"
#include "desktop/items/DesktopFolderAccess.h"
#include "desktop/layer/DesktopLayerController.h"
#include "desktop/layer/DesktopDisplays.h"
#include "desktop/widgets/WidgetController.h"
#include "desktop/widgets/WidgetGallery.h"
#include "ui/DockReservation.h"
#include "ui/VisibleFrameAboveDock.h"
#include "dock/window/BrivelDockController.h"
#include "engine/theme/ThemeController.h"
#include "foundation/AppFolders.h"
#include "foundation/BundleInfo.h"
#include "foundation/AppNotifications.h"
#include "platform/trash/Trashing.h"
#include "platform/x11/X11KeyGrabber.h"
#include "foundation/Preferences.h"
#include "ai/OpenAIImageClient.h"
#include "account/AccountConfig.h"
#include "account/AccountController.h"
#include "look/history/ThemeHistoryEntry.h"
#include "folders/SceneFolderCoordinator.h"
#include "library/LibraryPlacement.h"
#include "library/LibraryUI.h"
#include "library/window/LibraryVersionsPanel.h"
#include "library/window/LibraryWindowController.h"
#include "living/LivingCardToggle.h"
#include "living/LivingLightCoordinator.h"
#include "living/LivingLightSequencer.h"
#include "dock/shelf/DockLightCoordinator.h"
#include "worlds/FirstRun.h"
#include "onboarding/home/HomeView.h"
#include "platform/screens/SystemScreenSource.h"
#include "platform/thumbnails/SystemThumbnailer.h"
#include "worlds/FeaturedWorlds.h"
#include "worlds/FeaturedWorldsView.h"
#include "worlds/WorldCard.h"
#include "worlds/WorldsGridView.h"
#include "living/LivingWorldsController.h"
#include "onboarding/launch/LaunchSetup.h"
#include "platform/camera/CameraCapture.h"
#include "platform/notifications/SystemNotificationCenter.h"
#include "ui/NotifyingNoticePresenter.h"
#include "platform/x11/X11KeyGrabber.h"
#include "foundation/ClampedWindowFrame.h"
#include "settings/window/SettingsView.h"
#include "symbols/AppIconResolver.h"
#include "wish/WishBarController.h"
#include "wish/WishBarLauncher.h"
#include "onboarding/putmeinit/PutMeInItController.h"
#include "onboarding/putmeinit/SelfieCaptureWindow.h"
#include "wish/WishBarModel.h"
#include "worlds/WorldsController.h"
#include "worlds/WorldsMenu.h"
#include "ui/WindowFront.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

namespace brivel {

namespace {

// The saved worlds' cards: their folder pictures painted through the composition's action, their
// Living/Still corner control the living worlds' own.
WorldCardSeams worldCardSeams(const WorldAreas &areas)
{
    WorldCardSeams seams;
    seams.paintFolderPicturesAction = [&areas](ThemeRecipe recipe,
                                               std::shared_ptr<ConfirmationPrompting> prompter,
                                               ThemeShowing *shown) -> QCoro::Task<> {
        // The cards hold the engine by its seam; the action paints through the engine itself.
        auto *themes = qobject_cast<ThemeController *>(shown);
        ThemeHistoryEntry entry;
        entry.recipe = std::move(recipe);
        entry.createdAt = QDateTime::currentDateTimeUtc();
        QCoro::Task<std::optional<SceneFolderPaintOutcome>> painting =
            AppComposition::paintFolderPicturesAction(std::move(entry), std::move(prompter), themes,
                                                      areas.sceneFolders);
        co_await std::move(painting);
    };
    seams.livingCardToggle = [](LivingWorldsController &living, const World &world, bool isAnimated,
                                QWidget *parent) -> QWidget * {
        return new LivingCardToggle(living, world, isAnimated, parent);
    };
    return seams;
}

} // namespace

AppEnvironment makeEnvironment(CompositionHost &host, const EnvironmentSystem &system)
{
    AppEnvironment env;
    Preferences &defaults = host.defaults();

    // 1–4: the world engine and what paints and animates worlds.
    const AppComposition::Core core = AppComposition::makeCore(host);
    ThemeController &themes = *core.themes;
    // The world's painting is read and fitted to the screens, and its whole look made, while the
    // rest of the app is put together and the desktop and the Dock start, so that their first
    // frames can show the world as it is.
    if (!isHostedRun())
        themes.prefetchCurrentLook();
    const AppComposition::WishSessionParts wishes = AppComposition::makeWishSession(host, core);
    LivingLightCoordinator *livingLight = AppComposition::makeLivingLight(host, themes,
                                                                          *wishes.living);
    LivingLightSequencer *director = livingLight ? &livingLight->director() : nullptr;
    AppComposition::wireCustomization(host, themes, director, core.extras);
    env.themeController = &themes;
    env.areas = &host.areas();
    env.worlds = wishes.worlds;
    env.account = core.account.controller;
    // A sign-in link for an account the user did not ask a code for is used only once they agree.
    if (env.account)
        env.account->setConfirmation(&system.prompter);
    env.pill = core.extras.pill;
    env.widgets = core.extras.widgets;
    env.iconStyle = core.extras.iconStyle;
    // "Add Widget…" opens the gallery window, clear of the Dock.
    auto &gallery = host.keep(std::make_shared<WidgetGallery>(
        *core.extras.widgets,
        [] {
            const std::optional<QRectF> frame = visibleFrameAboveDock();
            return frame ? std::optional<QRect>(frame->toAlignedRect()) : std::nullopt;
        },
        host.clock()));
    core.extras.widgets->setGallery(&gallery);

    // 5: the desktop's way to the Zuda Rur, pointed at it once it exists.
    auto &desktopLauncher = host.keep(std::make_shared<WishBarLauncher>());

    // 6: the login item.
    // The entry runs the executable itself: the app's path may be its desktop entry, which an
    // autostart entry's Exec cannot run.
    env.loginItem = new LoginItemSettings(
        std::make_unique<MainAppLoginItem>(QCoreApplication::applicationFilePath()), &host);

    // 7: app icons, asking the engine's app symbols for what is missing.
    env.appIcons = &host.keep(std::make_shared<AppIconResolver>(host.areas().appSymbols));

    // 8: the desktop layer; its visibility reaches the file-manager folder icons.
    const QString desktop = AppComposition::desktopFolder();
    DesktopFolderAccess *folderAccess = AppComposition::makeDesktopFolderAccess(
        host, *core.extras.explainer, desktop);
    AppComposition::DesktopLayerParts layerParts;
    layerParts.themes = &themes;
    layerParts.wallpapers = core.wallpapers;
    layerParts.wishSession = wishes.wishes;
    layerParts.launcher = &desktopLauncher;
    layerParts.reservation = core.extras.reservation;
    layerParts.appIcons = env.appIcons;
    layerParts.pill = core.extras.pill;
    layerParts.widgets = core.extras.widgets;
    layerParts.living = wishes.living;
    layerParts.livingLight = director;
    layerParts.fileManager = &system.takeover.fileManager();
    layerParts.domains = &system.domains;
    layerParts.trash = &system.trash;
    layerParts.folderAccess = folderAccess;
    layerParts.desktopFolder = desktop;
    const AppComposition::DesktopLayer layer = AppComposition::makeDesktopLayer(host, layerParts);
    env.layerController = layer.controller;
    env.fileManagerIcons = layer.fileManagerIcons;
    layer.controller->setOnVisibilityChange([&areas = host.areas()](bool visible) {
        AppComposition::setFolderIconsActive(areas.fileManagerIcons, visible);
    });

    // 9: the Brivel Dock.
    DockBadgeBoard *badges = AppComposition::makeDockBadges(
        host, themes, core.images, wishes.living, QDBusConnection::sessionBus());
    // Its shortcut reaches the controller made after it through a relay.
    auto &dockRelay = host.keep(std::make_shared<ActionRelay>());
    GlobalHotKey *dockHotKey = AppComposition::makeGlobalHotKey(
        host, system.takeover.desktopShortcuts(), HotKeyAction::brivelDock(),
        [&dockRelay] { dockRelay(); });
    auto &dock = host.keep(std::make_shared<DockComposition>(DockComposition::Shared{
        system.takeover, system.domains, defaults, system.prompter, *themes.appearance(), &themes,
        &host.areas(), badges, core.extras.explainer, core.extras.reservation, dockHotKey,
        env.appIcons, &host.power()}));
    env.brivelDock = &dock.controller();
    dockRelay.handler = [controller = QPointer(env.brivelDock)] {
        if (controller)
            controller->setEnabledByUser(!controller->isEnabled());
    };

    // 10: the first run, reacting to the first painted world.
    env.firstRun = AppComposition::makeFirstRun(host, themes, *env.brivelDock, *layer.controller,
                                                nullptr, system.takeover.hostIconsPlan().name);

    // 11: the Zuda Rur's menu: the desktop menu without the restorer.
    auto &wishMenu = host.keep(std::make_shared<QMenu>());
    DesktopMenu::Sources menuSources;
    menuSources.controller = layer.controller;
    menuSources.dock = env.brivelDock;
    menuSources.dockShortcut = [dockKey = QPointer(env.brivelDock->hotKey())] {
        return dockKey ? dockKey->shortcut() : HotKeyAction::brivelDock().defaultShortcut;
    };
    menuSources.showWidgetGallery = [widgets = QPointer(core.extras.widgets)] {
        if (widgets)
            widgets->showGallery();
    };
    menuSources.primaryGrid = [coordinator = QPointer(layer.coordinator)] {
        return coordinator ? coordinator->primaryGridLayout() : std::nullopt;
    };
    menuSources.store = layer.store;
    menuSources.arrangement = layer.arrangement;
    menuSources.fillWorlds = [worlds = QPointer(wishes.worlds)](QMenu &menu) {
        WorldsMenu::fill(menu, worlds);
    };
    // The settings window is made last; the menus reach it through the relay.
    auto &openSettings = host.keep(std::make_shared<ActionRelay>());
    menuSources.openSettings = [&openSettings] { openSettings(); };
    env.desktopMenuSources = menuSources;
    env.desktopMenu = new DesktopMenu(std::move(menuSources), &host);
    env.desktopMenu->attach(wishMenu);

    // 12–14: the Zuda Rur, its shortcut and both launchers.
    auto &hotKeyLauncher = host.keep(std::make_shared<WishBarLauncher>());
    env.wishBarHotKey = AppComposition::makeGlobalHotKey(
        host, system.takeover.desktopShortcuts(), HotKeyAction::wishBar(),
        [&hotKeyLauncher] { hotKeyLauncher.open(); });
    env.wishBar = new WishBarController(*wishes.wishes, env.wishBarHotKey, *core.extras.reservation,
                                        host.clock(), &wishMenu, &host);
    const auto toggleWishBar = [wishBar = QPointer(env.wishBar)] {
        if (wishBar)
            wishBar->toggle();
    };
    desktopLauncher.handler = toggleWishBar;
    // The press the app filtered out is the newest input: the bar shown for it may take the focus.
    hotKeyLauncher.handler = [wishBar = QPointer(env.wishBar)] {
        if (wishBar)
            wishBar->toggle(X11KeyGrabber::lastPressTime());
    };

    // 15–18.
    env.notificationCenter = &host.keep(std::make_shared<SystemNotificationCenter>());
    // The start shows no window of its own: a history set aside is told where the user looks.
    themes.tellHistorySetAside(
        host.keep(std::make_shared<NotifyingNoticePresenter>(*env.notificationCenter)));
    env.putMeInIt = AppComposition::makePutMeInIt(host, themes, *wishes.living,
                                                  &env.wishBar->model(), *core.extras.explainer);
    env.animationHotKey = AppComposition::makeGlobalHotKey(
        host, system.takeover.desktopShortcuts(), HotKeyAction::animation(),
        [living = QPointer(wishes.living)] {
            if (living)
                living->toggleCurrentWorldLiving();
        });

    env.previewsHotKey = AppComposition::makeHideFilePreviewsHotKey(
        host, system.takeover.desktopShortcuts());
    // Zir Oz Ar Ur's photo comes from the system camera, made when a capture begins.
    env.putMeInIt->setCameraFactory([] { return new CameraCapture; });
    env.putMeInIt->setWindowFactory(SelfieCaptureWindow::factory());

    // 19: the launch setup, knowing whether the Desktop holds the app's shortcut.
    env.launch = new LaunchSetup(env.loginItem, &defaults, desktop, system.appPath,
                                 std::shared_ptr<Trashing>(std::shared_ptr<void>(), &system.trash),
                                 {}, &host);

    // 20: the art library.
    // Its window shows the featured worlds as a row above the grid.
    auto &thumbnailer = host.keep(std::make_shared<SystemThumbnailer>());
    AppComposition::LibraryWindows libraryWindows;
    libraryWindows.window = [&thumbnailer, &defaults]() -> std::unique_ptr<LibraryWindowShowing> {
        auto window = std::make_unique<LibraryWindowController>(thumbnailer, defaults);
        window->setFeaturedRowFactory([](FeaturedWorlds &featured, double tileWidth) -> QWidget * {
            return new FeaturedWorldsView(&featured, tileWidth, true);
        });
        return window;
    };
    libraryWindows.versions = [&thumbnailer]() -> std::unique_ptr<LibraryVersionsShowing> {
        return std::make_unique<LibraryVersionsPanel>(thumbnailer);
    };
    env.library = AppComposition::makeLibrary(host, themes, env.account,
                                              wishes.worlds ? wishes.worlds->featured() : nullptr,
                                              libraryWindows);
    // The Library's repaint of a folder picture paints more of them, asking first.
    QObject::connect(env.library->placement(), &LibraryPlacement::folderPicturesRepaintAsked,
                     &themes, [weakThemes = QPointer(&themes), sleeper = host.services().sleeper] {
                         AppComposition::paintMoreFolderPicturesAction(weakThemes, sleeper);
                     });

    // 21–22: the main window around the home view, with its own wish model.
    auto *homeWish = new WishBarModel(*wishes.wishes, &host);
    homeWish->setPutMeInIt(env.putMeInIt);
    HomeView::Parts home;
    home.wish = homeWish;
    home.themes = &themes;
    home.iconStyle = env.iconStyle;
    home.clock = &host.clock();
    home.hotKey = env.wishBarHotKey;
    home.dockHotKey = env.brivelDock->hotKey();
    home.worlds = env.worlds;
    home.account = env.account;
    home.firstRun = env.firstRun;
    home.menu = env.desktopMenu;
    home.putMeInIt = env.putMeInIt;
    if (const std::optional<AccountConfig> config = AccountConfig::fromBundle(
            host.services().bundle))
        home.siteURL = config->siteURL;
    home.showLibrary = [library = QPointer(env.library)] {
        if (library)
            library->show();
    };
    home.worldsGrid = [worlds = QPointer(env.worlds),
                       &areas = host.areas()](QWidget *parent) -> QWidget * {
        return new WorldsGridView(worlds, worldCardSeams(areas), parent);
    };
    home.hasTray = QSystemTrayIcon::isSystemTrayAvailable();
    MainWindowController::Parts window;
    window.content = new HomeView(std::move(home));
    window.reservation = core.extras.reservation;
    window.screens = &host.keep(std::make_shared<SystemScreenSource>());
    window.defaults = &defaults;
    window.notifications = &host.notifications();
    window.reveal = layer.reveal;
    window.isFirstWish = [account = QPointer(env.account), firstRun = QPointer(env.firstRun)] {
        return HomeView::showsFirstWish(account, firstRun);
    };
    env.mainWindow = new MainWindowController(std::move(window), &host);
    if (env.account) {
        // A sign-in link brings the app forward: its main window, where the account shows.
        env.account->setBringToFront([mainWindow = QPointer(env.mainWindow)] {
            if (mainWindow)
                mainWindow->show();
        });
        QObject::connect(env.account, &AccountController::phaseChanged, env.mainWindow,
                         &MainWindowController::firstWishMayHaveChanged);
    }
    QObject::connect(env.firstRun, &FirstRun::hasWorldChanged, env.mainWindow,
                     [mainWindow = env.mainWindow] { mainWindow->firstWishMayHaveChanged(); });
    // The featured worlds' state is read beside the first-wish question too: a change there asks
    // it again.
    if (FeaturedWorlds *featured = env.worlds ? env.worlds->featured() : nullptr) {
        QObject::connect(featured, &FeaturedWorlds::entriesChanged, env.mainWindow,
                         &MainWindowController::firstWishMayHaveChanged);
    }

    // 23: the living worlds' progress and notifications.
    env.livingProgress = AppComposition::makeLivingProgress(host, *wishes.living, themes,
                                                            *env.notificationCenter);

    // 24: what the app may reach, as the settings show it.
    PermissionsModel::Parts permissions;
    permissions.guide = env.brivelDock->dependencies().accessibility;
    permissions.notifications = env.notificationCenter;
    permissions.explainer = core.extras.explainer;
    permissions.thumbnails = env.brivelDock->dependencies().thumbnailSettings;
    permissions.folderAccess = folderAccess;
    permissions.putMeInIt = env.putMeInIt;
    permissions.calendar = core.extras.calendar;
    // Reads whether the camera may be used; it never switches the camera on.
    permissions.camera = new CameraCapture(&host);
    permissions.workspace = host.services().workspace.get();
    permissions.notificationSettings = NotificationSettingsPage::current();
    permissions.desktopFolder = desktop;
    env.permissions = new PermissionsModel(std::move(permissions), &host);

    // The settings window, made when first opened and kept (closing only hides it).
    SettingsView::Inputs settingsInputs;
    settingsInputs.loginItem = env.loginItem;
    settingsInputs.wishBarHotKey = env.wishBarHotKey;
    settingsInputs.dock = env.brivelDock;
    settingsInputs.worlds = env.worlds;
    settingsInputs.pill = env.pill;
    settingsInputs.iconStyle = env.iconStyle;
    settingsInputs.themes = &themes;
    settingsInputs.library = env.library;
    const WorldAreas &areas = host.areas();
    settingsInputs.sceneFolders = areas.sceneFolders ? areas.sceneFolders->settings() : nullptr;
    settingsInputs.livingLight = areas.livingLight ? &areas.livingLight->director().settings()
                                                   : nullptr;
    settingsInputs.fileManagerIcons = areas.fileManagerIcons ? areas.fileManagerIcons->settings()
                                                             : nullptr;
    settingsInputs.dockLights = areas.dockLights;
    settingsInputs.permissions = env.permissions;
    settingsInputs.putMeInIt = env.putMeInIt;
    settingsInputs.animationHotKey = env.animationHotKey;
    settingsInputs.previewsHotKey = env.previewsHotKey;
    settingsInputs.launch = env.launch;
    settingsInputs.layer = env.layerController;
    settingsInputs.hostDockName = system.takeover.hostDockPlan().name;
    settingsInputs.hostIconsName = system.takeover.hostIconsPlan().name;
    settingsInputs.hostShortcutName = system.takeover.hostShortcutName();
    settingsInputs.versionText = appVersionText(host.services().bundle);
    settingsInputs.modelAccess = core.account.modelAccess;
    settingsInputs.defaults = &defaults;
    auto &settingsWindow = host.keep(std::make_shared<std::unique_ptr<SettingsView>>());
    openSettings.handler = [&settingsWindow, settingsInputs] {
        if (!settingsWindow) {
            settingsWindow = std::make_unique<SettingsView>(settingsInputs);
            // Opens in the middle of the room the Dock leaves, at its own size, or the room's
            // height on a screen lower than that: placed by its frame, title bar on the screen.
            QRectF frame(QPointF(), QSizeF(settingsWindow->sizeHint()));
            if (const std::optional<QRectF> area = visibleFrameAboveDock()) {
                frame.moveCenter(area->center());
                setWindowFrame(*settingsWindow, clampedWindowFrame(frame, *area));
            } else {
                settingsWindow->resize(settingsWindow->sizeHint());
            }
        }
        WindowFront::bringToFront(*settingsWindow);
    };
    env.openSettings = [&openSettings] { openSettings(); };
    QObject::connect(&host.notifications(), &AppNotifications::modelKeysRequested, &host,
                     [&openSettings, &settingsWindow] {
                         openSettings();
                         if (settingsWindow)
                             settingsWindow->showModelKeys();
                     });
    return env;
}

} // namespace brivel
