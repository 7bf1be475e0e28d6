// SPDX-License-Identifier: MIT
#include "ai/OpenAIImageClient.h"
#include "app/AppComposition.h"
#include "app/CompositionHost.h"
#include "app/DockComposition.h"
#include "app/MenuBarExtra.h"
#include "app/shell/AlertConfirmationPrompter.h"
#include "app/shell/LoginItemSettings.h"
#include "app/shell/MacRestorer.h"
#include "app/takeover/CrashRestoreHelper.h"
#include "app/takeover/RestoreHelperService.h"
#include "app/takeover/SystemTakeover.h"
#include "desktop/layer/DesktopAppearance.h"
#include "dock/shelf/DockBadgeBoard.h"
#include "dock/window/BrivelDockController.h"
#include "engine/theme/ThemeController.h"
#include "foundation/AppFolders.h"
#include "foundation/AppNotifications.h"
#include "foundation/BundleInfo.h"
#include "foundation/Logging.h"
#include "foundation/PictureMemory.h"
#include "foundation/UserDefaults.h"
#include "foundation/UserTrash.h"
#include "platform/instance/InstanceChannel.h"
#include "platform/instance/SingleInstanceLock.h"
#include "platform/notifications/SystemNotificationCenter.h"
#include "platform/preferences/FilePreferenceDomains.h"
#include "platform/process/UnixSignalWatcher.h"
#include "worlds/WorldsController.h"

#include <QApplication>
#include <QDBusConnection>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

using namespace brivel;

namespace {

QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Started by the restore agent: give the system's settings back and end, with no window and no
// display needed.
int runRestoreOnly(int argc, char **argv, const QStringList &arguments)
{
    QCoreApplication app(argc, argv);
    FilePreferenceDomains domains;
    UserDefaults defaults;
    CrashRestoreHelper::runIfRequested(arguments, domains, defaults, QCoreApplication::applicationFilePath());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const QStringList arguments = argumentsOf(argc, argv);
    if (CrashRestoreHelper::isRequested(arguments))
        return runRestoreOnly(argc, argv, arguments);

    keepFreedPictureMemoryForReuse();
    // Qt picks GStreamer first, which crashes opening any clip where only its core elements are
    // installed; the FFmpeg backend ships with Qt Multimedia itself and plays the living loops.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brivel"));
    QApplication::setDesktopFileName(QStringLiteral("com.quillforge.brivel"));
    // The app lives in its menu, Dock and desktop: closing its last window does not quit it.
    QApplication::setQuitOnLastWindowClosed(false);
    // Installed first, so a termination at any moment of the start still ends in the orderly
    // shutdown that gives the system's settings back.
    UnixSignalWatcher unixSignals;
    QObject::connect(&unixSignals, &UnixSignalWatcher::terminationRequested, &app, &QApplication::quit);

    SingleInstanceLock instance;
    if (!instance.tryLock()) {
        // This start's links, or a reopen when it has none, go to the running app. They are never
        // logged: a sign-in link carries a token.
        if (!InstanceChannel::send(InstanceChannel::pathBeside(instance), InstanceChannel::messagesFor(arguments))) {
            qCWarning(lcAppLifecycle) << "Brivel is already running but did not answer; this start ends here";
            return 1;
        }
        qCInfo(lcAppLifecycle) << "Brivel is already running; this start ends here";
        return 0;
    }
    // Open from the start, so a later start never waits for the composition: what it passes is
    // read from the event loop, once the receivers of `urlReceived` and `reopenRequested` exist.
    InstanceChannel laterStarts(InstanceChannel::pathBeside(instance));
    laterStarts.listen();

    const BundleInfo bundle = BundleInfo::fromResources();
    qCInfo(lcAppLifecycle).noquote() << appBundleIdentifier() << "launched, version" << appVersionText(bundle);

    FilePreferenceDomains domains;
    UserDefaults defaults;
    SystemTakeover takeover(domains, defaults);
    SystemRestoreHelperService restoreAgent(QApplication::applicationFilePath());
    if (!isHostedRun()) {
        CrashRestoreHelper::removeLegacyAgentFile();
        AppComposition::updateRestoreAgent(CrashRestoreHelper::isRestoreAgentNeeded(defaults), restoreAgent);
    }
    takeover.keepRestoreAgentCurrent(restoreAgent);

    LoginItemSettings loginItem(std::make_unique<MainAppLoginItem>(QApplication::applicationFilePath()));
    AlertConfirmationPrompter prompter(lcSafety());
    UserTrash trash;

    // What paints worlds and keeps them: the world engine, the account, My Worlds, living worlds
    // and light, and the art library. Nothing here is shown yet.
    AppNotifications notifications;
    CompositionHost composition(CompositionHost::systemServices(defaults, notifications));
    const AppComposition::Core core = AppComposition::makeCore(composition);
    const AppComposition::WishSessionParts wishes = AppComposition::makeWishSession(composition, core);
    AppComposition::makeLivingLight(composition, *core.themes, *wishes.living);
    AppComposition::makeLivingProgress(composition, *wishes.living, *core.themes,
                                       composition.keep(std::make_shared<SystemNotificationCenter>()));
    AppComposition::makeLibrary(composition, *core.themes, core.account.controller, wishes.worlds->featured());

    // The Brivel Dock follows the world engine: its style, lights, badges and library. It goes
    // before the composition it reads.
    DockBadgeBoard *badges = AppComposition::makeDockBadges(composition, *core.themes, core.images, wishes.living,
                                                            QDBusConnection::sessionBus());
    DockComposition dock({takeover, domains, defaults, prompter, *core.themes->appearance(), core.themes, badges,
                          core.extras.explainer, core.extras.reservation});

    std::unique_ptr<MacRestorer> restorer;
    const auto theRestorer = [&]() -> MacRestorer & {
        if (!restorer) {
            restorer = AppComposition::makeRestorer({takeover, defaults, loginItem, domains, restoreAgent, prompter,
                                                     appBundlePath(), appBundleIdentifier(),
                                                     trash, [] { QApplication::quit(); },
                                                     &dock.controller()});
        }
        return *restorer;
    };

    MenuBarExtra menuBar;
    QObject::connect(&menuBar, &MenuBarExtra::quitRequested, &app, &QApplication::quit);
    QObject::connect(&menuBar, &MenuBarExtra::restoreRequested, &app, [&] { theRestorer().confirmAndRestore(); });
    // The uninstall runs on as a task; the menu closes at once.
    QObject::connect(&menuBar, &MenuBarExtra::uninstallRequested, &app, [&] { theRestorer().uninstall(); });
    menuBar.show();
    // From inside the event loop: a question the start asks is then a nested loop that a
    // termination request ends along with the main one.
    QTimer::singleShot(0, &app, [&dock] { dock.controller().start(); });

    const int result = QApplication::exec();

    // The Dock's windows go first; "brivelDock.enabled" stays, so the next launch brings it back.
    dock.controller().tearDownDock();
    // Whatever was hidden goes back before the process ends; a failed restore keeps its record,
    // and the restore agent stays registered to try again at the next login.
    takeover.dock().restore();
    takeover.finder().restore();
    if (!isHostedRun())
        AppComposition::updateRestoreAgent(CrashRestoreHelper::isRestoreAgentNeeded(defaults), restoreAgent);
    qCInfo(lcAppLifecycle) << "Brivel quit";
    return result;
}
