// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockPin.h"
#include "dock/model/DockSources.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>

namespace brivel::test {

/// Running apps with settable answers; launching marks are kept standardized, as the live
/// monitor keeps them, and every mark and clear is recorded in call order.
class FakeRunningApps final : public RunningAppsProviding
{
public:
    QList<RunningApp> runningApps;
    QSet<QString> launchingPaths;
    QStringList marked;  // paths given to markLaunching, as given
    QStringList cleared; // paths given to clearLaunching, as given

    QList<RunningApp> apps() const override { return runningApps; }
    QSet<QString> launching() const override { return launchingPaths; }
    void markLaunching(const QString &path) override
    {
        marked.append(path);
        launchingPaths.insert(DockPin::standardizedPath(path));
        Q_EMIT changed();
    }
    void clearLaunching(const QString &path) override
    {
        cleared.append(path);
        launchingPaths.remove(DockPin::standardizedPath(path));
        Q_EMIT changed();
    }

    /// Replaces the apps and tells observers, as the live monitor does after a launch or quit.
    void setApps(QList<RunningApp> apps)
    {
        runningApps = std::move(apps);
        Q_EMIT changed();
    }
};

/// A Trash with a settable state; counts the rechecks asked of it.
class FakeTrash final : public TrashStateProviding
{
public:
    TrashState trashState = TrashState::Empty;
    QUrl url = QUrl::fromLocalFile(QStringLiteral("/tmp/brivel-test-trash"));
    int rechecks = 0;

    TrashState state() const override { return trashState; }
    QUrl trashURL() const override { return url; }
    void recheck() override { ++rechecks; }

    void setState(TrashState state)
    {
        trashState = state;
        Q_EMIT stateChanged();
    }
};

/// Minimized windows with settable answers and recorded calls. `requestTrust` records the
/// request and answers `trustAfterRequest` (which also becomes the trust from then on).
class FakeMinimizedWindows final : public MinimizedWindowProviding
{
public:
    bool trusted = false;
    bool trustAfterRequest = false;
    bool restoreSucceeds = true;
    bool closeSucceeds = true;
    QList<MinimizedWindow> windows;

    int trustRequests = 0;
    int minimizedWindowsCalls = 0;
    QList<QList<RunningApp>> askedApps;    // the apps of each minimizedWindows call
    QList<QList<RunningApp>> observedApps; // the apps of each observeApps call
    std::function<void()> onAppsChange;    // the last observeApps callback
    std::function<void(const DockWindowEvent &)> windowEventHandler;
    QList<MinimizedWindow> restored;
    QList<MinimizedWindow> closed;

    bool isTrusted() const override { return trusted; }
    QList<MinimizedWindow> minimizedWindows(const QList<RunningApp> &apps) override
    {
        ++minimizedWindowsCalls;
        askedApps.append(apps);
        return windows;
    }
    void observeApps(const QList<RunningApp> &apps, std::function<void()> onChange) override
    {
        observedApps.append(apps);
        onAppsChange = std::move(onChange);
    }
    bool restoreWindow(const MinimizedWindow &window) override
    {
        restored.append(window);
        return restoreSucceeds;
    }
    bool closeWindow(const MinimizedWindow &window) override
    {
        closed.append(window);
        return closeSucceeds;
    }
    void observeWindowEvents(std::function<void(const DockWindowEvent &)> handler) override
    {
        windowEventHandler = std::move(handler);
    }
    bool requestTrust() override
    {
        ++trustRequests;
        trusted = trustAfterRequest;
        return trusted;
    }
};

} // namespace brivel::test
