// SPDX-License-Identifier: MIT
#include "platform/files/FileManager.h"

#include "platform/PlatformLogging.h"
#include "platform/files/LocalPath.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace brivel {

namespace {

// The bytes of `path` for a system call; none for a path the C library would cut short.
std::optional<QByteArray> nativePath(const QString &path)
{
    return LocalPath::toNative(path);
}

// Runs `call` with the bytes of `path`, or answers EINVAL without calling anything.
template<typename Call>
int withNativePath(const QString &path, Call call)
{
    const std::optional<QByteArray> native = nativePath(path);
    if (!native)
        return EINVAL;
    return call(native->constData()) == 0 ? 0 : errno;
}

QString copyParentOf(const QString &path)
{
    return path.left(std::max<qsizetype>(path.lastIndexOf(QLatin1Char('/')), 1));
}

bool isSameInode(const struct stat &info, dev_t device, ino_t inode)
{
    return info.st_dev == device && info.st_ino == inode;
}

// The names in a folder, or the errno value of a folder that cannot be listed: a copy that
// silently missed entries would report success for a partial copy.
int folderEntries(const QString &folder, QList<QByteArray> *names)
{
    const std::optional<QByteArray> native = nativePath(folder);
    if (!native)
        return EINVAL;
    DIR *listing = ::opendir(native->constData());
    if (!listing)
        return errno;
    errno = 0;
    while (const dirent *entry = ::readdir(listing)) {
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            names->append(QByteArray(entry->d_name));
        errno = 0;
    }
    const int error = errno;
    ::closedir(listing);
    std::sort(names->begin(), names->end());
    return error;
}

} // namespace

bool FileManager::itemExists(const QString &path) const
{
    struct stat info;
    return lstatPath(path, &info) == 0;
}

std::optional<dev_t> FileManager::volumeOf(const QString &path) const
{
    struct stat info;
    if (statPath(path, &info) != 0)
        return std::nullopt;
    return info.st_dev;
}

int FileManager::moveItem(const QString &from, const QString &to) const
{
    const int error = renameNoReplace(from, to);
    if (error != EINVAL && error != ENOSYS)
        return error;
    // A file system without RENAME_NOREPLACE: rename(2) would replace the target, so look first.
    // The window between the look and the rename is the best such a file system allows.
    if (itemExists(to))
        return EEXIST;
    return renamePlain(from, to);
}

int FileManager::copyItem(const QString &from, const QString &to) const
{
    // The folder the copy lands in, as it is now: the clean-up later removes only what it finds
    // through this same folder.
    MadeItem folder{copyParentOf(to)};
    struct stat info;
    if (const int error = withNativePath(
            folder.path, [&info](const char *native) { return ::stat(native, &info); });
        error != 0)
        return error;
    folder.device = info.st_dev;
    folder.inode = info.st_ino;
    folder.isFolder = true;
    QList<MadeItem> made;
    const int error = copyInto(from, to, true, made);
    if (error != 0)
        removeMadeItems(folder, made);
    return error;
}

