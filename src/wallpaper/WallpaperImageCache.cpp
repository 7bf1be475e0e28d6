// SPDX-License-Identifier: MIT
#include "wallpaper/WallpaperImageCache.h"

#include "art/pipeline/ArtImageScaler.h"
#include "wallpaper/WallpaperRendering.h"
#include "foundation/PictureMemory.h"
#include "wallpaper/LivingFraming.h"
#include "recipe/ThemeArtwork.h"

#include <QCoroFuture>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace brivel {

namespace {

constexpr double kMaxPixelsPerPoint = 2;

// The highest device pixel ratio among the application's screens; 1 without screens.
double screensPixelRatio()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 1;
    double ratio = 0;
    for (const QScreen *screen : QGuiApplication::screens())
        ratio = std::max(ratio, screen->devicePixelRatio());
    return ratio > 0 ? ratio : 1;
}

// Casting a double that is not finite or beyond int to int is undefined, so every conversion of a
// caller's size goes through here.
std::optional<int> wallpaperRoundedInt(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::round(value);
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(rounded);
}

// The display size as whole points for a key; none outside the cache's contract.
std::optional<QSize> keyPoints(const QSizeF &size)
{
    if (!(size.width() >= 0) || !(size.height() >= 0))
        return std::nullopt;
    const std::optional<int> width = wallpaperRoundedInt(size.width());
    const std::optional<int> height = wallpaperRoundedInt(size.height());
    if (!width || !height)
        return std::nullopt;
    return QSize(*width, *height);
}

bool sameFocus(const std::optional<QRectF> &a, const std::optional<QRectF> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    // Exact comparison: QRectF's own operator== is fuzzy, which would not agree with the hash.
    const QRectF x = a->normalized();
    const QRectF y = b->normalized();
    return x.x() == y.x() && x.y() == y.y() && x.width() == y.width() && x.height() == y.height();
}

// Someone besides the cache holds the picture (a view showing it): letting the cache's reference
// go would free nothing.
bool heldElsewhere(const WallpaperImageCache::Entry &entry)
{
    return entry.image && !entry.image->isDetached();
}

qsizetype bytesOf(const WallpaperImageCache::Entry &entry)
{
    return entry.image ? entry.image->sizeInBytes() : 0;
}

// `image` in the format a screen's backing store takes, so that a view draws it with plain
// copies of rows: opaque pictures (nearly all of them) without alpha, the rest premultiplied.
QImage inScreenFormat(QImage image)
{
    if (image.isNull())
        return image;
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        if (std::any_of(row, row + image.width(), [](QRgb pixel) { return qAlpha(pixel) != 255; }))
            return image;
    }
    // Opaque premultiplied pixels are already what the format without alpha holds.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

// The jobs below run on the thread pool and touch only the copies they were given.

WallpaperImageCache::Entry renderDrawnWallpaper(const WallpaperRendering &renderer,
                                                const ThemeWallpaper &wallpaper, const QSizeF &size,
                                                double ratio)
{
    const double factor = WallpaperImageCache::sizeFactor(size, ratio);
    const std::optional<QSize> pixels = WallpaperImageCache::pixelSize(size, ratio);
    if (!pixels)
        return {std::nullopt, factor};
    std::optional<QImage> image = renderer.render(wallpaper, pixels->width(), pixels->height(),
                                                  factor);
    if (image && image->isNull())
        image.reset();
    if (image)
        image = inScreenFormat(std::move(*image));
    return {std::move(image), factor};
}

WallpaperImageCache::Entry unscaledPainting(const QImage &source, const QSizeF &size)
{
    const double scale = std::isfinite(size.width()) && size.width() > 0
                             ? source.width() / size.width()
                             : 1.0;
    if (source.isNull())
        return {std::nullopt, scale};
    return {source, scale};
}

// The pixels a painting is kept at for a screen of `screen` pixels: those, when the painting has
// as many to fill them with; else only its own pixels under the same crop, which the view
// stretches as it draws. An enlarged copy would add memory and no detail: a 2304 × 1440 painting
// filled to a 3840 × 2160 screen weighs 33 MB, its own crop 12 MB.
QSize keptPaintingPixels(const QSize &painting, const QSize &screen)
{
    const double fill = std::max(double(screen.width()) / painting.width(),
                                 double(screen.height()) / painting.height());
    if (!(fill > 1))
        return screen;
    return {std::max(1, int(std::lround(screen.width() / fill))),
            std::max(1, int(std::lround(screen.height() / fill)))};
}

