// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/TaskHandle.h"
#include "recipe/ThemeWallpaper.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

namespace brivel {

class ThemeArtwork;
class WallpaperRendering;

/// The pictures the wallpaper layer shows, one per wallpaper (or painting) and display size:
/// drawn wallpapers rendered by a `WallpaperRendering`, and painted wallpapers aspect-filled and
/// cropped to the display. Pictures are made off the main thread, one job per key at a time; at
/// most `capacity` drawn and `capacity` painted pictures are kept, the oldest stored leaving first
/// (reading an entry never moves it). Main thread only; nothing is written to disk.
///
/// Sizes are display sizes in points. A picture has round(W·f) × round(H·f) pixels with
/// f = min(2, √(8,000,000 ÷ (W·H))) when W·H > 0, else f = 1: at most 2 pixels per point and
/// about 8 million pixels (1440 × 900 → 2880 × 1800; any 16:9 display wider than about 1886
/// points → 3771 × 2121). Keys round the size to whole points (halves away from zero). A size
/// that is not finite, is negative or does not fit an int after rounding is outside what the
/// cache accepts: nothing is cached for it, `cached…` answer nothing and `prepare…` answer an
/// entry without image (drawn) or the unscaled painting (painted) without storing it.
class WallpaperImageCache final : public QObject
{
    Q_OBJECT
public:
    /// How many pictures each of the two collections keeps.
    static constexpr int capacity = 8;

    /// One prepared picture.
    struct Entry
    {
        /// None when there was nothing to draw (or its bitmap could not be made).
        std::optional<QImage> image;
        /// Pixels of `image` per point of the display.
        double scale = 1;
    };

    /// A drawn wallpaper at a display size rounded to whole points.
    struct Key
    {
        ThemeWallpaper wallpaper;
        int width = 0;
        int height = 0;

        friend bool operator==(const Key &, const Key &) = default;
    };

    /// A painting at a display size rounded to whole points, cropped around `focus` (the value
    /// `artFocus()` held for `artID` when the key was made; none centres).
    struct ArtKey
    {
        QString artID;
        int width = 0;
        int height = 0;
        std::optional<QRectF> focus;

        /// Focus rectangles compare exactly, after normalising (−0 equals 0).
        friend bool operator==(const ArtKey &a, const ArtKey &b);
    };

    /// `renderer` draws the drawn wallpapers, from worker threads, so it must be stateless.
    explicit WallpaperImageCache(std::shared_ptr<const WallpaperRendering> renderer,
                                 QObject *parent = nullptr);
    ~WallpaperImageCache() override;

    /// The size factor f for a display of `size` points (see the class comment).
    static double sizeFactor(const QSizeF &size);
    /// The picture's pixel size for a display of `size` points; none when a side does not fit
    /// an int (or the size is not finite).
    static std::optional<QSize> pixelSize(const QSizeF &size);

    /// The stored picture of `wallpaper` at `size`, without falling back to anything else.
    /// Changes with `entriesChanged`.
    std::optional<Entry> cachedImage(const ThemeWallpaper &wallpaper, const QSizeF &size) const;
    /// The stored picture of painting `artID` at `size` for the focus `artFocus()` holds now;
    /// failing that, the most recently stored one of that painting and size made for another
    /// focus (so a focus change keeps the old crop on screen until the new one is stored);
    /// else none, also when the painting exists at another size. Changes with
    /// `artEntriesChanged` and `artFocusChanged`.
    std::optional<Entry> cachedArt(const QString &artID, const QSizeF &size) const;

    /// The picture of `wallpaper` at `size`: the stored one, the one a job under way for the same
    /// key is making, or a new render that is then stored (evicting the oldest beyond
    /// `capacity`). Only the request that started a job stores it, so concurrent requests
    /// render and store once.
    QCoro::Task<Entry> prepareImage(ThemeWallpaper wallpaper, QSizeF size);
    /// Likewise for the painted wallpaper of `artwork` (not null): aspect-filled to the pixel
    /// size, centred horizontally, its crop anchored vertically to keep the focus in view; a
    /// painting with fewer pixels than that is cropped at its own pixels, never enlarged (the
    /// entry's scale says so). A
    /// scaling that gives nothing (a side below 1 pixel) yields the unscaled painting, with scale
    /// its pixel width ÷ W, or 1 when W is not above 0.
    QCoro::Task<Entry> prepareArt(std::shared_ptr<const ThemeArtwork> artwork, QSizeF size);

    /// The focus rectangle of each painting, by art identifier, in unit coordinates of the
    /// painting (0…1, origin top-left). Kept by the living worlds.
    const QHash<QString, QRectF> &artFocus() const { return m_artFocus; }
    /// Notifies only when the map changes (other keys, or a rectangle that differs).
    void setArtFocus(const QHash<QString, QRectF> &focus);

Q_SIGNALS:
    /// A drawn picture was stored or evicted.
    void entriesChanged();
    /// A painted picture was stored or evicted.
    void artEntriesChanged();
    void artFocusChanged();

private:
    std::optional<Key> keyFor(const ThemeWallpaper &wallpaper, const QSizeF &size) const;
    std::optional<ArtKey> artKeyFor(const QString &artID, const QSizeF &size) const;
    void store(const Key &key, const Entry &entry);
    void storeArt(const ArtKey &key, const Entry &entry);
    /// The stored entry at `key`, the job already making it, or a new job from `work` whose
    /// entry is handed to `storeEntry` when it ends (only by this, the job's starter).
    template<typename K>
    QCoro::Task<Entry> cachedOrMade(QHash<K, Entry> &entries, QHash<K, TaskHandle<Entry>> &inFlight,
                                    K key, typename TaskHandle<Entry>::Work work,
                                    void (WallpaperImageCache::*storeEntry)(const K &, const Entry &));

    std::shared_ptr<const WallpaperRendering> m_renderer;
    QHash<Key, Entry> m_entries;
    QList<Key> m_order; // store order of m_entries, oldest first
    QHash<Key, TaskHandle<Entry>> m_inFlight;
    QHash<ArtKey, Entry> m_artEntries;
    QList<ArtKey> m_artOrder;
    QHash<ArtKey, TaskHandle<Entry>> m_artInFlight;
    QHash<QString, QRectF> m_artFocus;
};

size_t qHash(const WallpaperImageCache::Key &key, size_t seed = 0);
/// artID, width, height, then 0 without a focus or 1 and the normalised rectangle's x, y, width
/// and height (−0 hashed as 0).
size_t qHash(const WallpaperImageCache::ArtKey &key, size_t seed = 0);

} // namespace brivel
