// SPDX-License-Identifier: MIT
#include "platform/files/FileManager.h"

#include "platform/PlatformLogging.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace brivel {

namespace {

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// Undoes a failed copy, newest first, so each folder is empty when it is removed. Only what the
// copy itself made is listed: an item that was in the way is never touched. Folders already given
// a read-only mode are opened up again first, or their entries could not be removed.
void removeMadeItems(const QStringList &made)
{
    for (const QString &item : made) {
        struct stat info;
        const QByteArray path = nativePath(item);
        if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode))
            ::chmod(path.constData(), S_IRWXU);
    }
    for (auto it = made.crbegin(); it != made.crend(); ++it) {
        const QByteArray path = nativePath(*it);
        struct stat info;
        if (::lstat(path.constData(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            ::rmdir(path.constData());
        else
            ::unlink(path.constData());
    }
}

// The names in a folder, or the errno value of a folder that cannot be listed: a copy that
// silently missed entries would report success for a partial copy.
int folderEntries(const QString &folder, QList<QByteArray> *names)
{
    DIR *listing = ::opendir(nativePath(folder).constData());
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
    QStringList made;
    const int error = copyInto(from, to, true, made);
    if (error != 0)
        removeMadeItems(made);
    return error;
}

int FileManager::createDirectory(const QString &path) const
{
    return makeDirectory(path, 0777);
}

int FileManager::copyInto(const QString &from, const QString &to, bool topLevel, QStringList &made) const
{
    struct stat info;
    if (const int error = lstatPath(from, &info); error != 0)
        return error;
    if (S_ISLNK(info.st_mode)) {
        QByteArray target(qsizetype(info.st_size) + 1, '\0');
        const ssize_t length = ::readlink(nativePath(from).constData(), target.data(), size_t(target.size()));
        if (length < 0)
            return errno;
        target.truncate(length);
        if (const int error = makeSymbolicLink(target, to); error != 0)
            return error;
        made.append(to);
        return 0;
    }
    if (S_ISREG(info.st_mode))
        return copyFile(from, to, info.st_mode & 07777, made);
    if (!S_ISDIR(info.st_mode)) {
        if (topLevel)
            return EOPNOTSUPP;
        // Opening a FIFO or device could wait for ever or have side effects; leave it out.
        qCWarning(lcPlatform) << "Left out an item that can't be copied:" << QFileInfo(from).fileName();
        return 0;
    }
    // Owner-only until filled, so nobody sees a half-made folder with its final permissions.
    if (const int error = makeDirectory(to, S_IRWXU); error != 0)
        return error;
    made.append(to);
    QList<QByteArray> entries;
    if (const int error = folderEntries(from, &entries); error != 0)
        return error;
    for (const QByteArray &entry : std::as_const(entries)) {
        const QString name = QFile::decodeName(entry);
        if (const int error = copyInto(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name,
                                       false, made);
            error != 0)
            return error;
    }
    if (::chmod(nativePath(to).constData(), info.st_mode & 07777) != 0)
        return errno;
    return 0;
}

int FileManager::copyFile(const QString &from, const QString &to, mode_t mode, QStringList &made) const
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
    if (const int error = createExclusive(to, mode, &target); error != 0) {
        ::close(source);
        return error;
    }
    made.append(to);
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
    // A full disk may only show at close (NFS, quotas): that is a failed copy too.
    if (::close(target) != 0 && error == 0)
        error = errno;
    return error;
}

int FileManager::lstatPath(const QString &path, struct stat *info) const
{
    return ::lstat(nativePath(path).constData(), info) == 0 ? 0 : errno;
}

int FileManager::statPath(const QString &path, struct stat *info) const
{
    return ::stat(nativePath(path).constData(), info) == 0 ? 0 : errno;
}

int FileManager::renameNoReplace(const QString &from, const QString &to) const
{
    return ::renameat2(AT_FDCWD, nativePath(from).constData(), AT_FDCWD, nativePath(to).constData(),
                       RENAME_NOREPLACE)
            == 0
        ? 0
        : errno;
}

int FileManager::renamePlain(const QString &from, const QString &to) const
{
    return ::rename(nativePath(from).constData(), nativePath(to).constData()) == 0 ? 0 : errno;
}

int FileManager::makeDirectory(const QString &path, mode_t mode) const
{
    return ::mkdir(nativePath(path).constData(), mode) == 0 ? 0 : errno;
}

int FileManager::openForReading(const QString &path, int *fd) const
{
    *fd = ::open(nativePath(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    return *fd >= 0 ? 0 : errno;
}

int FileManager::createExclusive(const QString &path, mode_t mode, int *fd) const
{
    *fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    return *fd >= 0 ? 0 : errno;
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
    return ::symlink(target.constData(), nativePath(path).constData()) == 0 ? 0 : errno;
}

} // namespace brivel
