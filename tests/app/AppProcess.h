// SPDX-License-Identifier: MIT
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <optional>

namespace brivel::test {

/// Starts the built `brivel` executable with the test's (isolated) environment and collects its
/// log output.
class AppProcess
{
public:
    enum class Run {
        Hosted,
        Ordinary
    };

    /// An ordinary run gives the app no BRIVEL_HOSTED_RUN, so it does the start-up and quit steps
    /// that change the system; the home and XDG folders are still the test's own.
    explicit AppProcess(const QByteArray &platform, Run run = Run::Hosted)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
        if (run == Run::Ordinary)
            env.remove(QStringLiteral("BRIVEL_HOSTED_RUN"));
        // The icon themes are the machine's, as on any desktop the app runs on: without them the
        // app's Dock and desktop draw the blank sheet meant for a machine with no icons at all.
        if (const QString dataDirs =
                env.value(QStringLiteral("XDG_DATA_DIRS")).section(QLatin1Char(':'), 0, 0);
            !dataDirs.isEmpty() && !QFileInfo::exists(dataDirs + QStringLiteral("/icons")))
            QFile::link(QStringLiteral("/usr/share/icons"), dataDirs + QStringLiteral("/icons"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~AppProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    static QString executable()
    {
        return qEnvironmentVariable("BRIVEL_TEST_BIN_DIR") + QStringLiteral("/brivel");
    }

    /// Sets (or, with none, removes) one variable of the app's environment before it starts.
    void setEnvironment(const QString &name, const std::optional<QString> &value)
    {
        QProcessEnvironment env = m_process.processEnvironment();
        if (value)
            env.insert(name, *value);
        else
            env.remove(name);
        m_process.setProcessEnvironment(env);
    }

    /// Lets the app write no file larger than `bytes`, as a disk that fills up would: a write
    /// past it fails (EFBIG) instead of ending the app.
    void limitFileSize(qint64 bytes)
    {
        m_process.setChildProcessModifier([bytes] {
            const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);
        });
    }

    void start(const QStringList &arguments = {}) { m_process.start(executable(), arguments); }
    void startProgram(const QString &program, const QStringList &arguments)
    {
        m_process.start(program, arguments);
    }
    bool waitForOutput(const QString &text, int timeoutMs = 20000)
    {
        return QTest::qWaitFor(
                   [&] {
                       return output().contains(text) || m_process.state() == QProcess::NotRunning;
                   },
                   timeoutMs)
               && output().contains(text);
    }
    QString output()
    {
        m_output += QString::fromUtf8(m_process.readAll());
        return m_output;
    }
    qint64 processId() const { return m_process.processId(); }
    void terminate() { ::kill(pid_t(m_process.processId()), SIGTERM); }
    void killHard() { ::kill(pid_t(m_process.processId()), SIGKILL); }
    bool waitForExit(int timeoutMs = 20000) { return m_process.waitForFinished(timeoutMs); }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }

private:
    QProcess m_process;
    QString m_output;
};

} // namespace brivel::test
