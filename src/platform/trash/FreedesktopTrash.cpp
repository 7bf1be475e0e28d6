// SPDX-License-Identifier: MIT
#include "platform/trash/FreedesktopTrash.h"

#include "platform/PlatformLogging.h"
#include "platform/preferences/PreferenceDomains.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>

#include <QCoroFuture>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivel {

namespace {

// The Trash holds the user's deleted files: nobody else may list or read it.
bool makePrivateFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    return QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ExeOwner);
}

QString candidateName(const QString &name, int attempt)
{
    return attempt == 1 ? name : QStringLiteral("%1 %2").arg(name).arg(attempt);
}

const QString &finderDomain()
{
    static const QString domain = QStringLiteral("com.apple.finder");
    return domain;
}

const QString &warnOnEmptyTrashKey()
{
    static const QString key = QStringLiteral("WarnOnEmptyTrash");
    return key;
}

// Removes the entry `name` of the open folder `folder` as itself: a link is unlinked, never
// followed, and every step is relative to an opened folder, so a link swapped in meanwhile cannot
// lead the removal out of the Trash.
bool removeTrashEntryAt(int folder, const char *name)
{
    struct stat info;
    if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return ::unlinkat(folder, name, 0) == 0 || errno == ENOENT;
    const int inner = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner < 0)
        return false;
    DIR *listing = ::fdopendir(inner);
    if (!listing) {
        ::close(inner);
        return false;
    }
    bool removed = true;
    while (const dirent *entry = ::readdir(listing)) {
        if (qstrcmp(entry->d_name, ".") == 0 || qstrcmp(entry->d_name, "..") == 0)
            continue;
        removed = removeTrashEntryAt(inner, entry->d_name) && removed;
    }
    ::closedir(listing);
    return removed && ::unlinkat(folder, name, AT_REMOVEDIR) == 0;
}

QStringList trashEntries(const QString &trashFolder)
{
    return QDir(trashFolder + QStringLiteral("/files"))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Each entry of files/ with its record in info/; true when all are gone.
bool emptyTrashFolder(const QString &trashFolder)
{
    const QByteArray files = QFile::encodeName(trashFolder + QStringLiteral("/files"));
    const QByteArray info = QFile::encodeName(trashFolder + QStringLiteral("/info"));
    const int filesFolder = ::open(files.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (filesFolder < 0)
        return errno == ENOENT; // nothing was ever trashed
    const int infoFolder = ::open(info.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    bool emptied = true;
    for (const QString &name : trashEntries(trashFolder)) {
        const QByteArray entry = QFile::encodeName(name);
        emptied = removeTrashEntryAt(filesFolder, entry.constData()) && emptied;
        if (infoFolder >= 0)
            ::unlinkat(infoFolder, (entry + ".trashinfo").constData(), 0);
    }
    ::close(filesFolder);
    if (infoFolder >= 0)
        ::close(infoFolder);
    return emptied;
}

using TrashWork = std::function<std::optional<FinderEventReply>()>;

// Runs `work` on the shared thread pool; the caller's thread waits for it without blocking.
QCoro::Task<std::optional<FinderEventReply>> replyFromWorker(TrashWork work)
{
    using Reply = std::optional<FinderEventReply>;
    auto promise = std::make_shared<QPromise<Reply>>();
    QFuture<Reply> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() {
        promise->addResult(work());
        promise->finish();
    });
    const Reply reply = co_await future;
    co_return reply;
}

} // namespace

FreedesktopTrash::FreedesktopTrash(QString trashFolder, PreferenceDomains *finderPreferences)
    : m_trashFolder(std::move(trashFolder))
    , m_preferences(finderPreferences)
{
}

QString FreedesktopTrash::effectiveTrashFolder() const
{
    if (!m_trashFolder.isEmpty())
        return m_trashFolder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

QCoro::Task<std::optional<FinderEventReply>> FreedesktopTrash::send(FinderTrashEvent event)
{
    using Kind = FinderTrashEvent::Kind;
    if (event.kind == Kind::ReadWarning)
        co_return readWarning();
    if (event.kind == Kind::WriteWarning)
        co_return writeWarning(event.flag);
    if (event.kind == Kind::OpenTrash)
        co_return openTrash();
    // The workers get copies only: this object may be gone before they finish.
    const QString folder = effectiveTrashFolder();
    TrashWork work;
    if (event.kind == Kind::MoveToTrash) {
        work = [trashFolder = m_trashFolder, urls = event.urls]() -> std::optional<FinderEventReply> {
            FreedesktopTrash trash(trashFolder);
            bool allMoved = true;
            for (const QUrl &url : urls)
                allMoved = url.isLocalFile() && !trash.moveToTrash(url.toLocalFile()).isEmpty() && allMoved;
            if (!allMoved)
                return std::nullopt;
            return FinderEventReply{};
        };
    } else if (event.kind == Kind::Empty) {
        work = [folder]() -> std::optional<FinderEventReply> {
            if (!emptyTrashFolder(folder))
                return std::nullopt;
            return FinderEventReply{};
        };
    } else {
        work = [folder]() -> std::optional<FinderEventReply> {
            const qint64 count = trashEntries(folder).size();
            return FinderEventReply{count != 0, count};
        };
    }
    const std::optional<FinderEventReply> reply = co_await replyFromWorker(std::move(work));
    co_return reply;
}

QCoro::Task<AutomationPermission> FreedesktopTrash::automationPermission(bool)
{
    co_return AutomationPermission::Allowed;
}

std::optional<FinderEventReply> FreedesktopTrash::readWarning() const
{
    if (!m_preferences)
        return FinderEventReply{};
    m_preferences->synchronize(finderDomain());
    const QVariant value = m_preferences->copyValue(finderDomain(), warnOnEmptyTrashKey());
    if (value.typeId() != QMetaType::Bool)
        return FinderEventReply{};
    const bool warns = value.toBool();
    return FinderEventReply{warns, warns ? 1 : 0};
}

std::optional<FinderEventReply> FreedesktopTrash::writeWarning(bool warns) const
{
    if (!m_preferences)
        return std::nullopt;
    m_preferences->setValue(finderDomain(), warnOnEmptyTrashKey(), warns);
    if (!m_preferences->synchronize(finderDomain()))
        return std::nullopt;
    return FinderEventReply{};
}

std::optional<FinderEventReply> FreedesktopTrash::openTrash() const
{
    const QString fileManager = QStringLiteral("org.freedesktop.FileManager1");
    const QUrl trash(QStringLiteral("trash:///"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface *busInterface = bus.isConnected() ? bus.interface() : nullptr;
    if (busInterface
        && (busInterface->isServiceRegistered(fileManager).value()
            || busInterface->activatableServiceNames().value().contains(fileManager))) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            fileManager, QStringLiteral("/org/freedesktop/FileManager1"), fileManager,
            QStringLiteral("ShowFolders"));
        call << QStringList{trash.toString()} << QString();
        // Not awaited: starting the file manager may take seconds, and its window is the answer.
        bus.asyncCall(call);
        return FinderEventReply{};
    }
    if (!QDesktopServices::openUrl(trash))
        return std::nullopt;
    return FinderEventReply{};
}

QString FreedesktopTrash::moveToTrash(const QString &path)
{
    if (!m_trashFolder.isEmpty())
        return moveIntoFolder(path);
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash)) {
        qCWarning(lcPlatform, "could not move an item to the Trash");
        return {};
    }
    return inTrash;
}

