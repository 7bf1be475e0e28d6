// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>

namespace brivel {

/// A program started for a measurement: the moment it was launched on the steady clock, its log
/// in a file, and what it holds and has spent, counted over it and every process it started.
class LaunchedProgram
{
public:
    using Clock = std::chrono::steady_clock;
    struct Memory
    {
        double rssMB = 0; // resident
        double pssMB = 0; // proportional: shared pages split among the processes that map them
    };

    /// Starts `program`; `logFile` receives its output. `isRunning` says whether it started.
    LaunchedProgram(const QString &program, const QStringList &arguments,
                    const QProcessEnvironment &environment, const QString &logFile);
    ~LaunchedProgram();
    LaunchedProgram(const LaunchedProgram &) = delete;
    LaunchedProgram &operator=(const LaunchedProgram &) = delete;

    Clock::time_point launchedAt() const { return m_launchedAt; }
    qint64 pid() const { return m_pid; }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    /// How it ended: its exit code, or the signal that ended it as 128 + the signal's number.
    int exitStatus() const;
    QString log() const;

    Memory memory() const;
    /// User and system CPU time so far, in seconds.
    double cpuSeconds() const;

    /// Ends it (SIGTERM, then SIGKILL) and waits.
    void end();

private:
    mutable QProcess m_process; // asking how it ended reads its state
    QString m_logFile;
    Clock::time_point m_launchedAt;
    qint64 m_pid = 0;
};

} // namespace brivel
