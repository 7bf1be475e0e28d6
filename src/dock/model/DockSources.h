// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockTile.h"
#include "dock/services/DockWindowEvent.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>

namespace brivel {

/// The running regular applications and the apps being launched. Implemented by the live
/// running-apps monitor and by `FixedDockSources`. Main thread.
class RunningAppsProviding : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QList<RunningApp> apps() const = 0;
    /// Standardized entry paths of apps being launched.
    virtual QSet<QString> launching() const = 0;
    /// Adds `path`, standardized (`DockPin::standardizedPath`), to `launching`; the live monitor
    /// takes it out again when the launch is reported, after 30 s at the latest.
    virtual void markLaunching(const QString &path) = 0;
    /// Takes `path`, standardized the same way, out of `launching`.
    virtual void clearLaunching(const QString &path) = 0;

Q_SIGNALS:
    /// `apps` or `launching` changed.
    void changed();
};

/// Whether the Trash holds anything, and where it is. Main thread.
class TrashStateProviding : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual TrashState state() const = 0;
    virtual QUrl trashURL() const = 0;
    /// Asks the source to read the state again (the live monitor does so in a main-thread task).
    virtual void recheck() = 0;

Q_SIGNALS:
    void stateChanged();
};

/// The minimized windows of running apps, read through the window system. Main thread.
class MinimizedWindowProviding : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// Whether the process may read other apps' windows now (never asks the user).
    virtual bool isTrusted() const = 0;
    virtual QList<MinimizedWindow> minimizedWindows(const QList<RunningApp> &apps) = 0;
    /// Watches these apps' windows and calls `onChange` (main thread) when their minimized
    /// windows may have changed. Replaces an earlier observation.
    virtual void observeApps(const QList<RunningApp> &apps, std::function<void()> onChange) = 0;
    /// Brings a minimized window back; false on failure.
    virtual bool restoreWindow(const MinimizedWindow &window) = 0;
    /// Closes a minimized window; false on failure.
    virtual bool closeWindow(const MinimizedWindow &window) = 0;
    /// Keeps the handler that receives window events.
    virtual void observeWindowEvents(std::function<void(const DockWindowEvent &)> handler) = 0;
    /// Asks the system for the right to read windows, with its prompt; whether it is held now.
    virtual bool requestTrust() = 0;
};

} // namespace brivel