WallpaperImageCache::Entry scalePainting(const QImage &source, const QSizeF &size, double ratio,
                                         const std::optional<QRectF> &focus)
{
    const std::optional<QSize> pixels = WallpaperImageCache::pixelSize(size, ratio);
    if (!pixels || pixels->isEmpty() || source.isNull())
        return unscaledPainting(source, size);
    const QSize kept = keptPaintingPixels(source.size(), *pixels);
    const LivingFraming framing{QSizeF(source.size()), focus};
    const double anchor = framing.verticalAnchor(QSizeF(kept));
    QImage scaled = ArtImageScaler::scale(source, kept.width(), kept.height(), anchor);
    if (scaled.isNull())
        return unscaledPainting(source, size);
    const double scale = kept == *pixels ? WallpaperImageCache::sizeFactor(size, ratio)
                                         : kept.width() / size.width();
    return {inScreenFormat(std::move(scaled)), scale};
}

// Each worker job is started on a line of its own and then awaited: GCC 12 destroys a temporary
// lambda twice when it sits inside a co_await expression.

QCoro::Task<WallpaperImageCache::Entry>
drawnWallpaperJob(std::shared_ptr<const WallpaperRendering> renderer, ThemeWallpaper wallpaper,
                  QSizeF size, double ratio)
{
    const QFuture<WallpaperImageCache::Entry> rendering = QtConcurrent::run(
        [renderer, wallpaper, size, ratio] {
            return renderDrawnWallpaper(*renderer, wallpaper, size, ratio);
        });
    co_return co_await rendering;
}

QCoro::Task<WallpaperImageCache::Entry> paintingJob(std::shared_ptr<const ThemeArtwork> artwork,
                                                    QSizeF size, double ratio,
                                                    std::optional<QRectF> focus)
{
    const QFuture<WallpaperImageCache::Entry> scaling = QtConcurrent::run(
        [artwork, size, ratio, focus] {
            return scalePainting(artwork->wallpaper(), size, ratio, focus);
        });
    co_return co_await scaling;
}

} // namespace

bool operator==(const WallpaperImageCache::ArtKey &a, const WallpaperImageCache::ArtKey &b)
{
    return a.artID == b.artID && a.width == b.width && a.height == b.height
           && sameFocus(a.focus, b.focus) && a.ratio == b.ratio;
}

size_t qHash(const WallpaperImageCache::Key &key, size_t seed)
{
    return qHashMulti(seed, key.wallpaper, key.width, key.height, key.ratio + 0.0);
}

size_t qHash(const WallpaperImageCache::ArtKey &key, size_t seed)
{
    seed = qHashMulti(seed, key.artID, key.width, key.height);
    // Adding +0 turns −0 into +0, which compares equal and so must hash equal.
    if (!key.focus)
        return qHashMulti(seed, 0, key.ratio + 0.0);
    const QRectF rect = key.focus->normalized();
    return qHashMulti(seed, 1, rect.x() + 0.0, rect.y() + 0.0, rect.width() + 0.0,
                      rect.height() + 0.0, key.ratio + 0.0);
}

WallpaperImageCache::WallpaperImageCache(std::shared_ptr<const WallpaperRendering> renderer,
                                         QObject *parent, PixelRatio pixelRatio)
    : QObject(parent)
    , m_renderer(std::move(renderer))
    , m_pixelRatio(pixelRatio ? std::move(pixelRatio) : PixelRatio(screensPixelRatio))
    , m_settle(new QTimer(this))
{
    Q_ASSERT(m_renderer);
    m_settle->setSingleShot(true);
    m_settle->setInterval(settleDelay);
    connect(m_settle, &QTimer::timeout, this, &WallpaperImageCache::letGoOfUnshown);
}

WallpaperImageCache::~WallpaperImageCache() = default;

