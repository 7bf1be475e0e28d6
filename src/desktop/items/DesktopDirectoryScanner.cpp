// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopDirectoryScanner.h"

#include "desktop/items/DesktopResourceReading.h"
#include "foundation/FileNameOrder.h"
#include "platform/files/LocalFiles.h"
#include "platform/files/LocalPath.h"

#include <QUrl>

#include <algorithm>

namespace brivel {

DesktopScan DesktopDirectoryScanner::scan(const QString &folderPath,
                                          const DesktopResourceReading &reader)
{
    FolderListing listing = reader.list(folderPath);
    if (listing.error)
        return DesktopScan{{}, std::move(listing.error)};

    QList<DesktopItem> items;
    items.reserve(listing.names.size());
    // Hidden names are left out before any lookup: they cost no stat and no type sniffing.
    for (const QString &path : LocalFiles::visiblePaths(folderPath, listing.names)) {
        const std::optional<DesktopResourceValues> values = reader.resourceValues(path);
        if (!values)
            continue; // gone since the listing, or unreadable: the rest still shows
        if (std::optional<DesktopItem> item = DesktopItem::fromResourceValues(
                LocalPath::toUrl(path), *values))
            items.append(std::move(*item));
    }

    // Sort keys make each comparison a byte compare: a Desktop of thousands of files sorts
    // without a locale-aware compare per pair.
    const QCollator collator = fileNameCollator();
    QList<std::pair<QCollatorSortKey, qsizetype>> keyed;
    keyed.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        keyed.append({collator.sortKey(items[i].name), i});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    DesktopScan scan;
    scan.items.reserve(items.size());
    for (const auto &entry : std::as_const(keyed))
        scan.items.append(std::move(items[entry.second]));
    return scan;
}

} // namespace brivel
