// SPDX-License-Identifier: MIT
#include "app/AppDelegate.h"
#include "app/AppEnvironment.h"
#include "app/CompositionHost.h"
#include "app/DesktopMenu.h"
#include "app/MenuBarExtra.h"
#include "shortcuts/GlobalHotKey.h"
#include "ui/AlertConfirmationPrompter.h"
#include "ui/CaretBlinkTimeout.h"
#include "ui/FrontMessageBox.h"
#include "ui/FirstFrameWarmup.h"
#include "ui/PaintTurns.h"
#include "app/shell/SystemRestorer.h"
#include "app/takeover/CrashRestoreHelper.h"
#include "app/takeover/RestoreHelperService.h"
#include "app/takeover/SystemTakeover.h"
#include "engine/theme/ThemeController.h"
#include "folders/SceneFolderCoordinator.h"
#include "foundation/AppFolders.h"
#include "foundation/AppNotifications.h"
#include "foundation/BundleInfo.h"
#include "foundation/Logging.h"
#include "foundation/PictureMemory.h"
#include "foundation/Preferences.h"
#include "foundation/UserTrash.h"
#include "library/LibraryUI.h"
#include "onboarding/migration/LegacyPixonMigration.h"
#include "platform/instance/HomeInstanceLock.h"
#include "platform/instance/InstanceChannel.h"
#include "platform/instance/SingleInstanceLock.h"
#include "platform/preferences/FilePreferenceDomains.h"
#include "platform/process/UnixSignalWatcher.h"
#include "platform/x11/X11Session.h"
#include "wish/WishBarController.h"
#include "worlds/WorldsController.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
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

