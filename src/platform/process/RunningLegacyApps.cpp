// SPDX-License-Identifier: MIT
#include "platform/process/RunningLegacyApps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace brivel {

namespace {

const QString kLegacyIdentifierPrefix = QStringLiteral("com.quillforge.");

// The kernel appends " (deleted)" to the link of an executable replaced on disk (an update
// installed while the old copy still runs); the copy is the same app.
QString legacyExecutableFile(const QString &exeLink)
{
    QString target = QFile::symLinkTarget(exeLink);
    const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

} // namespace

RunningLegacyApps::RunningLegacyApps(QString procRoot)
    : m_procRoot(std::move(procRoot))
{
}

QString RunningLegacyApps::executableName(const QString &bundleIdentifier)
{
    if (!bundleIdentifier.startsWith(kLegacyIdentifierPrefix))
        return {};
    const QString name = bundleIdentifier.mid(kLegacyIdentifierPrefix.size());
    return name.contains(QLatin1Char('/')) ? QString() : name;
}

QList<qint64> RunningLegacyApps::runningCopies(const QStringList &bundleIdentifiers)
{
    QStringList names;
    for (const QString &identifier : bundleIdentifiers) {
        const QString name = executableName(identifier);
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    QList<qint64> found;
    if (names.isEmpty())
        return found;
    const QDir proc(m_procRoot);
    const QString ownExecutable = legacyExecutableFile(proc.filePath(QStringLiteral("self/exe")));
    const qint64 ownId = ::getpid();
    const uid_t ownUser = ::getuid();
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const qint64 id = entry.toLongLong(&isNumber);
        if (!isNumber || id <= 0 || id == ownId)
            continue;
        // Only the user's own processes: another user's copy is not ours to quit.
        struct stat status
        {};
        if (::stat(QFile::encodeName(proc.filePath(entry)).constData(), &status) != 0
            || status.st_uid != ownUser)
            continue;
        const QString executable = legacyExecutableFile(
            proc.filePath(entry + QStringLiteral("/exe")));
        if (executable.isEmpty() || executable == ownExecutable)
            continue;
        if (names.contains(QFileInfo(executable).fileName()))
            found.append(id);
    }
    return found;
}

void RunningLegacyApps::requestQuit(qint64 processId)
{
    if (processId > 0 && processId != ::getpid())
        ::kill(static_cast<pid_t>(processId), SIGTERM);
}

bool RunningLegacyApps::hasTerminated(qint64 processId)
{
    QFile stat(QDir(m_procRoot).filePath(QString::number(processId) + QStringLiteral("/stat")));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // "<pid> (<name>) <state> …": the name may hold spaces and parentheses, the state follows
    // the last closing one. A zombie has quit; only its parent's bookkeeping is left.
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return true;
    const char state = line.at(close + 2);
    return state == 'Z' || state == 'X';
}

} // namespace brivel
