// SPDX-License-Identifier: MIT
#pragma once

#include "app/AppEnvironment.h"
#include "foundation/BundleInfo.h"

#include <QObject>
#include <QStringList>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

class QUrl;

namespace brivel {

class AppNotifications;
class AppSymbolCoordinator;
class SystemRestorer;
class Preferences;
class WelcomeWindow;

/// The app's life from launch to quit over the environment: the launch sequence (restore agent,
/// launch setup, desktop layer, hot keys, Dock, the first window, a wish passed at launch, the
/// current world settled), sign-in links and reopen requests, and the tear-down that gives the
/// system's settings back. The launch takes three turns of the event loop (the desktop, then the
/// Dock, then the first window), so that none of them holds the loop for long and each window's
/// first frame comes in between. Logs under "AppLifecycle". Main thread.
class AppDelegate final : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        AppEnvironment environment;
        const EnvironmentSystem *system = nullptr; // must outlive the delegate
        Preferences *defaults = nullptr;           // the standard user defaults
        AppNotifications *notifications = nullptr; // the welcome window's sign-in requests
        QStringList arguments;                     // the process's, for the launch wish and login
        QString bundleIdentifier;
        /// The app's bundle: its version for the launch line, its account configuration for links.
        BundleInfo bundle;
        /// Presents the main window; unset: the environment's main window is shown (into the
        /// usable area, raised and active).
        std::function<void()> presentMainWindow;
        /// Ends the process's event loop ("Uninstall Brivel…" quits through it).
        std::function<void()> quit;
    };

    explicit AppDelegate(Parts parts, QObject *parent = nullptr);
    ~AppDelegate() override;

    const AppEnvironment &environment() const { return m_parts.environment; }

    /// Logs the launch line, then (unless hosted) finishes the launch over the next turns:
    /// nothing moves on Linux. `launched` follows once it is done (at once in a hosted run).
    void launch();
    /// Whether the launch is done.
    bool isLaunched() const { return m_isLaunched; }
    /// A URL the system opened with the app: a sign-in link of the account's scheme presents the
    /// main window and goes to the account; anything else is ignored without a word.
    void handleOpenedURL(const QUrl &url);
    /// The app was started again: the main window comes forward.
    void reopen();
    /// Unregisters the hot keys, takes the Dock down, gives the system dock's and the file
    /// manager's settings back, stops the desktop layer, restores the file-manager folder icons and
    /// brings the restore agent up to date. Nothing in a hosted run.
    void tearDown();

    /// "Restore This Computer…" and "Uninstall Brivel…", built the first time they are needed.
    SystemRestorer &restorer();

    /// The welcome window's holder (its window exists only while it is shown).
    WelcomeWindow &welcome() const { return *m_welcome; }

Q_SIGNALS:
    /// The launch is done: the desktop, the Dock and the first window are up.
    void launched();

private:
    // How long a launch step waits at most for the windows shown before it to draw (a window
    // manager may map a window late, or never) and for what is prepared for it, such as the
    // Dock's pictures.
    static constexpr std::chrono::milliseconds kLongestFrameWait{150};

    /// The launch's steps, each in its own turn of the event loop; none after a tear-down.
    void prepareDesktop();
    void launchDesktop();
    void launchDock();
    void launchWindows();
    void makeLaunchWish();
    /// Runs `step` in a later turn, once the windows shown so far have drawn and `stillPreparing`
    /// (when given) answers false, or after a short wait at most.
    void nextTurn(void (AppDelegate::*step)(), std::function<bool()> stillPreparing = {},
                  std::chrono::milliseconds longest = kLongestFrameWait);
    void finishLaunched();
    /// Starts reading the current world's Dock lights when the Dock will show its painted objects.
    void readDockLightsAhead();
    void showFirstWindow();
    void welcomeFinished();
    void updateRestoreAgent();
    QList<GlobalHotKey *> hotKeys() const;
    static QCoro::Task<> settleCurrentWorld(QPointer<ThemeController> themes,
                                            QPointer<WorldsController> worlds,
                                            QPointer<AppSymbolCoordinator> symbols);

    Parts m_parts;
    WelcomeWindow *m_welcome = nullptr;
    std::unique_ptr<SystemRestorer> m_restorer;
    bool m_isLaunched = false;
    bool m_isTornDown = false;
};

} // namespace brivel
