// SPDX-License-Identifier: MIT
#include "dock/services/RunningAppsMonitor.h"

#include "dock/model/DockContents.h"
#include "dock/model/DockPin.h"
#include "foundation/Error.h"
#include "foundation/Sleeper.h"
#include "platform/workspace/RunningApplicationSource.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace brivel {

namespace {

// The expiry of one launching mark: it holds the monitor weakly, so a monitor released
// meanwhile is not kept alive, and ends the mark also when the pause is cancelled.
QCoro::Task<> expireLaunchingMarkTask(std::shared_ptr<Sleeper> sleeper, QString key,
                                      QPointer<RunningAppsMonitor> monitor)
{
    try {
        co_await sleeper->sleep(RunningAppsMonitor::kLaunchingExpiry);
    } catch (const Error &) {
    }
    if (monitor)
        monitor->clearLaunching(key);
}

} // namespace

RunningAppsMonitor::RunningAppsMonitor(RunningApplicationSource *workspace,
                                       std::shared_ptr<Sleeper> sleeper, QObject *parent)
    : RunningAppsProviding(parent)
    , m_workspace(workspace)
    , m_sleeper(std::move(sleeper))
{
}

RunningAppsMonitor::~RunningAppsMonitor()
{
    for (const QMetaObject::Connection &observer : std::as_const(m_observers))
        disconnect(observer);
}

std::optional<RunningApp> RunningAppsMonitor::makeApp(const RunningApplication &application)
{
    if (!application.isRegular || application.isTerminated)
        return std::nullopt;
    ++m_nextLaunchOrder;
    RunningApp app;
    app.processIdentifier = application.processIdentifier;
    app.bundleIdentifier = application.bundleIdentifier;
    app.bundlePath = application.bundlePath;
    app.name = application.localizedName;
    if (app.processIdentifier == QCoreApplication::applicationPid() && !app.bundlePath) {
        // Brivel run from its build folder has no desktop entry for the window list to find:
        // its own windows are still Brivel's, so the Dock hides them by default and shows
        // Brivel's own icon and name when asked to show them.
        const DockContents::HiddenApp &own = DockContents::application();
        app.bundleIdentifier = own.bundleIdentifier;
        app.bundlePath = own.bundlePath;
        app.name = QCoreApplication::applicationName();
    }
    if (app.name.isEmpty() && app.bundlePath)
        app.name = QFileInfo(*app.bundlePath).completeBaseName();
    app.launchOrder = m_nextLaunchOrder;
    app.isFinishedLaunching = application.isFinishedLaunching;
    return app;
}

void RunningAppsMonitor::start()
{
    if (!m_observers.isEmpty())
        return;
    QList<RunningApp> apps;
    for (const RunningApplication &application : m_workspace->runningApplications()) {
        if (std::optional<RunningApp> app = makeApp(application))
            apps.append(*app);
    }
    if (apps != m_apps) {
        m_apps = std::move(apps);
        Q_EMIT changed();
    }
    m_observers.append(connect(m_workspace, &RunningApplicationSource::willLaunch, this,
                               &RunningAppsMonitor::appLaunched));
    m_observers.append(connect(m_workspace, &RunningApplicationSource::didLaunch, this,
                               &RunningAppsMonitor::appLaunched));
    m_observers.append(connect(m_workspace, &RunningApplicationSource::didTerminate, this,
                               &RunningAppsMonitor::appTerminated));
}

void RunningAppsMonitor::stop()
{
    for (const QMetaObject::Connection &observer : std::as_const(m_observers))
        disconnect(observer);
    m_observers.clear();
    const bool hadContent = !m_apps.isEmpty() || !m_launching.isEmpty();
    m_apps.clear();
    m_launching.clear();
    if (hadContent)
        Q_EMIT changed();
}

void RunningAppsMonitor::appLaunched(const RunningApplication &application)
{
    std::optional<RunningApp> app = makeApp(application);
    if (!app)
        return;
    auto existing = std::find_if(m_apps.begin(), m_apps.end(), [&](const RunningApp &entry) {
        return entry.processIdentifier == app->processIdentifier;
    });
    if (existing != m_apps.end()) {
        app->launchOrder = existing->launchOrder;
        *existing = *app;
    } else {
        m_apps.append(*app);
    }
    if (app->isFinishedLaunching && app->bundlePath)
        m_launching.remove(DockPin::standardizedPath(*app->bundlePath));
    Q_EMIT changed();
}

void RunningAppsMonitor::appTerminated(const RunningApplication &application)
{
    m_apps.removeIf([&](const RunningApp &entry) {
        return entry.processIdentifier == application.processIdentifier;
    });
    // Whatever kind of app it was: a mark for its entry ends with it.
    if (application.bundlePath)
        m_launching.remove(DockPin::standardizedPath(*application.bundlePath));
    Q_EMIT changed();
}

void RunningAppsMonitor::markLaunching(const QString &path)
{
    const QString key = DockPin::standardizedPath(path);
    m_launching.insert(key);
    Q_EMIT changed();
    expireLaunchingMarkTask(m_sleeper, key, QPointer<RunningAppsMonitor>(this));
}

void RunningAppsMonitor::clearLaunching(const QString &path)
{
    m_launching.remove(DockPin::standardizedPath(path));
    Q_EMIT changed();
}

} // namespace brivel
