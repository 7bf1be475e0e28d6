// SPDX-License-Identifier: MIT
#include "LaunchedProgram.h"

#include "XDisplaySession.h"
#include "app/WishMadeHome.h"

#include <QDir>
#include <QFile>

#include <vector>

namespace brivel {
namespace {

// `pid` and every process below it, from each process's parent in /proc.
std::vector<qint64> processTree(qint64 pid)
{
    std::vector<std::pair<qint64, qint64>> parents; // (process, parent)
    const QStringList entries =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 process = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // After the command's closing parenthesis: the state, then the parent.
        parents.emplace_back(process,
                             text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toLongLong());
    }
    std::vector<qint64> tree{pid};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (const auto &[process, parent] : parents) {
            if (parent == tree[i])
                tree.push_back(process);
        }
    }
    return tree;
}

} // namespace

LaunchedProgram::LaunchedProgram(const QString &program, const QStringList &arguments,
                                 const QProcessEnvironment &environment, const QString &logFile)
    : m_logFile(logFile)
{
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(logFile);
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_launchedAt = Clock::now();
    m_process.start(program, arguments);
    if (m_process.waitForStarted(10000))
        m_pid = m_process.processId();
}

LaunchedProgram::~LaunchedProgram()
{
    end();
}

int LaunchedProgram::exitStatus() const
{
    m_process.waitForFinished(0); // QProcess learns of the end from its event loop or a wait

    return m_process.exitStatus() == QProcess::CrashExit ? 128 + m_process.exitCode()
                                                         : m_process.exitCode();
}

QString LaunchedProgram::log() const
{
    QFile file(m_logFile);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

LaunchedProgram::Memory LaunchedProgram::memory() const
{
    Memory memory;
    for (qint64 process : processTree(m_pid)) {
        memory.rssMB += procKilobytes(process, "status", "VmRSS") / 1024;
        memory.pssMB += procKilobytes(process, "smaps_rollup", "Pss") / 1024;
    }
    return memory;
}

double LaunchedProgram::cpuSeconds() const
{
    double seconds = 0;
    for (qint64 process : processTree(m_pid))
        seconds += brivel::cpuSeconds(process);
    return seconds;
}

void LaunchedProgram::end()
{
    endProcess(m_process, 10000);
}

} // namespace brivel
