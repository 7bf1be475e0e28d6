// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopDirectoryScanner.h"

#include "desktop/items/DesktopResourceReading.h"
#include "foundation/FileNameOrder.h"
#include "platform/files/LocalFiles.h"
#include "platform/files/LocalPath.h"

#include <QUrl>

#include <algorithm>

namespace brivel {

namespace {

// The items of `paths` that can be read, in the order given.
QList<DesktopItem> readItems(const QStringList &paths, const DesktopResourceReading &reader)
{
    QList<DesktopItem> items;
    items.reserve(paths.size());
    for (const QString &path : paths) {
        const std::optional<DesktopResourceValues> values = reader.resourceValues(path);
        if (!values)
            continue; // gone since the listing, or unreadable: the rest still shows
        if (std::optional<DesktopItem> item = DesktopItem::fromResourceValues(
                LocalPath::toUrl(path), *values))
            items.append(std::move(*item));
    }
    return items;
}

// Sorted by name, then by URL where names sort alike.
QList<DesktopItem> sortedItems(QList<DesktopItem> items, const QCollator &collator)
{
    // Sort keys make each comparison a byte compare: a Desktop of thousands of files sorts
    // without a locale-aware compare per pair.
    QList<std::pair<QCollatorSortKey, qsizetype>> keyed;
    keyed.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        keyed.append({collator.sortKey(items[i].name), i});
    std::sort(keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) {
        const int order = a.first.compare(b.first);
        return order != 0 ? order < 0 : items[a.second].url < items[b.second].url;
    });
    QList<DesktopItem> sorted;
    sorted.reserve(items.size());
    for (const auto &entry : std::as_const(keyed))
        sorted.append(std::move(items[entry.second]));
    return sorted;
}

} // namespace

DesktopScan DesktopDirectoryScanner::scan(const QString &folderPath,
                                          const DesktopResourceReading &reader)
{
    FolderListing listing = reader.list(folderPath);
    if (listing.error)
        return DesktopScan{{}, std::move(listing.error)};
    // Hidden names are left out before any lookup: they cost no stat and no type sniffing.
    QList<DesktopItem> items = readItems(LocalFiles::visiblePaths(folderPath, listing.names),
                                         reader);
    return DesktopScan{sortedItems(std::move(items), fileNameCollator()), std::nullopt};
}

QList<DesktopItem> DesktopDirectoryScanner::update(const QString &folderPath,
                                                   QList<DesktopItem> items,
                                                   const QSet<QString> &changedNames,
                                                   const DesktopResourceReading &reader)
{
    if (changedNames.isEmpty())
        return items;
    const QStringList paths = LocalFiles::visiblePaths(folderPath, changedNames.values());
    QSet<QUrl> changed;
    changed.reserve(paths.size());
    for (const QString &path : paths)
        changed.insert(LocalPath::toUrl(path));
    items.removeIf([&](const DesktopItem &item) { return changed.contains(item.url); });

    const QCollator collator = fileNameCollator();
    const QList<DesktopItem> added = sortedItems(readItems(paths, reader), collator);
    if (added.isEmpty())
        return items;
    const auto before = [&](const DesktopItem &a, const DesktopItem &b) {
        const int order = collator.compare(a.name, b.name);
        return order != 0 ? order < 0 : a.url < b.url;
    };
    // A few compares for each item read again, not a sort of the whole folder.
    QList<DesktopItem> merged;
    merged.reserve(items.size() + added.size());
    auto kept = items.begin();
    for (const DesktopItem &item : added) {
        const auto place = std::upper_bound(kept, items.end(), item, before);
        std::move(kept, place, std::back_inserter(merged));
        merged.append(item);
        kept = place;
    }
    std::move(kept, items.end(), std::back_inserter(merged));
    return merged;
}

} // namespace brivel
