// SPDX-License-Identifier: MIT
#include "dock/view/DockStackLister.h"

#include "userfiles/ImageFilePreviews.h"
#include "foundation/FileNameOrder.h"
#include "platform/files/LocalFiles.h"
#include "platform/files/LocalPath.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivel {

namespace {

// One entry that is still there once the folder was read.
struct ListedEntry
{
    QString path;  // LocalPath's form
    QString shown; // the name as the stack shows it and sorts it
    mode_t mode = 0;
    QDateTime added;
};

std::optional<QString> unlistableFolderReason(const QString &folder)
{
    const std::optional<struct stat> status = LocalFiles::status(folder);
    if (!status)
        return QStringLiteral("The folder doesn’t exist.");
    if (!S_ISDIR(status->st_mode))
        return QStringLiteral("The item isn’t a folder.");
    if (!LocalFiles::isAccessible(folder, R_OK | X_OK))
        return QStringLiteral("You don’t have permission to view the folder.");
    return std::nullopt;
}

DockStackItem stackItem(const QString &path, const QString &shown, mode_t mode)
{
    DockStackItem item;
    item.url = LocalPath::toUrl(path);
    item.name = shown;
    // A link is listed as what it is, not as what it points to.
    item.isFolder = S_ISDIR(mode);
    const QMimeType type = LocalFiles::contentType(path, mode);
    if (type.isValid() && !type.isDefault())
        item.contentType = type.name();
    // Apps are their desktop entries here.
    item.isApplication = !S_ISDIR(mode) && !S_ISLNK(mode)
                         && QFileInfo(shown).suffix().compare(u"desktop", Qt::CaseInsensitive) == 0;
    return item;
}

QDateTime fromStatxTime(const struct statx_timestamp &time)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000,
                                          Qt::UTC);
}

} // namespace

DockStackListing DockStackLister::list(const QString &folderPath, bool sortsByDateAdded)
{
    const QString folder = QDir::cleanPath(
        QDir::isAbsolutePath(folderPath) ? folderPath : QDir::currentPath() + u'/' + folderPath);
    std::optional<QString> reason = unlistableFolderReason(folder);
    // Read with its exact bytes: QDir would leave out, or mistake for another, every entry whose
    // name is not UTF-8.
    LocalFiles::FolderNames names;
    if (!reason) {
        names = LocalFiles::folderNames(folder);
        if (names.error != 0)
            reason = QStringLiteral("The folder couldn’t be read.");
    }
    if (reason) {
        DockStackListing failed;
        failed.error = std::move(reason);
        return failed;
    }

    // Broken links, sockets and pipes are kept: the file manager shows them too. An entry gone
    // since the folder was read is left out.
    QList<ListedEntry> entries;
    for (const QString &path : LocalFiles::visiblePaths(folder, names.names)) {
        if (const std::optional<struct stat> status = LocalFiles::linkStatus(path)) {
            const QString shown = LocalPath::readable(LocalPath::lastComponent(path));
            entries.append({path, shown, status->st_mode, {}});
        }
    }

    if (sortsByDateAdded) {
        // The dates are read once each, not once per comparison.
        for (ListedEntry &entry : entries)
            entry.added = dateAdded(entry.path);
        std::stable_sort(entries.begin(), entries.end(),
                         [](const ListedEntry &a, const ListedEntry &b) {
                             if (!b.added.isValid())
                                 return a.added.isValid();
                             return a.added.isValid() && a.added > b.added;
                         });
    } else {
        const QCollator collator = fileNameCollator();
        std::stable_sort(entries.begin(), entries.end(),
                         [&collator](const ListedEntry &a, const ListedEntry &b) {
                             return collator.compare(a.shown, b.shown) < 0;
                         });
    }

    // Content types are looked up only for the entries that show: a folder of thousands of files
    // is sorted by what a directory read gives and typed for its first few.
    DockStackListing listing;
    for (const ListedEntry &entry : std::as_const(entries)) {
        if (listing.items.size() == maxItems)
            break;
        listing.items.append(stackItem(entry.path, entry.shown, entry.mode));
    }
    // A picture shows as itself, as on the desktop, from the same thumbnails; other files keep
    // the icon of their kind.
    for (const DockStackItem &item : std::as_const(listing.items)) {
        if (item.isFolder || item.isApplication || !item.contentType
            || !item.contentType->startsWith(QLatin1String("image/")))
            continue;
        if (std::optional<QImage> thumbnail = ImageFilePreviews::quickPreviewThumbnail(item.url))
            listing.thumbnails.insert(item.url, *thumbnail);
    }
    return listing;
}

std::optional<DockStackItem> DockStackLister::entry(const QString &path)
{
    const std::optional<struct stat> status = LocalFiles::linkStatus(path);
    if (!status)
        return std::nullopt;
    return stackItem(path, LocalPath::readable(LocalPath::lastComponent(path)), status->st_mode);
}

QDateTime DockStackLister::dateAdded(const QString &path)
{
    const std::optional<QByteArray> native = LocalPath::toNative(path);
    if (!native)
        return {};
    // A link takes the dates of what it points to; a dangling link keeps its own.
    struct statx times;
    if (::statx(AT_FDCWD, native->constData(), 0, STATX_BTIME | STATX_MTIME, &times) != 0
        && ::statx(AT_FDCWD, native->constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME,
                   &times)
               != 0)
        return {};
    if (times.stx_mask & STATX_BTIME)
        return fromStatxTime(times.stx_btime);
    if (times.stx_mask & STATX_MTIME)
        return fromStatxTime(times.stx_mtime);
    return {};
}

} // namespace brivel
