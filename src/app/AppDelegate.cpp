// SPDX-License-Identifier: MIT
#include "app/AppDelegate.h"

#include "account/AccountConfig.h"
#include "account/AccountController.h"
#include "app/AppComposition.h"
#include "app/MainWindowController.h"
#include "shortcuts/GlobalHotKey.h"
#include "app/shell/SystemRestorer.h"
#include "dock/hostdock/SystemDockPin.h"
#include "app/takeover/CrashRestoreHelper.h"
#include "desktop/filemanager/FileManagerDesktopController.h"
#include "dock/hostdock/SystemDockController.h"
#include "app/takeover/SystemTakeover.h"
#include "desktop/items/DesktopFolderGate.h"
#include "desktop/layer/DesktopLayerController.h"
#include "dock/window/BrivelDockController.h"
#include "dock/shelf/DockLightCoordinator.h"
#include "look/DesktopAppearance.h"
#include "look/DesktopStyle.h"
#include "engine/theme/ThemeController.h"
#include "folders/FileManagerFolderIcons.h"
#include "foundation/AppFolders.h"
#include "foundation/BundleInfo.h"
#include "foundation/Logging.h"
#include "foundation/Preferences.h"
#include "platform/x11/X11ServerFence.h"
#include "onboarding/launch/LaunchSetup.h"
#include "onboarding/launch/WelcomeWindow.h"
#include "symbols/AppSymbolCoordinator.h"
#include "wish/WishBarController.h"
#include "wish/WishBarModel.h"
#include "worlds/WorldsController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

