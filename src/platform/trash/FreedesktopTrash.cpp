// SPDX-License-Identifier: MIT
#include "platform/trash/FreedesktopTrash.h"

#include "platform/PlatformLogging.h"
#include "platform/files/LocalPath.h"
#include "platform/preferences/PreferenceDomains.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFuture>
#include <QPromise>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>

#include <QCoroFuture>

#include <algorithm>
#include <cerrno>
#include <ctime>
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

QByteArray candidateName(const QByteArray &name, int attempt)
{
    const QByteArray number = attempt == 1 ? QByteArray() : ' ' + QByteArray::number(attempt);
    // Both the item's name and its record's ("<name>.trashinfo") must fit in one file name
    // (255 bytes). A longer one is shortened, keeping a short extension so that the item still
    // reads as its type; its record keeps the whole original name, which Put Back restores.
    constexpr qsizetype maxNameBytes = 255 - 10;
    if (name.size() + number.size() <= maxNameBytes)
        return name + number;
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray extension = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QByteArray();
    QByteArray stem = name.left(maxNameBytes - number.size() - extension.size());
    // Not cut inside a UTF-8 character: continuation bytes, then the lead byte they belonged to.
    while (!stem.isEmpty() && (uchar(stem.back()) & 0xC0) == 0x80)
        stem.chop(1);
    if (!stem.isEmpty() && uchar(stem.back()) >= 0xC0)
        stem.chop(1);
    return stem + extension + number;
}

// A descriptor closed with its scope.
struct ScopedTrashFolder
{
    explicit ScopedTrashFolder(int descriptor)
        : fd(descriptor)
    {
    }
    ~ScopedTrashFolder()
    {
        if (fd >= 0)
            ::close(fd);
    }
    ScopedTrashFolder(const ScopedTrashFolder &) = delete;
    ScopedTrashFolder &operator=(const ScopedTrashFolder &) = delete;
    int fd;
};

// The folder `name` inside `parent`, made owner-only when it is new (the Trash holds the user's
// deleted files: nobody else may list or read it), opened without following a link: a `files` or
// `info` that is a link is not this Trash's folder, and nothing is moved through it.
int openPrivateFolderAt(int parent, const char *name)
{
    if (::mkdirat(parent, name, S_IRWXU) != 0 && errno != EEXIST)
        return -1;
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Every folder of `path` that is missing, as mkdir -p makes them.
bool makeMissingFolders(const QByteArray &path)
{
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray prefix = slash < 0 ? path : path.left(slash);
        if (!prefix.isEmpty() && ::mkdir(prefix.constData(), 0777) != 0 && errno != EEXIST)
            return false;
        if (slash < 0)
            return true;
    }
}

QByteArray trashParentOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// The folder at the top of the mount that holds `path` (which exists): the last folder up the
// way that is on the same device.
QByteArray topFolderOf(const QByteArray &path, dev_t device)
{
    QByteArray top = trashParentOf(path);
    while (top != "/") {
        const QByteArray up = trashParentOf(top);
        struct stat info;
        if (::stat(up.constData(), &info) != 0 || info.st_dev != device)
            break;
        top = up;
    }
    return top;
}