double WallpaperImageCache::sizeFactor(const QSizeF &size, double ratio)
{
    const double area = size.width() * size.height();
    if (!(area > 0) || !std::isfinite(area))
        return 1;
    return std::min({kMaxPixelsPerPoint, ratio, std::sqrt(maxPicturePixels / area)});
}

double WallpaperImageCache::pixelRatio() const
{
    const double ratio = m_pixelRatio();
    return std::isfinite(ratio) && ratio > 0 ? std::min(kMaxPixelsPerPoint, ratio) : 1;
}

std::optional<QSize> WallpaperImageCache::pixelSize(const QSizeF &size, double ratio)
{
    const double factor = sizeFactor(size, ratio);
    const std::optional<int> width = wallpaperRoundedInt(size.width() * factor);
    const std::optional<int> height = wallpaperRoundedInt(size.height() * factor);
    if (!width || !height)
        return std::nullopt;
    return QSize(*width, *height);
}

std::optional<WallpaperImageCache::Key> WallpaperImageCache::keyFor(const ThemeWallpaper &wallpaper,
                                                                    const QSizeF &size) const
{
    const std::optional<QSize> points = keyPoints(size);
    if (!points)
        return std::nullopt;
    return Key{wallpaper, points->width(), points->height(), pixelRatio()};
}

std::optional<WallpaperImageCache::ArtKey> WallpaperImageCache::artKeyFor(const QString &artID,
                                                                          const QSizeF &size) const
{
    const std::optional<QSize> points = keyPoints(size);
    if (!points)
        return std::nullopt;
    std::optional<QRectF> focus;
    if (const auto it = m_artFocus.constFind(artID); it != m_artFocus.cend())
        focus = *it;
    return ArtKey{artID, points->width(), points->height(), focus, pixelRatio()};
}

std::optional<WallpaperImageCache::Entry>
WallpaperImageCache::cachedImage(const ThemeWallpaper &wallpaper, const QSizeF &size) const
{
    const std::optional<Key> key = keyFor(wallpaper, size);
    if (!key)
        return std::nullopt;
    if (const auto it = m_entries.constFind(*key); it != m_entries.cend())
        return *it;
    return std::nullopt;
}

std::optional<WallpaperImageCache::Entry> WallpaperImageCache::cachedArt(const QString &artID,
                                                                         const QSizeF &size) const
{
    const std::optional<ArtKey> key = artKeyFor(artID, size);
    if (!key)
        return std::nullopt;
    if (const auto it = m_artEntries.constFind(*key); it != m_artEntries.cend())
        return *it;
    // Another focus's crop of the same painting and size: the newest stored, so that while a
    // living world's focus moves the screen keeps the latest crop rather than an arbitrary one.
    for (auto it = m_artOrder.crbegin(); it != m_artOrder.crend(); ++it) {
        if (it->artID == key->artID && it->width == key->width && it->height == key->height
            && it->ratio == key->ratio)
            return m_artEntries.value(*it);
    }
    return std::nullopt;
}

QCoro::Task<WallpaperImageCache::Entry> WallpaperImageCache::prepareImage(ThemeWallpaper wallpaper,
                                                                          QSizeF size)
{
    const std::optional<Key> key = keyFor(wallpaper, size);
    if (!key)
        co_return Entry{std::nullopt, 1};
    const std::shared_ptr<const WallpaperRendering> renderer = m_renderer;
    const double ratio = key->ratio;
    // Made on a line of its own, then awaited: GCC 12 mishandles temporaries inside co_await.
    QCoro::Task<Entry> made = cachedOrMade(
        m_entries, m_inFlight, *key,
        [renderer, wallpaper, size, ratio](CancelToken) {
            return drawnWallpaperJob(renderer, wallpaper, size, ratio);
        },
        &WallpaperImageCache::store);
    co_return co_await std::move(made);
}

QCoro::Task<WallpaperImageCache::Entry>
WallpaperImageCache::prepareArt(std::shared_ptr<const ThemeArtwork> artwork, QSizeF size)
{
    Q_ASSERT(artwork);
    const std::optional<ArtKey> key = artKeyFor(artwork->id(), size);
    if (!key)
        co_return unscaledPainting(artwork->wallpaper(), size);
    const std::optional<QRectF> focus = key->focus;
    const double ratio = key->ratio;
    QCoro::Task<Entry> made = cachedOrMade(
        m_artEntries, m_artInFlight, *key,
        [artwork, size, ratio, focus](CancelToken) {
            return paintingJob(artwork, size, ratio, focus);
        },
        &WallpaperImageCache::storeArt);
    co_return co_await std::move(made);
}

