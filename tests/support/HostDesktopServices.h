// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace brivel::test {

/// A desktop session's settings services for tests against the real programs: a session bus of
/// its own, dconf-service and xfconfd on it, all with a home of their own. Made once per test
/// process (GLib reads the home and the bus address once), it sets HOME, the XDG folders,
/// DBUS_SESSION_BUS_ADDRESS and GSETTINGS_SCHEMA_DIR of this process for good, so whatever the
/// process starts joins the same session. A test using it does not use TestHome.
class HostDesktopServices
{
public:
    /// The process's session, started on first use; null (with `whyNot()` set) when it could not
    /// start, then the test skips.
    static HostDesktopServices *instance();
    static QString whyNot();

    ~HostDesktopServices();

    QString home() const;
    QString configHome() const { return home() + QStringLiteral("/.config"); }
    const QString &busAddress() const { return m_busAddress; }
    /// A connection of this process to the session's bus.
    QDBusConnection bus() const;

    /// Starts `program` in the session (its output merged into its process); kept running until
    /// it is stopped or the process ends. Null when it did not start.
    QProcess *startProgram(const QString &program, const QStringList &arguments = {});
    /// True when xfconfd sees no system-wide defaults (an empty folder stands in for /etc/xdg);
    /// false where this machine gives it no mount namespace of its own, so a test that needs
    /// the absence of a default skips that case.
    bool hasOwnXfconfDefaults() const;
    /// A service of the session ("dconf-service", "xfconfd") or a program started here, by its
    /// file name: to pause and resume as a busy machine would. Null when none.
    QProcess *started(const QString &fileName) const;
    /// Waits until `busName` is on the bus.
    bool waitForName(const QString &busName, int timeoutMs = 10000) const;
    /// Ends a program started here (SIGTERM, then SIGKILL).
    static void stop(QProcess *process);

private:
    HostDesktopServices() = default;
    QString start();

    QTemporaryDir m_root;
    QString m_busAddress;
    bool m_ownXfconfDefaults = false;
    std::vector<std::unique_ptr<QProcess>> m_programs;
};

} // namespace brivel::test