namespace brivel {

namespace {

// How often a launch step looks whether the windows shown before it have drawn.
constexpr std::chrono::milliseconds kFrameCheck{5};
// How long the start waits at most for the world's painting to be read and its look made before
// the desktop's windows are made: made before, they would show the world bare for a moment, then
// its painting, then its Dock objects and folder pictures.
constexpr std::chrono::milliseconds kLongestPaintingWait{700};
// How long a step waits at most for a window the window manager has yet to map.
constexpr std::chrono::milliseconds kLongestWindowWait{1000};

} // namespace

AppDelegate::AppDelegate(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_welcome(new WelcomeWindow(m_parts.notifications,
                                  m_parts.environment.account ? WelcomeView::NextStep::SignIn
                                                              : WelcomeView::NextStep::AddModelKeys,
                                  this))
{
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::launch()
{
    qCInfo(lcAppLifecycle).noquote()
        << "Brivel launched, version" << appVersionText(m_parts.bundle);
    if (isHostedRun()) {
        finishLaunched();
        return;
    }
    // Nothing moves on Linux: the app runs where its package put it.
    nextTurn(
        &AppDelegate::prepareDesktop,
        [themes = QPointer(m_parts.environment.themeController)] {
            return themes && themes->isPrefetching();
        },
        kLongestPaintingWait);
}

void AppDelegate::nextTurn(void (AppDelegate::*step)(), std::function<bool()> stillPreparing,
                           std::chrono::milliseconds longest)
{
    // The step waits for the windows shown so far to draw their first frames and for the X
    // server to have copied them (for a moment at most): in the same turn of the event loop as a
    // frame, it would hold the loop twice as long, and its own round trips to the server would
    // wait behind the copying.
    auto *waiting = new QTimer(this);
    waiting->setInterval(kFrameCheck);
    QElapsedTimer since;
    since.start();
    auto copied = std::make_shared<std::optional<X11ServerFence>>();
    connect(waiting, &QTimer::timeout, this,
            [this, waiting, step, since, copied, stillPreparing, longest] {
                const QWidgetList windows = QApplication::topLevelWidgets();
                const bool drawing = std::any_of(
                    windows.begin(), windows.end(), [](const QWidget *window) {
                        return window->isVisible() && window->windowHandle()
                               && !window->windowHandle()->isExposed();
                    });
                if (!drawing && !*copied)
                    copied->emplace();
                const bool ready = !drawing && (*copied)->isPassed()
                                   && !(stillPreparing && stillPreparing());
                if (!ready && since.elapsed() < longest.count())
                    return;
                waiting->deleteLater();
                if (!m_isTornDown)
                    (this->*step)();
            });
    waiting->start();
}

void AppDelegate::finishLaunched()
{
    m_isLaunched = true;
    Q_EMIT launched();
}

void AppDelegate::prepareDesktop()
{
    const AppEnvironment &env = m_parts.environment;
    CrashRestoreHelper::removeLegacyAgentFile();
    updateRestoreAgent();

    // Run from another place than last time: the app's launcher in the desktop's dock follows.
    if (env.launch && env.launch->runAtLaunch())
        SystemDockPin::repointSystemDockTile(m_parts.system->takeover.dockLaunchers(),
                                             m_parts.system->appPath, m_parts.bundleIdentifier);
    // The desktop, its clock and the Dock draw their first frames in the current world's style:
    // the world itself when its look is made, else its colours while its painting is read.
    if (env.themeController)
        env.themeController->startInCurrentLook();
    // Before any window: grabbing reads the keyboard's table from the X server, a round trip
    // that would otherwise wait behind the desktop's first frame.
    for (GlobalHotKey *hotKey : hotKeys())
        hotKey->registerShortcut();
    // The desktop's screen-sized windows are made a turn before they show: the X server makes
    // their memory in the pause between, where the showing would wait on it in its round trips.
    if (env.layerController)
        env.layerController->prepareToStart();
    // The Dock's pictures are read in the idle moments of the desktop's start.
    if (env.brivelDock)
        env.brivelDock->prepareToStart();
    readDockLightsAhead();
    nextTurn(&AppDelegate::launchDesktop);
}

void AppDelegate::readDockLightsAhead()
{
    // The lights of the world's painted Dock objects are read on a worker while the desktop
    // starts. Read only when the objects are first drawn, they came half a second later and had
    // the Dock drawn again with them, the start's last change of the Dock.
    const AppEnvironment &env = m_parts.environment;
    DockLightCoordinator *lights = env.areas ? env.areas->dockLights.data() : nullptr;
    ThemeController *themes = env.themeController;
    if (!lights || !themes || !m_parts.defaults->boolValue(BrivelDockController::enabledKey())
        || themes->appearance()->style().dock.appIcons.style != DockAppIconStyle::Painted)
        return;
    lights->loadWorld(ThemeController::recipeID(themes->history().currentRecipe()));
}

void AppDelegate::launchDesktop()
{
    const AppEnvironment &env = m_parts.environment;
    const bool welcomed = m_parts.defaults->boolValue(
        QString::fromLatin1(LaunchSetup::welcomedKey));
    if (env.layerController)
        env.layerController->start(welcomed);
    // The Dock also waits for the pictures it reads meanwhile, which it would otherwise read all
    // in the turn that shows it.
    nextTurn(&AppDelegate::launchDock,
             [dock = QPointer(env.brivelDock)] { return dock && dock->isPreparing(); });
}

void AppDelegate::launchDock()
{
    const AppEnvironment &env = m_parts.environment;
    if (env.brivelDock)
        env.brivelDock->start();
    nextTurn(&AppDelegate::launchWindows);
}

void AppDelegate::launchWindows()
{
    const AppEnvironment &env = m_parts.environment;
    if (env.worlds)
        env.worlds->checkThumbnails();
    showFirstWindow();

    // The wish bar opens once the first window has drawn. Opened in the same turn, the window the
    // window manager maps last may take the keys, and a bar that never had them is never told it
    // lost them: it stayed open in front of every window until closed by hand.
    if (m_parts.defaults->boolValue(QString::fromLatin1(LaunchSetup::welcomedKey)) && env.wishBar
        && LaunchSetup::launchWish(m_parts.arguments))
        nextTurn(&AppDelegate::makeLaunchWish, {}, kLongestWindowWait);

    // Runs on by itself; the launch does not wait for it.
    settleCurrentWorld(env.themeController, env.worlds,
                       env.areas ? env.areas->appSymbols : nullptr);
    finishLaunched();
}

void AppDelegate::makeLaunchWish()
{
    WishBarController *wishBar = m_parts.environment.wishBar;
    const std::optional<QString> wish = LaunchSetup::launchWish(m_parts.arguments);
    if (!wishBar || !wish)
        return;
    qCInfo(lcAppLifecycle) << "Making the wish passed at launch";
    wishBar->show();
    wishBar->model().setText(*wish);
    wishBar->model().submit();
}

void AppDelegate::showFirstWindow()
{
    if (!m_parts.defaults->boolValue(QString::fromLatin1(LaunchSetup::welcomedKey))) {
        m_welcome->show(m_parts.environment.launch, [self = QPointer(this)] {
            if (self)
                self->welcomeFinished();
        });
        return;
    }
    if (LaunchSetup::launchedAsLoginItem(m_parts.arguments))
        return;
    reopen();
}

void AppDelegate::welcomeFinished()
{
    DesktopLayerController *layer = m_parts.environment.layerController;
    if (layer && layer->isStarted())
        layer->folderGate().askAndRead();
    LaunchSetup *launch = m_parts.environment.launch;
    // Only an installed entry can be pinned: a dock's launcher of a build folder's program
    // would be gone with the folder.
    if (launch && launch->isInApplicationsFolder())
        SystemDockPin::pinInSystemDock(m_parts.system->takeover.dockLaunchers(),
                                       m_parts.system->appPath, m_parts.bundleIdentifier);
    else if (launch)
        qCInfo(lcDock).noquote() << QStringLiteral(
            "Brivel's desktop entry is not installed among the applications; it was not pinned "
            "in the desktop's own dock");
    reopen();
}

void AppDelegate::reopen()
{
    // The main window brought forward takes the keys from the wish bar, which hides then; a bar
    // the window manager never gave the keys would instead stay in front of it.
    if (WishBarController *wishBar = m_parts.environment.wishBar)
        wishBar->hide();
    if (m_parts.presentMainWindow)
        m_parts.presentMainWindow();
    else if (MainWindowController *window = m_parts.environment.mainWindow)
        window->show();
}

void AppDelegate::handleOpenedURL(const QUrl &url)
{
    AccountController *account = m_parts.environment.account;
    if (!account)
        return;
    const std::optional<AccountConfig> config = AccountConfig::fromBundle(m_parts.bundle);
    if (!config || !config->isAuthCallback(url.toString()))
        return;
    qCInfo(lcAppLifecycle) << "Opening a sign-in link";
    reopen();
    account->handleSignInLink(url);
}

QCoro::Task<> AppDelegate::settleCurrentWorld(QPointer<ThemeController> themes,
                                              QPointer<WorldsController> worlds,
                                              QPointer<AppSymbolCoordinator> symbols)
{
    if (!themes)
        co_return;
    try {
        QCoro::Task<ArtPaintResult> painting = themes->paintCurrentWorld(false);
        const ArtPaintResult result = co_await std::move(painting);
        if (!themes)
            co_return;
        if (result.kind() != ArtPaintResult::Kind::Superseded)
            themes->saveToMyWorlds();
        // A world the app ended while painting comes back with its colours only: no paid call
        // without a wish, but My Worlds offers to finish it, as for any world back without its
        // painting, and the painted world before it stays one undo away.
        if (result.kind() == ArtPaintResult::Kind::NotCached && worlds)
            worlds->offerRepaintOfShownWorld();
        if (symbols)
            symbols->startCacheCleanup();
        QCoro::Task<> design = themes->designDockIfNeeded();
        co_await std::move(design);
    } catch (const std::exception &error) {
        qCWarning(lcAppLifecycle) << "Settling the current world failed:" << error.what();
    }
}

void AppDelegate::tearDown()
{
    m_isTornDown = true;
    if (isHostedRun())
        return;
    const AppEnvironment &env = m_parts.environment;
    for (GlobalHotKey *hotKey : hotKeys())
        hotKey->unregister();
    if (env.brivelDock)
        env.brivelDock->tearDownDock();
    // Whatever was hidden goes back before the process ends; a failed restore keeps its record,
    // and the restore agent stays registered to try again at the next login.
    m_parts.system->takeover.dock().restore();
    m_parts.system->takeover.fileManager().restore();
    if (env.layerController)
        env.layerController->stop();
    if (FileManagerFolderIcons *icons = env.areas ? env.areas->fileManagerIcons : nullptr)
        icons->restoreAll();
    updateRestoreAgent();
}

void AppDelegate::updateRestoreAgent()
{
    if (isHostedRun())
        return;
    AppComposition::updateRestoreAgent(CrashRestoreHelper::isRestoreAgentNeeded(*m_parts.defaults),
                                       m_parts.system->restoreAgent);
}

QList<GlobalHotKey *> AppDelegate::hotKeys() const
{
    const AppEnvironment &env = m_parts.environment;
    QList<GlobalHotKey *> keys;
    for (GlobalHotKey *key :
         {env.wishBarHotKey, env.brivelDock ? env.brivelDock->hotKey() : nullptr,
          env.animationHotKey, env.previewsHotKey}) {
        if (key)
            keys.append(key);
    }
    return keys;
}

SystemRestorer &AppDelegate::restorer()
{
    if (!m_restorer) {
        const AppEnvironment &env = m_parts.environment;
        const EnvironmentSystem &system = *m_parts.system;
        m_restorer = AppComposition::makeRestorer(
            {system.takeover, *m_parts.defaults, *env.loginItem, system.restoreAgent,
             system.prompter, system.appPath, m_parts.bundleIdentifier, system.trash, m_parts.quit,
             env.brivelDock, env.layerController,
             env.areas ? env.areas->fileManagerIcons.data() : nullptr, env.launch},
            this);
    }
    return *m_restorer;
}

} // namespace brivel
