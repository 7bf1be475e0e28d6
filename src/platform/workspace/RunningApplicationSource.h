// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace brivel {

/// One running application as the desktop reports it.
struct RunningApplication
{
    qint32 processIdentifier = 0;
    std::optional<QString> bundleIdentifier; // the desktop-file id, when an entry was found
    std::optional<QString> bundlePath;       // the desktop entry's path, when one was found
    QString localizedName; // the entry's `Name=`, else the window class; may be empty
    bool isRegular = true; // shows in task bars (not a utility or agent)
    bool isTerminated = false;
    bool isFinishedLaunching = true;

    friend bool operator==(const RunningApplication &, const RunningApplication &) = default;
};

/// The desktop's running applications and their launches, terminations and deactivations, in the
/// order they happen. See `X11RunningApplications` and `FakeRunningApplicationSource`. Main thread.
class RunningApplicationSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~RunningApplicationSource() override = default;

    /// The applications running now, oldest first.
    virtual QList<RunningApplication> runningApplications() const = 0;

Q_SIGNALS:
    /// An application is about to launch (it may not have finished launching yet).
    void willLaunch(const brivel::RunningApplication &application);
    /// An application finished launching.
    void didLaunch(const brivel::RunningApplication &application);
    void didTerminate(const brivel::RunningApplication &application);
    /// The application whose window was active is no longer the active one: another
    /// application's window (or none) became active, or it terminated while active.
    void didDeactivate(const brivel::RunningApplication &application);
};

} // namespace brivel
