// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/DesktopItem.h"
#include "foundation/PaintedImage.h"
#include "foundation/SlicedWork.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QUrl>

#include <memory>
#include <optional>

namespace brivel {

class AppIconResolver;
class Workspace;

/// The system picture of each desktop item (the workspace's file icon), cached per URL together
/// with the content modification date it was fetched for, and fetched again when that date
/// changes. Items the workspace gives the same picture (files of one type) share one image
/// handle. `prune` keeps the cache to the items on the Desktop; `warm` looks pictures up ahead of
/// their first drawing, in short idle turns. Also hands the icon views the program's app-icon
/// resolver. Main thread; the workspace and the resolver must outlive it.
class DesktopIconProvider
{
public:
    DesktopIconProvider(Workspace &workspace, AppIconResolver &appIcons);
    ~DesktopIconProvider();

    /// The item's picture: the cached one while the item's content modification date equals the
    /// one it was fetched for (both absent counts as equal), else a fresh one that replaces it.
    PaintedImage icon(const DesktopItem &item);
    /// The cached picture for `url`, else the workspace's icon for the file, not cached.
    PaintedImage iconForURL(const QUrl &url);
    /// Drops the cache entries of files whose URL is not in `present`.
    void prune(const QSet<QUrl> &present);
    /// Whether no picture is cached: then there is nothing to prune.
    bool isEmpty() const { return m_cache.isEmpty(); }
    /// Looks up the pictures of the first `limit` of `items` (about a screenful) from an idle turn
    /// of the event loop on, a few milliseconds a turn, so that the turn that first draws them,
    /// often the one a world is shown in, finds the icon theme read and its pictures decoded. A
    /// later call replaces the list still being warmed.
    void warm(QList<DesktopItem> items, qsizetype limit = kWarmedItems);

    /// Items `warm` looks up by default: more than a 1920 × 1080 screen shows at the smallest size.
    static constexpr qsizetype kWarmedItems = 400;

    /// The resolver that gives apps their world's look.
    AppIconResolver *appIcons() const { return &m_appIcons; }

private:
    struct CachedIcon
    {
        std::optional<QDateTime> modificationDate;
        qint64 pictureKey = 0; // the workspace picture's cache key
        PaintedImage image;
    };

    PaintedImage shared(const QImage &picture);

    Workspace &m_workspace;
    QHash<QUrl, CachedIcon> m_cache;
    QHash<qint64, PaintedImage> m_shared; // by the workspace picture's cache key
    AppIconResolver &m_appIcons;
    QList<DesktopItem> m_warming; // still to be looked up, in order
    SlicedWork m_warmWork{4};
};

} // namespace brivel
