// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockSources.h"

#include <QMetaObject>

#include <memory>

namespace brivel {

class RunningApplicationSource;
struct RunningApplication;
class Sleeper;

/// The live running-apps source of the Dock. While started it follows the desktop's running
/// regular applications: the apps running at `start` in the desktop's order, later launches
/// appended in the order their first notice arrives (an update keeps an entry's place and launch
/// order), terminations removed. `launchOrder` comes from a counter that advances for every
/// record made and is never reset. A launching mark ends at the app's finished launch or
/// termination, `clearLaunching`, `stop`, or 30 s after it was set. `changed` follows every
/// edit; `start` and `stop` notify only when they change something. Main thread.
class RunningAppsMonitor final : public RunningAppsProviding
{
    Q_OBJECT
public:
    RunningAppsMonitor(RunningApplicationSource *workspace, std::shared_ptr<Sleeper> sleeper,
                       QObject *parent = nullptr);
    ~RunningAppsMonitor() override;

    QList<RunningApp> apps() const override { return m_apps; }
    QSet<QString> launching() const override { return m_launching; }
    void markLaunching(const QString &path) override;
    void clearLaunching(const QString &path) override;

    /// Begins following the workspace; nothing when already started.
    void start();
    /// Stops following the workspace and empties `apps` and `launching`.
    void stop();
    bool isStarted() const { return !m_observers.isEmpty(); }

    /// How long a launching mark lasts at most.
    static constexpr std::chrono::seconds kLaunchingExpiry{30};

private:
    std::optional<RunningApp> makeApp(const RunningApplication &application);
    void appLaunched(const RunningApplication &application);
    void appTerminated(const RunningApplication &application);

    RunningApplicationSource *m_workspace;
    std::shared_ptr<Sleeper> m_sleeper;
    QList<RunningApp> m_apps;
    QSet<QString> m_launching;
    QList<QMetaObject::Connection> m_observers;
    qint64 m_nextLaunchOrder = 0;
};

} // namespace brivel
