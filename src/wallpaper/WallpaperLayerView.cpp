// SPDX-License-Identifier: MIT
#include "wallpaper/WallpaperLayerView.h"

#include "wallpaper/WallpaperImageView.h"
#include "recipe/ThemeArtwork.h"

#include <cmath>

namespace brivel {

WallpaperLayerView::WallpaperLayerView(WallpaperImageCache &cache, Sleeper &sleeper,
                                       ThemeWallpaper wallpaper,
                                       std::shared_ptr<const ThemeArtwork> artwork,
                                       QSizeF displaySize, int versionToken, QWidget *parent)
    : QWidget(parent)
    , m_cache(cache)
    , m_wallpaper(std::move(wallpaper))
    , m_artwork(std::move(artwork))
    , m_displaySize(displaySize)
    , m_versionToken(versionToken)
    , m_drawnView(new WallpaperImageView(std::nullopt, displaySize, this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The first picture decides what the switch starts with, so that a painting already in the
    // cache shows at once rather than being revealed over nothing.
    const std::optional<WallpaperPicture> first = m_artwork ? cachedPicture() : std::nullopt;
    m_switch = new VersionSwitching<std::optional<WallpaperPicture>>(
        first, m_versionToken,
        [this](const std::optional<WallpaperPicture> &picture) -> QWidget * {
            return new WallpaperImageView(picture ? std::optional(picture->entry) : std::nullopt,
                                          m_displaySize);
        },
        sleeper, this);

    connect(&m_cache, &WallpaperImageCache::entriesChanged, this, [this] { refresh(); });
    connect(&m_cache, &WallpaperImageCache::artEntriesChanged, this, [this] { refresh(); });
    connect(&m_cache, &WallpaperImageCache::artFocusChanged, this, [this] { refresh(); });
    refresh();
}

void WallpaperLayerView::setInputs(ThemeWallpaper wallpaper,
                                   std::shared_ptr<const ThemeArtwork> artwork, QSizeF displaySize,
                                   int versionToken)
{
    const bool resized = displaySize != m_displaySize;
    m_wallpaper = std::move(wallpaper);
    m_artwork = std::move(artwork);
    m_displaySize = displaySize;
    m_versionToken = versionToken;
    if (resized)
        m_switch->rebuildContent();
    refresh();
}

void WallpaperLayerView::setReducesMotion(bool reduces)
{
    m_switch->setReducesMotion(reduces);
}

void WallpaperLayerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_drawnView->setGeometry(rect());
    m_switch->setGeometry(rect());
}

void WallpaperLayerView::refresh()
{
    if (m_artwork)
        showPainted();
    else
        showDrawn();
}

std::optional<WallpaperPicture> WallpaperLayerView::cachedPicture() const
{
    const std::optional<WallpaperImageCache::Entry> entry = m_cache.cachedArt(m_artwork->id(),
                                                                              m_displaySize);
    if (!entry || !entry->image)
        return std::nullopt; // an entry without image is no picture: the held one stays
    return WallpaperPicture{*entry};
}

void WallpaperLayerView::showDrawn()
{
    m_paintedJob.reset();
    m_switch->hide();
    m_drawnView->setDisplaySize(m_displaySize);
    // Nothing is held for drawn wallpapers: until the new one is stored the layer is clear.
    m_drawnView->setEntry(m_cache.cachedImage(m_wallpaper, m_displaySize));
    m_drawnView->show();

    const DrawnJob job{m_wallpaper, std::trunc(m_displaySize.width()),
                       std::trunc(m_displaySize.height()), m_cache.pixelRatio()};
    if (m_drawnJob == job)
        return;
    m_drawnJob = job;
    prepareDrawn(&m_cache, m_wallpaper, m_displaySize);
}

void WallpaperLayerView::showPainted()
{
    m_drawnJob.reset();
    m_drawnView->hide();
    m_drawnView->setEntry(std::nullopt); // no stale drawn picture kept alive behind the painting

    const std::optional<WallpaperPicture> picture = cachedPicture();
    if (picture)
        m_held = picture;
    // The held picture stands in while the current painting is being prepared (or gave nothing).
    m_switch->set(m_held, m_versionToken);
    m_switch->show();

    const PaintedJob job{m_artwork->id(), std::round(m_displaySize.width()),
                         std::round(m_displaySize.height()),
                         m_cache.artFocus().contains(m_artwork->id())
                             ? std::optional(m_cache.artFocus().value(m_artwork->id()))
                             : std::nullopt,
                         m_cache.pixelRatio()};
    if (m_paintedJob == job)
        return;
    m_paintedJob = job;
    preparePainted(&m_cache, m_artwork, m_displaySize);
}

QCoro::Task<> WallpaperLayerView::prepareDrawn(WallpaperImageCache *cache, ThemeWallpaper wallpaper,
                                               QSizeF size)
{
    // The picture arrives through the cache's change signal; this only makes sure it is made.
    if (cache->cachedImage(wallpaper, size))
        co_return;
    co_await cache->prepareImage(std::move(wallpaper), size);
}

QCoro::Task<> WallpaperLayerView::preparePainted(WallpaperImageCache *cache,
                                                 std::shared_ptr<const ThemeArtwork> artwork,
                                                 QSizeF size)
{
    co_await cache->prepareArt(std::move(artwork), size);
}

} // namespace brivel
