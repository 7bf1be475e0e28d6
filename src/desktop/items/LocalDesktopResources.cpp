// SPDX-License-Identifier: MIT
#include "desktop/items/LocalDesktopResources.h"

#include "platform/files/LocalFiles.h"
#include "platform/workspace/DesktopEntry.h"
#include "platform/workspace/DesktopLauncher.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>

#include <cstring>
#include <sys/stat.h>

namespace brivel {

namespace {

FileReadError systemReadError(int errorNumber)
{
    return FileReadError{errorNumber, QString::fromLocal8Bit(std::strerror(errorNumber)), {}};
}

} // namespace

FolderListing LocalDesktopResources::list(const QString &folderPath) const
{
    // Not QDir: the caller needs the error number to tell a refusal from a missing folder, and
    // QDir reports neither; and each name keeps its bytes.
    LocalFiles::FolderNames names = LocalFiles::folderNames(folderPath);
    FolderListing listing;
    listing.names = std::move(names.names);
    if (names.error != 0)
        listing.error = systemReadError(names.error);
    return listing;
}

std::optional<DesktopResourceValues>
LocalDesktopResources::resourceValues(const QString &path) const
{
    const std::optional<struct stat> status = LocalFiles::linkStatus(path);
    if (!status)
        return std::nullopt;
    DesktopResourceValues values;
    values.isDirectory = S_ISDIR(status->st_mode);
    // UTC: a local-time date would consult the time zone once per file for the same instant.
    values.contentModificationDate = QDateTime::fromMSecsSinceEpoch(
        qint64(status->st_mtim.tv_sec) * 1000 + status->st_mtim.tv_nsec / 1000000, Qt::UTC);
    values.contentType = LocalFiles::contentType(path, status->st_mode);
    // A launcher shows its own name, in the user's language, as every desktop shows it; the file
    // name stays what renames and moves work on.
    if (!values.isDirectory && DesktopEntry::isEntryPath(path)) {
        if (const std::optional<DesktopLauncher> launcher = DesktopLauncher::read(path))
            values.localizedName = launcher->name;
    }
    values.fileIdentifier = quint64(status->st_ino);
    values.volumeUuid = volumeUuid(status->st_dev);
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
    const QStringList links =
        QDir(uuidLinkFolder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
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