template<typename K>
QCoro::Task<WallpaperImageCache::Entry>
WallpaperImageCache::cachedOrMade(QHash<K, Entry> &entries, QHash<K, TaskHandle<Entry>> &inFlight,
                                  K key, typename TaskHandle<Entry>::Work work,
                                  void (WallpaperImageCache::*storeEntry)(const K &, const Entry &))
{
    if (const auto it = entries.constFind(key); it != entries.cend())
        co_return *it;
    if (const auto it = inFlight.constFind(key); it != inFlight.cend()) {
        const TaskHandle<Entry> running = *it;
        co_return co_await running.result();
    }

    const TaskHandle<Entry> job = TaskHandle<Entry>::start(work);
    inFlight.insert(key, job);
    // The maps belong to this cache: once it is gone they are not touched again.
    const QPointer<WallpaperImageCache> self(this);
    std::optional<Entry> entry;
    try {
        entry = co_await job.result();
    } catch (...) {
        // A job that failed must not leave its key blocked for every later request.
        if (self)
            inFlight.remove(key);
        throw;
    }
    if (self) {
        inFlight.remove(key);
        (this->*storeEntry)(key, *entry);
    }
    co_return *entry;
}

void WallpaperImageCache::setArtFocus(const QHash<QString, QRectF> &focus)
{
    bool same = focus.size() == m_artFocus.size();
    for (auto it = focus.cbegin(); same && it != focus.cend(); ++it) {
        const auto old = m_artFocus.constFind(it.key());
        same = old != m_artFocus.cend() && sameFocus(*old, it.value());
    }
    m_artFocus = focus;
    if (!same)
        Q_EMIT artFocusChanged();
}

void WallpaperImageCache::store(const Key &key, const Entry &entry)
{
    storeBounded(m_entries, m_order, key, entry, &WallpaperImageCache::entriesChanged);
}

void WallpaperImageCache::storeArt(const ArtKey &key, const Entry &entry)
{
    storeBounded(m_artEntries, m_artOrder, key, entry, &WallpaperImageCache::artEntriesChanged);
}

template<typename K>
void WallpaperImageCache::storeBounded(QHash<K, Entry> &entries, QList<K> &order, const K &key,
                                       const Entry &entry, void (WallpaperImageCache::*changed)())
{
    entries.insert(key, entry);
    Q_EMIT(this->*changed)();
    order.removeAll(key);
    order.append(key);
    qsizetype bytes = 0;
    for (const Entry &stored : std::as_const(entries))
        bytes += bytesOf(stored);
    // Oldest first, never the one just stored.
    for (qsizetype i = 0; i + 1 < order.size() && (order.size() > capacity || bytes > byteLimit);) {
        const Entry &oldest = entries[order[i]];
        if (heldElsewhere(oldest)) {
            ++i;
            continue;
        }
        bytes -= bytesOf(oldest);
        entries.remove(order.takeAt(i));
        Q_EMIT(this->*changed)();
    }
    m_settle->start();
}

template<typename K>
bool WallpaperImageCache::letGoOfUnshownIn(QHash<K, Entry> &entries, QList<K> &order)
{
    const qsizetype before = order.size();
    order.removeIf([&entries](const K &key) {
        if (heldElsewhere(entries[key]))
            return false;
        entries.remove(key);
        return true;
    });
    return order.size() != before;
}

void WallpaperImageCache::letGoOfUnshown()
{
    const bool drawn = letGoOfUnshownIn(m_entries, m_order);
    const bool painted = letGoOfUnshownIn(m_artEntries, m_artOrder);
    if (drawn)
        Q_EMIT entriesChanged();
    if (painted)
        Q_EMIT artEntriesChanged();
    // Screen-sized pictures, freed after the trim that followed the show: handed back as well.
    if (drawn || painted)
        returnFreedPictureMemory();
}

} // namespace brivel