// The Trash a volume keeps for this user (the freedesktop.org rules): "$top/.Trash/$uid" when an
// administrator made "$top/.Trash" a sticky folder (not a link), else "$top/.Trash-$uid", which
// must be our own folder when it exists. Empty when neither can be used.
QByteArray volumeTrashFolder(const QByteArray &top)
{
    const QByteArray base = top == "/" ? QByteArray() : top;
    const QByteArray uid = QByteArray::number(qulonglong(::getuid()));
    struct stat shared;
    if (::lstat((base + "/.Trash").constData(), &shared) == 0 && S_ISDIR(shared.st_mode)
        && (shared.st_mode & S_ISVTX)) {
        const QByteArray mine = base + "/.Trash/" + uid;
        if (::mkdir(mine.constData(), S_IRWXU) == 0 || errno == EEXIST) {
            struct stat info;
            if (::lstat(mine.constData(), &info) == 0 && S_ISDIR(info.st_mode)
                && info.st_uid == ::getuid())
                return mine;
        }
    }
    const QByteArray own = base + "/.Trash-" + uid;
    if (::mkdir(own.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return {};
    struct stat info;
    if (::lstat(own.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return {};
    return own;
}

// The names in the folder open at `folder` (the descriptor stays open).
QList<QByteArray> trashFolderEntries(int folder)
{
    QList<QByteArray> names;
    const int listed = ::dup(folder);
    DIR *listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!listing) {
        if (listed >= 0)
            ::close(listed);
        return names;
    }
    while (const dirent *entry = ::readdir(listing)) {
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            names.append(QByteArray(entry->d_name));
    }
    ::closedir(listing);
    return names;
}

const QString &fileManagerDomain()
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

// The Trash's `files` or `info` folder opened as itself; -1 when it is missing or is not a folder
// (a link included: what it points to is not this Trash's, so it is neither counted nor emptied).
int openTrashPart(const QString &trashFolder, const char *part)
{
    const std::optional<QByteArray> native = LocalPath::toNative(trashFolder);
    if (!native)
        return -1;
    return ::open((*native + '/' + part).constData(),
                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The entries of files/, read as the emptying reads them.
qint64 countTrashEntries(const QString &trashFolder)
{
    const ScopedTrashFolder files(openTrashPart(trashFolder, "files"));
    return files.fd >= 0 ? trashFolderEntries(files.fd).size() : 0;
}

// Removes the records in info/ whose item is gone from files/. A record written after the empty
// began is left: its item may be on its way in.
void removeOrphanRecords(int filesFolder, int infoFolder, const struct timespec &began)
{
    static const QByteArray suffix = QByteArrayLiteral(".trashinfo");
    for (const QByteArray &record : trashFolderEntries(infoFolder)) {
        if (!record.endsWith(suffix) || record.size() == suffix.size())
            continue;
        const QByteArray item = record.chopped(suffix.size());
        struct stat info;
        if (filesFolder >= 0
            && (::fstatat(filesFolder, item.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
                || errno != ENOENT))
            continue;
        if (::fstatat(infoFolder, record.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(info.st_mode) || info.st_mtim.tv_sec > began.tv_sec
            || (info.st_mtim.tv_sec == began.tv_sec && info.st_mtim.tv_nsec >= began.tv_nsec))
            continue;
        ::unlinkat(infoFolder, record.constData(), 0);
    }
}

// Each entry of files/ with its record in info/, then the records left without an item; true
// when all entries are gone. A files/ that is a link counts as empty and is left alone.
bool emptyTrashFolder(const QString &trashFolder)
{
    struct timespec began = {};
    ::clock_gettime(CLOCK_REALTIME, &began);
    const ScopedTrashFolder files(openTrashPart(trashFolder, "files"));
    const int filesError = files.fd < 0 ? errno : 0;
    const ScopedTrashFolder info(openTrashPart(trashFolder, "info"));
    if (files.fd < 0 && filesError != ENOENT) {
        if (filesError == ELOOP || filesError == ENOTDIR)
            qCWarning(lcPlatform, "The Trash's files folder is not a folder; it is left alone");
        return filesError == ELOOP || filesError == ENOTDIR;
    }
    bool emptied = true;
    if (files.fd >= 0) {
        for (const QByteArray &entry : trashFolderEntries(files.fd)) {
            // An item that could not be removed (a read-only folder inside) stays in the Trash
            // with its record, so Put Back still knows where it came from.
            const bool removed = removeTrashEntryAt(files.fd, entry.constData());
            emptied = removed && emptied;
            if (removed && info.fd >= 0)
                ::unlinkat(info.fd, (entry + ".trashinfo").constData(), 0);
        }
    }
    if (info.fd >= 0)
        removeOrphanRecords(files.fd, info.fd, began);
    return emptied;
}

using TrashWork = std::function<std::optional<TrashEventReply>()>;

// Runs `work` on the shared thread pool; the caller's thread waits for it without blocking.
QCoro::Task<std::optional<TrashEventReply>> replyFromWorker(TrashWork work)
{
    using Reply = std::optional<TrashEventReply>;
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

FreedesktopTrash::FreedesktopTrash(QString trashFolder, PreferenceDomains *fileManagerPreferences)
    : m_trashFolder(std::move(trashFolder))
    , m_preferences(fileManagerPreferences)
{
}

QString FreedesktopTrash::effectiveTrashFolder() const
{
    if (!m_trashFolder.isEmpty())
        return m_trashFolder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/Trash");
}

QCoro::Task<std::optional<TrashEventReply>> FreedesktopTrash::send(TrashEvent event)
{
    using Kind = TrashEvent::Kind;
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
        work = [trashFolder = m_trashFolder,
                urls = event.urls]() -> std::optional<TrashEventReply> {
            FreedesktopTrash trash(trashFolder);
            bool allMoved = true;
            for (const QUrl &url : urls)
                allMoved = url.isLocalFile()
                           && !trash.moveToTrash(LocalPath::fromUrl(url)).isEmpty() && allMoved;
            if (!allMoved)
                return std::nullopt;
            return TrashEventReply{};
        };
    } else if (event.kind == Kind::Empty) {
        work = [folder]() -> std::optional<TrashEventReply> {
            if (!emptyTrashFolder(folder))
                return std::nullopt;
            return TrashEventReply{};
        };
    } else {
        work = [folder]() -> std::optional<TrashEventReply> {
            const qint64 count = countTrashEntries(folder);
            return TrashEventReply{count != 0, count};
        };
    }
    const std::optional<TrashEventReply> reply = co_await replyFromWorker(std::move(work));
    co_return reply;
}

QCoro::Task<AutomationPermission> FreedesktopTrash::automationPermission(bool)
{
    co_return AutomationPermission::Allowed;
}

std::optional<TrashEventReply> FreedesktopTrash::readWarning() const
{
    if (!m_preferences)
        return TrashEventReply{};
    m_preferences->synchronize(fileManagerDomain());
    const QVariant value = m_preferences->copyValue(fileManagerDomain(), warnOnEmptyTrashKey());
    if (value.typeId() != QMetaType::Bool)
        return TrashEventReply{};
    const bool warns = value.toBool();
    return TrashEventReply{warns, warns ? 1 : 0};
}

std::optional<TrashEventReply> FreedesktopTrash::writeWarning(bool warns) const
{
    if (!m_preferences)
        return std::nullopt;
    m_preferences->setValue(fileManagerDomain(), warnOnEmptyTrashKey(), warns);
    if (!m_preferences->synchronize(fileManagerDomain()))
        return std::nullopt;
    return TrashEventReply{};
}

std::optional<TrashEventReply> FreedesktopTrash::openTrash() const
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
        return TrashEventReply{};
    }
    if (!QDesktopServices::openUrl(trash))
        return std::nullopt;
    return TrashEventReply{};
}

QString FreedesktopTrash::moveToTrash(const QString &path)
{
    std::optional<QByteArray> item = LocalPath::toNative(path);
    if (!item || item->isEmpty()) {
        qCWarning(lcPlatform, "nothing to move to the Trash");
        return {};
    }
    // The original path as the Trash's readers expect it: absolute, links not resolved.
    if (!item->startsWith('/'))
        *item = QFile::encodeName(QDir::currentPath()) + '/' + *item;
    while (item->size() > 1 && item->endsWith('/'))
        item->chop(1);
    if (!m_trashFolder.isEmpty()) {
        const std::optional<QByteArray> folder = LocalPath::toNative(m_trashFolder);
        return folder ? moveIntoFolder(*item, *folder, *item) : QString();
    }

    // The user's own Trash for the item's volume: the home Trash on its own volume, else the
    // volume's Trash, whose records name the item from the volume's top folder.
    struct stat info;
    if (::lstat(item->constData(), &info) != 0) {
        qCWarning(lcPlatform, "nothing to move to the Trash");
        return {};
    }
    const QByteArray home = QFile::encodeName(effectiveTrashFolder());
    struct stat homeInfo;
    if ((::stat(home.constData(), &homeInfo) == 0
         || (makeMissingFolders(trashParentOf(home))
             && ::stat(trashParentOf(home).constData(), &homeInfo) == 0))
        && homeInfo.st_dev == info.st_dev)
        return moveIntoFolder(*item, home, *item);
    const QByteArray top = topFolderOf(*item, info.st_dev);
    const QByteArray volumeTrash = volumeTrashFolder(top);
    if (volumeTrash.isEmpty()) {
        qCWarning(lcPlatform, "this volume has no Trash the item can go to");
        return {};
    }
    return moveIntoFolder(*item, volumeTrash,
                          top == "/" ? item->mid(1) : item->mid(top.size() + 1));
}

QString FreedesktopTrash::moveIntoFolder(const QByteArray &item, const QByteArray &trashFolder,
                                         const QByteArray &recordedPath)
{
    const QByteArray name = item.mid(item.lastIndexOf('/') + 1);
    struct stat itemInfo;
    // lstat: a link is trashed as itself, also when what it points to is gone.
    if (name.isEmpty() || name == "." || name == ".."
        || ::lstat(item.constData(), &itemInfo) != 0) {
        qCWarning(lcPlatform, "nothing to move to the Trash");
        return {};
    }
    if (!makeMissingFolders(trashParentOf(trashFolder))
        || (::mkdir(trashFolder.constData(), S_IRWXU) != 0 && errno != EEXIST)) {
        qCWarning(lcPlatform, "cannot create the Trash folder");
        return {};
    }
    const ScopedTrashFolder trash(
        ::open(trashFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const ScopedTrashFolder files(trash.fd >= 0 ? openPrivateFolderAt(trash.fd, "files") : -1);
    const ScopedTrashFolder info(trash.fd >= 0 ? openPrivateFolderAt(trash.fd, "info") : -1);
    if (files.fd < 0 || info.fd < 0) {
        qCWarning(lcPlatform, "cannot open the Trash's folders (errno %d)", errno);
        return {};
    }

    // The record keeps the original path's bytes, escaped as in a URL, so a name with a newline,
    // a "%" or bytes that are not UTF-8 comes back exactly as it was.
    const QByteArray record =
        "[Trash Info]\nPath=" + recordedPath.toPercentEncoding("/") + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1()
        + '\n';

    for (int attempt = 1; attempt <= 10000; ++attempt) {
        const QByteArray candidate = candidateName(name, attempt);
        struct stat taken;
        if (::fstatat(files.fd, candidate.constData(), &taken, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        // Creating the record first and exclusively claims the name, also against another
        // process trashing an item of the same name at the same moment.
        const QByteArray recordName = candidate + ".trashinfo";
        const int recordFile = ::openat(info.fd, recordName.constData(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                        S_IRUSR | S_IWUSR);
        if (recordFile < 0) {
            if (errno == EEXIST)
                continue;
            qCWarning(lcPlatform, "cannot write the Trash's record of an item (errno %d)", errno);
            return {};
        }
        bool written = true;
        for (qsizetype done = 0; written && done < record.size();) {
            const ssize_t wrote = ::write(recordFile, record.constData() + done,
                                          size_t(record.size() - done));
            if (wrote < 0 && errno == EINTR)
                continue;
            written = wrote > 0;
            done += std::max<ssize_t>(wrote, 0);
        }
        written = ::close(recordFile) == 0 && written;
        // The move never replaces and never copies: an item on another file system stays where
        // it is, and a name taken since the look is tried again.
        int error = 0;
        if (written
            && ::renameat2(AT_FDCWD, item.constData(), files.fd, candidate.constData(),
                           RENAME_NOREPLACE)
                   != 0) {
            error = errno;
            if (error == EINVAL || error == ENOSYS) {
                error = ::fstatat(files.fd, candidate.constData(), &taken, AT_SYMLINK_NOFOLLOW) == 0
                            ? EEXIST
                        : ::renameat(AT_FDCWD, item.constData(), files.fd, candidate.constData())
                                == 0
                            ? 0
                            : errno;
            }
        }
        if (written && error == 0)
            return LocalPath::fromNative(trashFolder + "/files/" + candidate);
        ::unlinkat(info.fd, recordName.constData(), 0);
        if (written && error == EEXIST)
            continue;
        qCWarning(lcPlatform, "could not move an item to the Trash (errno %d)",
                  written ? error : 0);
        return {};
    }
    qCWarning(lcPlatform, "no free name in the Trash for an item");
    return {};
}

} // namespace brivel