QString FreedesktopTrash::moveIntoFolder(const QString &path)
{
    const QFileInfo item(path);
    const QString name = item.fileName();
    if (name.isEmpty() || (!item.exists() && !item.isSymLink())) {
        qCWarning(lcPlatform, "nothing to move to the Trash");
        return {};
    }
    const QString filesFolder = m_trashFolder + QStringLiteral("/files");
    const QString infoFolder = m_trashFolder + QStringLiteral("/info");
    if (!QDir().mkpath(QFileInfo(m_trashFolder).absolutePath()) || !makePrivateFolder(m_trashFolder)
        || !makePrivateFolder(filesFolder) || !makePrivateFolder(infoFolder)) {
        qCWarning(lcPlatform, "cannot create the Trash folder");
        return {};
    }

    // The original path as the Trash's readers expect it: absolute, links not resolved, escaped.
    const QByteArray info = "[Trash Info]\nPath="
        + QUrl::toPercentEncoding(item.absoluteFilePath(), "/") + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1()
        + '\n';

    for (int attempt = 1; attempt <= 10000; ++attempt) {
        const QString candidate = candidateName(name, attempt);
        const QString target = filesFolder + QLatin1Char('/') + candidate;
        const QFileInfo taken(target);
        if (taken.exists() || taken.isSymLink())
            continue;
        // Creating the info file first and exclusively claims the name, also against another
        // process trashing an item of the same name at the same moment.
        QFile infoFile(infoFolder + QLatin1Char('/') + candidate + QStringLiteral(".trashinfo"));
        if (!infoFile.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (infoFile.exists())
                continue;
            qCWarning(lcPlatform, "cannot write the Trash's record of an item");
            return {};
        }
        const bool written = infoFile.write(info) == info.size() && infoFile.flush();
        infoFile.close();
        // rename() moves a link itself and never copies: an item on another file system stays.
        if (written
            && std::rename(QFile::encodeName(item.absoluteFilePath()).constData(),
                           QFile::encodeName(target).constData())
                   == 0)
            return target;
        const int error = errno;
        infoFile.remove();
        qCWarning(lcPlatform, "could not move an item to the Trash (errno %d)", written ? error : 0);
        return {};
    }
    qCWarning(lcPlatform, "no free name in the Trash for an item");
    return {};
}

} // namespace brivel
