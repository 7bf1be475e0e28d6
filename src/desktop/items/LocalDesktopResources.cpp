// SPDX-License-Identifier: MIT
#include "desktop/items/LocalDesktopResources.h"

#include "platform/files/LocalPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMutexLocker>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace brivel {

namespace {

FileReadError systemReadError(int errorNumber)
{
    return FileReadError{errorNumber, QString::fromLocal8Bit(std::strerror(errorNumber)), {}};
}

// What the entry is decides first: a link is an alias whatever it points to (the database
// would type its target) and a folder needs no lookup. A name the database maps to exactly one
// type is that type; only the rest are opened and sniffed, so a large Desktop costs one lstat
// per file, not an open and a read as well.
// A name that is not UTF-8 is typed by its name alone: Qt would open a different path for it.
QMimeType contentTypeOf(const QString &path, mode_t mode)
{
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

} // namespace

FolderListing LocalDesktopResources::list(const QString &folderPath) const
{
    FolderListing listing;
    // opendir/readdir rather than QDir: the caller needs the error number to tell a refusal
    // from a missing folder, and QDir reports neither; and each name keeps its bytes.
    const std::optional<QByteArray> encoded = LocalPath::toNative(folderPath);
    if (!encoded) {
        listing.error = systemReadError(EINVAL);
        return listing;
    }
    DIR *folder = ::opendir(encoded->constData());
    if (!folder) {
        listing.error = systemReadError(errno);
        return listing;
    }
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(folder);
        if (!entry) {
            if (errno != 0)
                listing.error = systemReadError(errno);
            break;
        }
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        listing.names.append(LocalPath::fromNative(QByteArray(name)));
    }
    ::closedir(folder);
    if (listing.error)
        listing.names.clear();
    return listing;
}

std::optional<DesktopResourceValues>
LocalDesktopResources::resourceValues(const QString &path) const
{
    struct stat status;
    const std::optional<QByteArray> native = LocalPath::toNative(path);
    if (!native || ::lstat(native->constData(), &status) != 0)
        return std::nullopt;
    DesktopResourceValues values;
    values.isDirectory = S_ISDIR(status.st_mode);
    // UTC: a local-time date would consult the time zone once per file for the same instant.
    values.contentModificationDate = QDateTime::fromMSecsSinceEpoch(
        qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000, Qt::UTC);
    values.contentType = contentTypeOf(path, status.st_mode);
    values.fileIdentifier = quint64(status.st_ino);
    values.volumeUuid = volumeUuid(status.st_dev);
    return values;
}

std::optional<QString> LocalDesktopResources::volumeUuid(dev_t device) const
{
    QMutexLocker lock(&m_uuidMutex);
    if (const auto known = m_uuidOfDevice.constFind(device); known != m_uuidOfDevice.cend())
        return *known;
    // Each link there names a block device by the UUID of the file system on it; the device a
    // file lives on is the one whose device number is the file's st_dev.
    static const QString uuidLinkFolder = QStringLiteral("/dev/disk/by-uuid");
    std::optional<QString> found;
    const QStringList links = QDir(uuidLinkFolder).entryList(QDir::AllEntries | QDir::System
                                                               | QDir::NoDotAndDotDot);
    for (const QString &link : links) {
        struct stat target;
        const QByteArray linkPath = QFile::encodeName(uuidLinkFolder + u'/' + link);
        if (::stat(linkPath.constData(), &target) == 0 && S_ISBLK(target.st_mode)
            && target.st_rdev == device) {
            found = link;
            break;
        }
    }
    m_uuidOfDevice.insert(device, found);
    return found;
}

} // namespace brivel
