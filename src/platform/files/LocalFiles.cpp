// SPDX-License-Identifier: MIT
#include "platform/files/LocalFiles.h"

#include "platform/files/LocalPath.h"

#include <QFileInfo>
#include <QMimeDatabase>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace brivel::LocalFiles {

namespace {

std::optional<struct stat> statusBy(int (*call)(const char *, struct stat *), const QString &path)
{
    struct stat info;
    const std::optional<QByteArray> native = LocalPath::toNative(path);
    if (!native || call(native->constData(), &info) != 0)
        return std::nullopt;
    return info;
}

} // namespace

FolderNames folderNames(const QString &folderPath)
{
    FolderNames listing;
    const std::optional<QByteArray> native = LocalPath::toNative(folderPath);
    if (!native) {
        listing.error = EINVAL;
        return listing;
    }
    DIR *folder = ::opendir(native->constData());
    if (!folder) {
        listing.error = errno;
        return listing;
    }
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(folder);
        if (!entry) {
            listing.error = errno;
            break;
        }
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            listing.names.append(LocalPath::fromNative(QByteArray(entry->d_name)));
    }
    ::closedir(folder);
    // Part of a folder reads as a folder with fewer entries, which no caller could tell apart.
    if (listing.error != 0)
        listing.names.clear();
    return listing;
}

QStringList visiblePaths(const QString &folderPath, const QStringList &names)
{
    const QString prefix = folderPath.endsWith(u'/') ? folderPath : folderPath + u'/';
    QStringList paths;
    paths.reserve(names.size());
    for (const QString &name : names) {
        if (!name.startsWith(u'.'))
            paths.append(prefix + name);
    }
    return paths;
}

std::optional<struct stat> linkStatus(const QString &path)
{
    return statusBy(::lstat, path);
}

std::optional<struct stat> status(const QString &path)
{
    return statusBy(::stat, path);
}

bool isAccessible(const QString &path, int mode)
{
    const std::optional<QByteArray> native = LocalPath::toNative(path);
    return native && ::access(native->constData(), mode) == 0;
}

std::optional<QString> canonicalPath(const QString &path)
{
    const std::optional<QByteArray> native = LocalPath::toNative(path);
    if (!native || native->isEmpty())
        return std::nullopt;
    char *resolved = ::realpath(native->constData(), nullptr);
    if (!resolved)
        return std::nullopt;
    const QString result = LocalPath::fromNative(QByteArray(resolved));
    ::free(resolved);
    return result;
}

bool isMountRoot(const QString &path)
{
    const std::optional<QByteArray> native = LocalPath::toNative(path);
    if (!native)
        return false;
    struct statx info;
    if (::statx(AT_FDCWD, native->constData(), 0, STATX_INO, &info) != 0)
        return false;
    // The kernel marks mount roots itself since Linux 5.8, bind mounts of one file system
    // included; an older one leaves only the device number changing at the mount point.
    if (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        return (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    struct stat self;
    struct stat parent;
    if (::stat(native->constData(), &self) != 0
        || ::stat((*native + "/..").constData(), &parent) != 0)
        return false;
    // "/" is its own parent.
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

QMimeType contentType(const QString &path, mode_t mode)
{
    // What the entry is decides first: a link is an alias whatever it points to (the database
    // would type its target) and a folder needs no lookup. A name the database maps to exactly
    // one type is that type; only the rest are opened and sniffed, so a folder of many files
    // costs one lstat per file, not an open and a read as well.
    const QMimeDatabase database;
    if (S_ISLNK(mode))
        return database.mimeTypeForName(QStringLiteral("inode/symlink"));
    if (S_ISDIR(mode))
        return database.mimeTypeForName(QStringLiteral("inode/directory"));
    const QString name = LocalPath::lastComponent(path);
    if (S_ISREG(mode)) {
        const QList<QMimeType> byName = database.mimeTypesForFileName(name);
        if (byName.size() == 1)
            return byName.front();
    }
    if (LocalPath::hasEscapes(path))
        return database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    return database.mimeTypeForFile(QFileInfo(path), QMimeDatabase::MatchDefault);
}

} // namespace brivel::LocalFiles