// In a Wayland session: said once, in a box that waits for no answer, what running on Xwayland
// limits. Logged at every start.
void explainWaylandOnce(Preferences &defaults)
{
    qCInfo(lcAppLifecycle) << "Running on Xwayland in a Wayland session";
    const QString key = QStringLiteral("launch.waylandExplained");
    if (defaults.boolValue(key))
        return;
    defaults.set(key, true);
    auto *box = new QMessageBox(QMessageBox::Information,
                                QStringLiteral("Brivel in a Wayland Session"), QString(),
                                QMessageBox::Ok);
    setPlainTexts(*box, X11Session::waylandHeadline(), X11Session::waylandLimitsMessage());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

// Why this start ends where a folder Brivel keeps its files in is not named in UTF-8.
QString unusableFolderText(const UnusableFolder &folder)
{
    return QStringLiteral("The name of the folder “%1” (%2) isn’t valid UTF-8 text, so Brivel "
                          "can’t open the files it keeps there. Nothing was changed. Start Brivel "
                          "with %2 set to a folder whose name is valid UTF-8.")
        .arg(folder.path, QString::fromLatin1(folder.variable));
}

// Started by the restore agent: give the system's settings back and end, with no window and no
// display needed.
int runRestoreOnly(int argc, char **argv, const QStringList &arguments)
{
    QCoreApplication app(argc, argv);
    if (const std::optional<UnusableFolder> folder = folderNotNamedInUtf8()) {
        fprintf(stderr, "%s\n", qPrintable(unusableFolderText(*folder)));
        return 1;
    }
    Preferences defaults;
    CrashRestoreHelper::runIfRequested(arguments, defaults,
                                       QCoreApplication::applicationFilePath());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const QStringList arguments = argumentsOf(argc, argv);
    if (CrashRestoreHelper::isRequested(arguments))
        return runRestoreOnly(argc, argv, arguments);

    // Everything Brivel draws and grabs is X11's: in a Wayland session it runs on Xwayland, and
    // without an X server it says why it cannot start.
    const X11Session display = X11Session::prepare();
    if (display.kind == X11Session::Kind::NoXServer) {
        fprintf(stderr, "%s\n", qPrintable(X11Session::noXServerMessage()));
        return 1;
    }
    if (display.kind == X11Session::Kind::Unreachable) {
        fprintf(stderr, "%s\n",
                qPrintable(X11Session::unreachableMessage(qEnvironmentVariable("DISPLAY"))));
        return 1;
    }

    keepFreedPictureMemoryForReuse();
    // Qt picks GStreamer first, which crashes opening any clip where only its core elements are
    // installed; the FFmpeg backend ships with Qt Multimedia itself and plays the living loops.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brivel"));
    QApplication::setDesktopFileName(QStringLiteral("com.quillforge.brivel"));
    // Brivel's own icon on every window, in other docks, task bars and window switchers: the
    // installed theme icon where the desktop entry put it, else the copy compiled into the app.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("com.quillforge.brivel"),
                                                 QIcon(QStringLiteral(":/icons/sparkles.svg"))));
    // The app lives in its menu, Dock and desktop: closing its last window does not quit it.
    QApplication::setQuitOnLastWindowClosed(false);
    // A caret left blinking in the open window would be the only thing the app draws at rest.
    CaretBlinkTimeout caretBlink;
    // The desktop, the Dock and the main window each draw a first frame of several megabytes.
    FirstFrameWarmup firstFrames;
    // ... and paint them just as a world is applied: a turn already long paints no more windows.
    PaintTurns paintTurns;
    // Installed first, so a termination at any moment of the start still ends in the orderly
    // shutdown that gives the system's settings back.
    UnixSignalWatcher unixSignals;
    QObject::connect(&unixSignals, &UnixSignalWatcher::terminationRequested, &app,
                     &QApplication::quit);

    // Before anything is read or written in the user's folders: their look-alikes must not be.
    if (const std::optional<UnusableFolder> folder = folderNotNamedInUtf8()) {
        qCWarning(lcAppLifecycle).noquote() << unusableFolderText(*folder);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Brivel Can’t Use Your Folders"),
                        QString(), QMessageBox::Ok);
        setPlainTexts(box, QStringLiteral("A folder’s name isn’t valid UTF-8"),
                      unusableFolderText(*folder));
        QObject::connect(&unixSignals, &UnixSignalWatcher::terminationRequested, &box,
                         &QMessageBox::reject);
        execInFront(box);
        return 1;
    }

    SingleInstanceLock instance;
    if (!instance.tryLock()) {
        // This start's links, or a reopen when it has none, go to the running app. They are never
        // logged: a sign-in link carries a token.
        if (!InstanceChannel::send(InstanceChannel::pathBeside(instance),
                                   InstanceChannel::messagesFor(arguments))) {
            qCWarning(lcAppLifecycle)
                << "Brivel is already running but did not answer; this start ends here";
            return 1;
        }
        qCInfo(lcAppLifecycle) << "Brivel is already running; this start ends here";
        return 0;
    }
    // Another session of this user (another display, another runtime folder) may run Brivel on
    // the same home: its records of what it hid are this one's too, and giving them back under it
    // would pull its settings from under it. One Brivel per home; this start says so and ends.
    HomeInstanceLock home;
    if (!home.tryLock()) {
        qCWarning(lcAppLifecycle)
            << "Brivel is already running for this home in another session; this start ends here";
        QMessageBox box(QMessageBox::Information, QStringLiteral("Brivel Is Already Running"),
                        QString(), QMessageBox::Ok);
        setPlainTexts(box, QStringLiteral("Brivel is already running in another session"),
                      QStringLiteral("Brivel is open in another session of yours on this "
                                     "computer, with the same home folder. Quit it there to use "
                                     "Brivel here."));
        QObject::connect(&unixSignals, &UnixSignalWatcher::terminationRequested, &box,
                         &QMessageBox::reject);
        execInFront(box);
        return 1;
    }
    // Open from the start, so a later start never waits for the composition: what it passes is
    // read from the event loop, once the receivers of `urlReceived` and `reopenRequested` exist.
    InstanceChannel laterStarts(InstanceChannel::pathBeside(instance));
    laterStarts.listen();

    qCInfo(lcAppLifecycle).noquote() << "Starting" << appBundleIdentifier();

    Preferences defaults;
    // Before any store is built, so that every store finds the former app's files moved.
    if (!isHostedRun()) {
        LegacyPixonMigration migration(LegacyPixonMigration::productionEnvironment(
            defaults, appBundleIdentifier(), appBundlePath()));
        migration.runIfNeeded();
    }

    FilePreferenceDomains domains;
    SystemTakeover takeover(defaults);
    SystemRestoreHelperService restoreAgent(QApplication::applicationFilePath());
    takeover.keepRestoreAgentCurrent(restoreAgent);
    AlertConfirmationPrompter prompter(lcSafety());
    UserTrash trash;
    AppNotifications notifications;
    const EnvironmentSystem system{takeover, domains,  restoreAgent,
                                   trash,    prompter, appBundlePath()};

    CompositionHost composition(CompositionHost::systemServices(defaults, notifications));
    AppDelegate delegate({makeEnvironment(composition, system),
                          &system,
                          &defaults,
                          &notifications,
                          arguments,
                          appBundleIdentifier(),
                          composition.services().bundle,
                          {},
                          [] { QApplication::quit(); }});

    // The tray: the app's own rows, then the desktop menu with "Restore This Computer…" and "Uninstall
    // Brivel…", "Quit Brivel" last.
    const AppEnvironment &env = delegate.environment();
    DesktopMenu::Sources trayDesktop = env.desktopMenuSources;
    trayDesktop.restorer = &delegate.restorer();
    trayDesktop.quit = [] { QApplication::quit(); };
    DesktopMenu trayDesktopMenu(std::move(trayDesktop));
    MenuBarExtra::Sources tray;
    tray.wishBarHotKey = env.wishBarHotKey;
    tray.showWishBar = [wishBar = QPointer(env.wishBar)] {
        if (wishBar)
            wishBar->show();
    };
    tray.showMainWindow = [&delegate] { delegate.reopen(); };
    tray.showLibrary = [library = QPointer(env.library)] {
        if (library)
            library->show();
    };
    tray.living = [worlds = QPointer(env.worlds)] { return worlds ? worlds->living() : nullptr; };
    tray.animationHotKey = env.animationHotKey;
    tray.sceneFolderSettings = [areas = env.areas]() -> SceneFolderSettings * {
        SceneFolderCoordinator *scenes = areas ? areas->sceneFolders : nullptr;
        return scenes ? scenes->settings() : nullptr;
    };
    tray.previewsHotKey = env.previewsHotKey;
    tray.desktopMenu = &trayDesktopMenu;
    MenuBarExtra menuBar(std::move(tray));
    // The menu's own end rows, shown should it ever lose the desktop menu, do what the desktop
    // menu's rows do.
    QObject::connect(&menuBar, &MenuBarExtra::restoreRequested, &delegate,
                     [&delegate] { delegate.restorer().confirmAndRestore(); });
    QObject::connect(&menuBar, &MenuBarExtra::uninstallRequested, &delegate,
                     [&delegate] { delegate.restorer().uninstall(); });
    QObject::connect(&menuBar, &MenuBarExtra::quitRequested, &app, &QApplication::quit);
    menuBar.show();
    // From inside the event loop: a question the launch asks is then a nested loop that a
    // termination request ends along with the main one.
    QObject::connect(&laterStarts, &InstanceChannel::urlReceived, &delegate,
                     &AppDelegate::handleOpenedURL);
    QObject::connect(&laterStarts, &InstanceChannel::reopenRequested, &delegate,
                     &AppDelegate::reopen);
    // Showing a world decodes and scales several screen-sized pictures, and a wish goes on
    // painting after its world shows: the Dock's objects, the folders' pictures, the widgets'
    // frame, each decoded, cut and saved on workers whose heaps keep what they freed. Once
    // nothing has been shown, painted or saved for a few seconds the wish has settled, and what
    // all of it freed goes back; without this each wish left a hundred megabytes or more behind.
    QTimer settledMemory;
    settledMemory.setSingleShot(true);
    settledMemory.setInterval(5000);
    QObject::connect(&settledMemory, &QTimer::timeout, &app, [] { returnFreedPictureMemory(); });
    QObject::connect(&notifications, &AppNotifications::artSaved, &settledMemory,
                     qOverload<>(&QTimer::start));
    if (ThemeController *themes = env.themeController) {
        QObject::connect(themes, &ThemeController::desktopCue, &settledMemory,
                         qOverload<>(&QTimer::start));
        QObject::connect(themes, &ThemeController::artActivityChanged, &settledMemory,
                         qOverload<>(&QTimer::start));
    }
    // The links this start was given, after the launch, as a later start's would be.
    QObject::connect(&delegate, &AppDelegate::launched, &app, [&defaults, display] {
        if (display.kind == X11Session::Kind::Xwayland)
            explainWaylandOnce(defaults);
    });
    QObject::connect(&delegate, &AppDelegate::launched, &app,
                     [&delegate, &arguments, &settledMemory] {
                         for (const QString &message : InstanceChannel::messagesFor(arguments)) {
                             if (!message.isEmpty())
                                 delegate.handleOpenedURL(QUrl(message));
                         }
                         settledMemory.start();
                     });
    QTimer::singleShot(0, &app, [&delegate] { delegate.launch(); });

    const int result = QApplication::exec();
    delegate.tearDown();
    qCInfo(lcAppLifecycle) << "Brivel quit";
    return result;
}