// Undoes a failed copy, newest first, so each folder is empty when it is removed. Every step goes
// through a descriptor of the parent folder that is checked to be the folder the copy made (or
// the destination folder it began in), and removes an entry only when it is still the inode the
// copy made: an item that was in the way, or a link swapped in for a made folder, is never
// touched or followed. Folders already given a read-only mode are opened up again first, or their
// entries could not be removed.
void FileManager::removeMadeItems(const MadeItem &folder, const QList<MadeItem> &made)
{
    const auto folderFor = [&](const QString &path) -> const MadeItem * {
        if (path == folder.path)
            return &folder;
        for (const MadeItem &item : made) {
            if (item.isFolder && item.path == path)
                return &item;
        }
        return nullptr;
    };
    // The parent of `item` opened and checked, or -1.
    const auto openParent = [&](const MadeItem &item) {
        const MadeItem *parent = folderFor(copyParentOf(item.path));
        const std::optional<QByteArray> native = parent ? nativePath(parent->path) : std::nullopt;
        if (!native)
            return -1;
        const int fd = ::open(native->constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat info;
        if (fd >= 0
            && (::fstat(fd, &info) != 0 || !isSameInode(info, parent->device, parent->inode))) {
            ::close(fd);
            return -1;
        }
        return fd;
    };
    const auto nameOf = [](const MadeItem &item) {
        return nativePath(LocalPath::lastComponent(item.path)).value_or(QByteArray());
    };

    for (const MadeItem &item : made) {
        if (!item.isFolder)
            continue;
        const int parent = openParent(item);
        if (parent < 0)
            continue;
        const int fd = ::openat(parent, nameOf(item).constData(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat info;
        if (fd >= 0 && ::fstat(fd, &info) == 0 && isSameInode(info, item.device, item.inode))
            ::fchmod(fd, S_IRWXU);
        if (fd >= 0)
            ::close(fd);
        ::close(parent);
    }
    for (auto it = made.crbegin(); it != made.crend(); ++it) {
        const int parent = openParent(*it);
        if (parent < 0) {
            qCWarning(lcPlatform) << "Left an item of a failed copy in place: its folder changed";
            continue;
        }
        const QByteArray name = nameOf(*it);
        struct stat info;
        if (::fstatat(parent, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
            && isSameInode(info, it->device, it->inode))
            ::unlinkat(parent, name.constData(), S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0);
        ::close(parent);
    }
}

int FileManager::createDirectory(const QString &path) const
{
    return makeDirectory(path, 0777);
}

int FileManager::copyInto(const QString &from, const QString &to, bool topLevel,
                          QList<MadeItem> &made) const
{
    struct stat info;
    if (const int error = lstatPath(from, &info); error != 0)
        return error;
    const std::optional<QByteArray> source = nativePath(from);
    const std::optional<QByteArray> target = nativePath(to);
    if (!source || !target)
        return EINVAL;
    // Recorded as soon as it exists, so a failure right after still removes it.
    const auto record = [&](bool isFolder) {
        struct stat madeInfo;
        if (::lstat(target->constData(), &madeInfo) != 0)
            return errno;
        made.append({to, madeInfo.st_dev, madeInfo.st_ino, isFolder});
        return 0;
    };
    // The times go last: filling a folder changes its own.
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (S_ISLNK(info.st_mode)) {
        QByteArray linkTarget(qsizetype(info.st_size) + 1, '\0');
        const ssize_t length = ::readlink(source->constData(), linkTarget.data(),
                                          size_t(linkTarget.size()));
        if (length < 0)
            return errno;
        linkTarget.truncate(length);
        if (const int error = makeSymbolicLink(linkTarget, to); error != 0)
            return error;
        if (const int error = record(false); error != 0)
            return error;
        return ::utimensat(AT_FDCWD, target->constData(), times, AT_SYMLINK_NOFOLLOW) == 0 ? 0
                                                                                           : errno;
    }
    if (S_ISREG(info.st_mode))
        return copyFile(from, to, made);
    if (!S_ISDIR(info.st_mode)) {
        if (topLevel)
            return EOPNOTSUPP;
        // Opening a FIFO or device could wait for ever or have side effects; leave it out.
        qCWarning(lcPlatform) << "Left out an item that can't be copied:"
                              << LocalPath::readable(LocalPath::lastComponent(from));
        return 0;
    }
    // Owner-only until filled, so nobody sees a half-made folder with its final permissions.
    if (const int error = makeDirectory(to, S_IRWXU); error != 0)
        return error;
    if (const int error = record(true); error != 0)
        return error;
    QList<QByteArray> entries;
    if (const int error = folderEntries(from, &entries); error != 0)
        return error;
    for (const QByteArray &entry : std::as_const(entries)) {
        const QString name = LocalPath::fromNative(entry);
        if (const int error = copyInto(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name,
                                       false, made);
            error != 0)
            return error;
    }
    if (::utimensat(AT_FDCWD, target->constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (::chmod(target->constData(), info.st_mode & 07777) != 0)
        return errno;
    return 0;
}

int FileManager::copyFile(const QString &from, const QString &to, QList<MadeItem> &made) const
{
    int source = -1;
    if (const int error = openForReading(from, &source); error != 0)
        return error;
    struct stat opened;
    // The item may have been swapped for a FIFO since the look: check what was really opened.
    if (::fstat(source, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(source);
        return EOPNOTSUPP;
    }
    int target = -1;
    if (const int error = createExclusive(to, opened.st_mode & 07777, &target); error != 0) {
        ::close(source);
        return error;
    }
    struct stat created;
    if (::fstat(target, &created) == 0)
        made.append({to, created.st_dev, created.st_ino, false});
    int error = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        if (got == 0)
            break;
        if ((error = writeAll(target, buffer, got)) != 0)
            break;
    }
    ::close(source);
    // The mode given at creation passed through the umask: set it as the original has it.
    if (error == 0 && ::fchmod(target, opened.st_mode & 07777) != 0)
        error = errno;
    const struct timespec times[2] = {opened.st_atim, opened.st_mtim};
    if (error == 0 && ::futimens(target, times) != 0)
        error = errno;
    // A full disk may only show at close (NFS, quotas): that is a failed copy too.
    if (::close(target) != 0 && error == 0)
        error = errno;
    return error;
}

int FileManager::lstatPath(const QString &path, struct stat *info) const
{
    return withNativePath(path, [info](const char *native) { return ::lstat(native, info); });
}

int FileManager::statPath(const QString &path, struct stat *info) const
{
    return withNativePath(path, [info](const char *native) { return ::stat(native, info); });
}

int FileManager::renameNoReplace(const QString &from, const QString &to) const
{
    const std::optional<QByteArray> target = nativePath(to);
    if (!target)
        return EINVAL;
    return withNativePath(from, [&target](const char *native) {
        return ::renameat2(AT_FDCWD, native, AT_FDCWD, target->constData(), RENAME_NOREPLACE);
    });
}

int FileManager::renamePlain(const QString &from, const QString &to) const
{
    const std::optional<QByteArray> target = nativePath(to);
    if (!target)
        return EINVAL;
    return withNativePath(
        from, [&target](const char *native) { return ::rename(native, target->constData()); });
}

int FileManager::makeDirectory(const QString &path, mode_t mode) const
{
    return withNativePath(path, [mode](const char *native) { return ::mkdir(native, mode); });
}

int FileManager::openForReading(const QString &path, int *fd) const
{
    *fd = -1;
    return withNativePath(path, [fd](const char *native) {
        *fd = ::open(native, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        return *fd >= 0 ? 0 : -1;
    });
}

int FileManager::createExclusive(const QString &path, mode_t mode, int *fd) const
{
    *fd = -1;
    return withNativePath(path, [fd, mode](const char *native) {
        *fd = ::open(native, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        return *fd >= 0 ? 0 : -1;
    });
}

int FileManager::writeAll(int fd, const char *data, qsizetype size) const
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= written;
    }
    return 0;
}

int FileManager::makeSymbolicLink(const QByteArray &target, const QString &path) const
{
    return withNativePath(
        path, [&target](const char *native) { return ::symlink(target.constData(), native); });
}

} // namespace brivel
