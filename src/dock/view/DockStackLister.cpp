// SPDX-License-Identifier: MIT
#include "dock/view/DockStackLister.h"

#include "desktop/items/ImageFilePreviews.h"
#include "foundation/FileNameOrder.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>

namespace brivel {

namespace {

std::optional<QString> unlistableFolderReason(const QFileInfo &folder)
{
    if (!folder.exists())
        return QStringLiteral("The folder doesn’t exist.");
    if (!folder.isDir())
        return QStringLiteral("The item isn’t a folder.");
    if (!folder.isReadable() || !folder.isExecutable())
        return QStringLiteral("You don’t have permission to view the folder.");
    return std::nullopt;
}

} // namespace

DockStackListing DockStackLister::list(const QString &folderPath, bool sortsByDateAdded)
{
    const QFileInfo folder(folderPath);
    if (std::optional<QString> reason = unlistableFolderReason(folder)) {
        DockStackListing failed;
        failed.error = std::move(reason);
        return failed;
    }

    // System keeps broken links, sockets and pipes: the file manager shows them too. Without
    // Hidden, names starting with "." are left out.
    QFileInfoList entries = QDir(folderPath).entryInfoList(
        QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    entries.removeIf([](const QFileInfo &info) {
        return info.fileName().startsWith(u'.') || (!info.exists() && !info.isSymLink());
    });

    if (sortsByDateAdded) {
        // The dates are read once each, not once per comparison.
        QList<std::pair<QDateTime, QFileInfo>> dated;
        dated.reserve(entries.size());
        for (const QFileInfo &info : std::as_const(entries))
            dated.append({dateAdded(info), info});
        std::stable_sort(dated.begin(), dated.end(), [](const auto &a, const auto &b) {
            if (!b.first.isValid())
                return a.first.isValid();
            return a.first.isValid() && a.first > b.first;
        });
        for (qsizetype i = 0; i < dated.size(); ++i)
            entries[i] = dated[i].second;
    } else {
        const QCollator collator = fileNameCollator();
        std::stable_sort(entries.begin(), entries.end(),
                         [&collator](const QFileInfo &a, const QFileInfo &b) {
            return collator.compare(a.fileName(), b.fileName()) < 0;
        });
    }

    // Content types are looked up only for the entries that show: a folder of thousands of files
    // is sorted by what a directory read gives and typed for its first few.
    DockStackListing listing;
    for (const QFileInfo &info : std::as_const(entries)) {
        if (listing.items.size() == maxItems)
            break;
        if (std::optional<DockStackItem> item = entry(info))
            listing.items.append(*item);
    }
    // A picture shows as itself, as on the desktop, from the same thumbnails; other files keep
    // the icon of their kind.
    for (const DockStackItem &item : std::as_const(listing.items)) {
        if (item.isFolder || item.isApplication || !item.contentType
            || !item.contentType->startsWith(QLatin1String("image/")))
            continue;
        if (std::optional<QImage> thumbnail = ImageFilePreviews::quickLookThumbnail(item.url))
            listing.thumbnails.insert(item.url, *thumbnail);
    }
    return listing;
}

std::optional<DockStackItem> DockStackLister::entry(const QFileInfo &info)
{
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    DockStackItem item;
    item.url = QUrl::fromLocalFile(info.absoluteFilePath());
    item.name = info.fileName();
    // A link is listed as what it is, not as what it points to.
    item.isFolder = info.isDir() && !info.isSymLink();
    // What the entry is on disk decides first: a link is a link whatever it points to, and a
    // folder's type needs no MIME database.
    if (info.isSymLink()) {
        item.contentType = QStringLiteral("inode/symlink");
    } else if (item.isFolder) {
        item.contentType = QStringLiteral("inode/directory");
    } else {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
        if (type.isValid() && !type.isDefault())
            item.contentType = type.name();
    }
    // Apps are their desktop entries here.
    item.isApplication = !item.isFolder && !info.isSymLink()
        && info.suffix().compare(u"desktop", Qt::CaseInsensitive) == 0;
    return item;
}

QDateTime DockStackLister::dateAdded(const QFileInfo &info)
{
    const QDateTime born = info.birthTime();
    return born.isValid() ? born : info.lastModified();
}

} // namespace brivel
