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

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace brivel {

class ThemeArtwork;
class WallpaperRendering;

/// The pictures the wallpaper layer shows, one per wallpaper (or painting) and display size:
/// drawn wallpapers rendered by a `WallpaperRendering`, and painted wallpapers aspect-filled and
/// cropped to the display. Pictures are made off the main thread, one job per key at a time.
/// Main thread only; nothing is written to disk.
///
/// A drawn picture has the pixels the screen shows it with, so that a view draws it as it is and
/// keeps no copy of its own: sizes are display sizes in points, and a picture has round(W·f) ×
/// round(H·f) pixels with f = min(2, r, √(`maxPicturePixels` ÷ (W·H))) when W·H > 0, else
/// f = 1, where r is the screens' device pixel ratio (the highest when they differ). A painted
/// one has those pixels when the painting has as many to fill them with; else it is the
/// painting's own pixels under the same crop (a 2304 × 1440 painting on a 3840 × 2160 screen
/// keeps 2304 × 1296), which the view stretches. Pictures are in the screen's format
/// (`Format_RGB32` when every pixel is opaque, else `Format_ARGB32_Premultiplied`). Keys round the size to whole points (halves away from zero)
/// and carry the ratio the picture was made for, so that a change of the screens' ratio makes
/// the pictures again. A size that is not finite, is negative or does not fit an int after
/// rounding is outside what the cache accepts: nothing is cached for it, `cached…` answer
/// nothing and `prepare…` answer an entry without image (drawn) or the unscaled painting
/// (painted) without storing it.
///
/// Memory: each collection keeps at most `capacity` pictures and `byteLimit` bytes of them, the
/// oldest stored leaving first (reading an entry never moves it); a picture someone else still
/// holds (a view showing it) is never let go, since that would free nothing. `settleDelay` after
/// the last store, every picture nobody else holds is let go (`letGoOfUnshown()`): a world's
/// pictures are stored just before it is shown, and once it is on screen, what it replaced
/// would only be made again from a painting that must be read again anyway.
class WallpaperImageCache final : public QObject
{
    Q_OBJECT
public:
    /// How many pictures each of the two collections keeps at most.
    static constexpr int capacity = 8;
    /// How many bytes of pictures each collection keeps at most: two pictures of a 3840 × 2160
    /// screen, the one shown and the next being revealed.
    static constexpr qsizetype byteLimit = 2 * 3840 * 2160 * 4;
    /// The most pixels a picture has (a 7680 × 4320 screen's), whatever the display asks.
    static constexpr double maxPicturePixels = 7680.0 * 4320.0;
    /// How long after the last store the pictures nobody shows are let go.
    static constexpr std::chrono::milliseconds settleDelay{10000};
    /// The screens' device pixel ratio, asked whenever a key is made.
    using PixelRatio = std::function<double()>;

    /// One prepared picture.
    struct Entry
    {
        /// None when there was nothing to draw (or its bitmap could not be made).
        std::optional<QImage> image;
        /// Pixels of `image` per point of the display.
        double scale = 1;
    };

    /// A drawn wallpaper at a display size rounded to whole points, for screens of `ratio`.
    struct Key
    {
        ThemeWallpaper wallpaper;
        int width = 0;
        int height = 0;
        double ratio = 1;

        friend bool operator==(const Key &, const Key &) = default;
    };

    /// A painting at a display size rounded to whole points, cropped around `focus` (the value
    /// `artFocus()` held for `artID` when the key was made; none centres), for screens of
    /// `ratio`.
    struct ArtKey
    {
        QString artID;
        int width = 0;
        int height = 0;
        std::optional<QRectF> focus;
        double ratio = 1;

        /// Focus rectangles and ratios compare exactly, after normalising (−0 equals 0).
        friend bool operator==(const ArtKey &a, const ArtKey &b);
    };

    /// `renderer` draws the drawn wallpapers, from worker threads, so it must be stateless.
    /// `pixelRatio` tells the screens' device pixel ratio; without it, the highest ratio among
    /// the application's screens (1 without screens).
    explicit WallpaperImageCache(std::shared_ptr<const WallpaperRendering> renderer,
                                 QObject *parent = nullptr, PixelRatio pixelRatio = {});
    ~WallpaperImageCache() override;

    /// The size factor f for a display of `size` points on screens of `ratio` (see the class
    /// comment).
    static double sizeFactor(const QSizeF &size, double ratio);
    /// The picture's pixel size for a display of `size` points on screens of `ratio`; none
    /// when a side does not fit an int (or the size is not finite).
    static std::optional<QSize> pixelSize(const QSizeF &size, double ratio);
    /// The screens' device pixel ratio the pictures are made for now, at most 2.
    double pixelRatio() const;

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
    /// key is making, or a new render that is then stored (letting go of the oldest beyond the
    /// bounds). Only the request that started a job stores it, so concurrent requests render
    /// and store once.
    QCoro::Task<Entry> prepareImage(ThemeWallpaper wallpaper, QSizeF size);
    /// Likewise for the painted wallpaper of `artwork` (not null): aspect-filled to the pixel
    /// size (never enlarged: see the class comment), centred horizontally, its crop anchored
    /// vertically to keep the focus in view. A scaling that gives nothing (a side below 1 pixel)
    /// yields the unscaled painting, with scale its pixel width ÷ W, or 1 when W is not above 0.
    QCoro::Task<Entry> prepareArt(std::shared_ptr<const ThemeArtwork> artwork, QSizeF size);

    /// The focus rectangle of each painting, by art identifier, in unit coordinates of the
    /// painting (0…1, origin top-left). Kept by the living worlds.
    const QHash<QString, QRectF> &artFocus() const { return m_artFocus; }
    /// Notifies only when the map changes (other keys, or a rectangle that differs).
    void setArtFocus(const QHash<QString, QRectF> &focus);

    /// Lets go of every stored picture nobody else holds (and every entry without image).
    void letGoOfUnshown();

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
    /// Stores `entry` at `key` as the newest, then lets go of the oldest pictures nobody else
    /// holds while the collection is over `capacity` or `byteLimit`; `changed` for each change.
    template<typename K>
    void storeBounded(QHash<K, Entry> &entries, QList<K> &order, const K &key, const Entry &entry,
                      void (WallpaperImageCache::*changed)());
    /// Lets go of every entry of the collection nobody else holds; true when one went.
    template<typename K>
    static bool letGoOfUnshownIn(QHash<K, Entry> &entries, QList<K> &order);
    /// The stored entry at `key`, the job already making it, or a new job from `work` whose
    /// entry is handed to `storeEntry` when it ends (only by this, the job's starter).
    template<typename K>
    QCoro::Task<Entry> cachedOrMade(QHash<K, Entry> &entries, QHash<K, TaskHandle<Entry>> &inFlight,
                                    K key, typename TaskHandle<Entry>::Work work,
                                    void (WallpaperImageCache::*storeEntry)(const K &,
                                                                            const Entry &));

    std::shared_ptr<const WallpaperRendering> m_renderer;
    PixelRatio m_pixelRatio;
    QTimer *m_settle;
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
/// and height (−0 hashed as 0), then the ratio.
size_t qHash(const WallpaperImageCache::ArtKey &key, size_t seed = 0);

} // namespace brivel
