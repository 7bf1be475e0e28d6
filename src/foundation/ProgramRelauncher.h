// SPDX-License-Identifier: MIT
#pragma once

#include <QLoggingCategory>
#include <QString>

namespace brivel {

/// Restarts another program (the system's dock or file manager) so it takes newly written
/// settings at once. Does not wait.
class ProgramRelaunching
{
public:
    virtual ~ProgramRelaunching() = default;
    virtual void relaunch() = 0;
};

/// The Linux stand-in: the settings Brivel changes are read live by whoever uses them, so nothing
/// is restarted or signalled; a restart asked for is only counted, for the composition and tests
/// to observe, and noted at debug level as not done. Main thread.
class ProgramRelauncher final : public ProgramRelaunching
{
public:
    using LogCategory = const QLoggingCategory &(*)();

    /// The system Dock's (Dock).
    static ProgramRelauncher dock();
    /// The file manager's (DesktopLayer).
    static ProgramRelauncher fileManager();

    ProgramRelauncher(LogCategory category, QString logLine);

    void relaunch() override;

    /// How many restarts were asked for since construction.
    int relaunchCount() const { return m_relaunchCount; }

private:
    LogCategory m_category;
    QString m_logLine;
    int m_relaunchCount = 0;
};

} // namespace brivel
