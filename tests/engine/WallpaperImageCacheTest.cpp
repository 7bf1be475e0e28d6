// SPDX-License-Identifier: MIT
#include "wallpaper/WallpaperImageCache.h"

#include "wallpaper/WallpaperRendering.h"
#include "recipe/ThemeArtwork.h"
#include "support/Await.h"
#include "support/WallpaperTestSupport.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>

namespace brivel {
namespace {

using Entry = WallpaperImageCache::Entry;

// Counts renders (from worker threads) and draws a plain picture of the asked size.
class CountingWallpaperRenderer final : public WallpaperRendering
{
public:
    std::optional<QImage> render(const ThemeWallpaper &, int width, int height,
                                 double scale) const override
    {
        ++calls;
        lastScale = scale;
        if (width < 1 || height < 1)
            return std::nullopt;
        QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::darkCyan);
        return image;
    }

    mutable std::atomic<int> calls = 0;
    mutable std::atomic<double> lastScale = 0;
};

ThemeWallpaper cacheTestWallpaper(double angle = 0)
{
    ThemeWallpaper wallpaper;
    wallpaper.kind = WallpaperKind::LinearGradient;
    wallpaper.colors = {ThemeColor::initHex(QStringLiteral("#112233")).value(),
                        ThemeColor::initHex(QStringLiteral("#445566")).value()};
    wallpaper.angle = angle;
    return wallpaper;
}

// A tall painting, red above and blue below, so the vertical anchor of a crop shows in its colour.
std::shared_ptr<const ThemeArtwork> cacheTestPainting(const QString &id, QSize size = {400, 1600})
{
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, size.width(), size.height() / 2, Qt::red);
    return std::make_shared<const ThemeArtwork>(id, image, QMap<IconCategory, QImage>{},
                                                ArtAnalysis{});
}

class WallpaperImageCacheTest : public ::testing::Test
{
protected:
    std::shared_ptr<CountingWallpaperRenderer> m_renderer =
        std::make_shared<CountingWallpaperRenderer>();
    double m_screenRatio = 1;
    WallpaperImageCache m_cache{m_renderer, nullptr, [this] { return m_screenRatio; }};
};

TEST_F(WallpaperImageCacheTest, DrawnPicturesTakeTheScreensPixels)
{
    const struct
    {
        double screenRatio;
        QSizeF points;
        QSize pixels; // empty: no image
        double scale;
    } cases[] = {
        {1, {1440, 900}, {1440, 900}, 1},
        {2, {1440, 900}, {2880, 1800}, 2},
        {1.5, {1000, 600}, {1500, 900}, 1.5},
        {3, {800, 600}, {1600, 1200}, 2}, // at most 2 pixels per point
        {1, {0, 900}, {}, 1},
        {2, {1440, 0}, {}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.points.width() << " x " << c.points.height() << " at " << c.screenRatio);
        m_screenRatio = c.screenRatio;
        const Entry entry = test::await(m_cache.prepareImage(cacheTestWallpaper(), c.points));
        EXPECT_NEAR(entry.scale, c.scale, 1e-12);
        EXPECT_NEAR(m_renderer->lastScale, c.scale, 1e-12);
        ASSERT_EQ(entry.image.has_value(), !c.pixels.isEmpty());
        if (entry.image) {
            EXPECT_EQ(entry.image->size(), c.pixels);
            // Opaque: in the screen's own format, which a view copies as it is.
            EXPECT_EQ(entry.image->format(), QImage::Format_RGB32);
            EXPECT_EQ(entry.image->pixelColor(0, 0), QColor(Qt::darkCyan));
        }
        // What was prepared is what a synchronous read finds, without an image too.
        const std::optional<Entry> cached = m_cache.cachedImage(cacheTestWallpaper(), c.points);
        ASSERT_TRUE(cached);
        EXPECT_EQ(cached->image.has_value(), entry.image.has_value());
        EXPECT_EQ(cached->scale, entry.scale);
    }
    // Beyond a 7680 × 4320 screen's pixels a picture takes fewer pixels per point.
    EXPECT_DOUBLE_EQ(WallpaperImageCache::sizeFactor({7680, 4320}, 1), 1);
    EXPECT_DOUBLE_EQ(WallpaperImageCache::sizeFactor({3840, 2160}, 2), 2);
    EXPECT_DOUBLE_EQ(WallpaperImageCache::sizeFactor({15360, 8640}, 1), 0.5);
}

TEST_F(WallpaperImageCacheTest, AChangeOfTheScreensRatioMakesThePicturesAgain)
{
    const auto painting = cacheTestPainting(QStringLiteral("art"), {1600, 1200});
    const QSizeF size(400, 300);
    test::await(m_cache.prepareImage(cacheTestWallpaper(), size));
    test::await(m_cache.prepareArt(painting, size));
    m_screenRatio = 2;
    EXPECT_FALSE(m_cache.cachedImage(cacheTestWallpaper(), size));
    EXPECT_FALSE(m_cache.cachedArt(QStringLiteral("art"), size));
    EXPECT_EQ(test::await(m_cache.prepareImage(cacheTestWallpaper(), size)).image->size(),
              QSize(800, 600));
    EXPECT_EQ(test::await(m_cache.prepareArt(painting, size)).image->size(), QSize(800, 600));
    EXPECT_EQ(m_renderer->calls, 2);
}

TEST_F(WallpaperImageCacheTest, SizesRoundToWholePointsInTheKey)
{
    test::await(m_cache.prepareImage(cacheTestWallpaper(), QSizeF(1439.6, 900.4)));
    EXPECT_TRUE(m_cache.cachedImage(cacheTestWallpaper(), QSizeF(1440, 900)));
    EXPECT_FALSE(m_cache.cachedImage(cacheTestWallpaper(), QSizeF(1440.5, 900)));
    EXPECT_FALSE(m_cache.cachedImage(cacheTestWallpaper(1), QSizeF(1440, 900)));
}

TEST_F(WallpaperImageCacheTest, PaintingIsFilledToTheDisplayOrKeptUnscaledWhenItCannotBe)
{
    // A painting with more pixels than the screen shows is scaled down to them.
    m_screenRatio = 2;
    const auto large = cacheTestPainting(QStringLiteral("large"), {3200, 2000});
    const Entry reduced = test::await(m_cache.prepareArt(large, QSizeF(1440, 900)));
    EXPECT_DOUBLE_EQ(reduced.scale, 2);
    ASSERT_TRUE(reduced.image);
    EXPECT_EQ(reduced.image->size(), QSize(2880, 1800));

    // One with fewer is not enlarged: its own pixels under the crop the screen shows, which
    // the view stretches.
    m_screenRatio = 1;
    const auto painting = cacheTestPainting(QStringLiteral("art"), {2304, 1440});
    const Entry filled = test::await(m_cache.prepareArt(painting, QSizeF(2560, 1440)));
    EXPECT_DOUBLE_EQ(filled.scale, 2304.0 / 2560);
    ASSERT_TRUE(filled.image);
    EXPECT_EQ(filled.image->size(), QSize(2304, 1296));
    EXPECT_EQ(filled.image->format(), QImage::Format_RGB32);
    // The painting is red above and blue below, and the crop keeps both.
    EXPECT_EQ(filled.image->pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(filled.image->pixelColor(10, filled.image->height() - 10), QColor(Qt::blue));

    // A painting with see-through parts keeps them.
    QImage clear(400, 300, QImage::Format_RGBA8888_Premultiplied);
    clear.fill(Qt::transparent);
    QPainter(&clear).fillRect(0, 0, 400, 150, Qt::red);
    const Entry translucent = test::await(m_cache.prepareArt(
        std::make_shared<const ThemeArtwork>(QStringLiteral("clear"), clear,
                                             QMap<IconCategory, QImage>{}, ArtAnalysis{}),
        QSizeF(400, 300)));
    ASSERT_TRUE(translucent.image);
    EXPECT_EQ(translucent.image->format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(translucent.image->pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(translucent.image->pixelColor(10, 290).alpha(), 0);

    // A display without area cannot be filled: the painting itself, at its own pixels per point.
    const struct
    {
        QSizeF points;
        double scale;
    } empties[] = {{{1280, 0}, 2304.0 / 1280}, {{0, 900}, 1}, {{0, 0}, 1}};
    for (const auto &c : empties) {
        SCOPED_TRACE(testing::Message() << c.points.width() << " x " << c.points.height());
        const Entry entry = test::await(m_cache.prepareArt(painting, c.points));
        ASSERT_TRUE(entry.image);
        EXPECT_EQ(entry.image->size(), QSize(2304, 1440));
        EXPECT_DOUBLE_EQ(entry.scale, c.scale);
        EXPECT_TRUE(m_cache.cachedArt(QStringLiteral("art"), c.points));
    }
}

TEST_F(WallpaperImageCacheTest, ConcurrentRequestsShareOneJobAndStoreOnce)
{
    QSignalSpy drawnStores(&m_cache, &WallpaperImageCache::entriesChanged);
    // The job waits for a worker, as on a busy machine, so the second request finds it running.
    test::WorkersHeld workers;
    auto first = m_cache.prepareImage(cacheTestWallpaper(), QSizeF(1440, 900));
    auto second = m_cache.prepareImage(cacheTestWallpaper(), QSizeF(1440, 900));
    // Until the job's result is back on the main thread nothing is readable.
    EXPECT_FALSE(m_cache.cachedImage(cacheTestWallpaper(), QSizeF(1440, 900)));
    workers.release();
    const Entry a = test::await(std::move(first));
    const Entry b = test::await(std::move(second));
    EXPECT_EQ(m_renderer->calls, 1);
    EXPECT_EQ(drawnStores.count(), 1);
    ASSERT_TRUE(a.image && b.image);
    EXPECT_EQ(a.image->cacheKey(), b.image->cacheKey()); // the very same picture

    QSignalSpy artStores(&m_cache, &WallpaperImageCache::artEntriesChanged);
    const auto painting = cacheTestPainting(QStringLiteral("art"));
    auto third = m_cache.prepareArt(painting, QSizeF(1440, 900));
    auto fourth = m_cache.prepareArt(painting, QSizeF(1440, 900));
    const Entry c = test::await(std::move(third));
    const Entry d = test::await(std::move(fourth));
    EXPECT_EQ(artStores.count(), 1);
    ASSERT_TRUE(c.image && d.image);
    EXPECT_EQ(c.image->cacheKey(), d.image->cacheKey());

    // A later request is a hit: no new job, nothing stored again.
    test::await(m_cache.prepareImage(cacheTestWallpaper(), QSizeF(1440, 900)));
    EXPECT_EQ(m_renderer->calls, 1);
    EXPECT_EQ(drawnStores.count(), 1);
}

TEST_F(WallpaperImageCacheTest, TheNinthStoredPictureEvictsTheFirstStoredEvenIfJustRead)
{
    const QSizeF size(800, 600);
    for (int i = 0; i < WallpaperImageCache::capacity; ++i)
        test::await(m_cache.prepareImage(cacheTestWallpaper(i), size));
    ASSERT_TRUE(m_cache.cachedImage(cacheTestWallpaper(0), size));
    test::await(m_cache.prepareImage(cacheTestWallpaper(0), size)); // a hit moves nothing either

    test::await(m_cache.prepareImage(cacheTestWallpaper(100), size));
    EXPECT_FALSE(m_cache.cachedImage(cacheTestWallpaper(0), size));
    for (int i = 1; i < WallpaperImageCache::capacity; ++i)
        EXPECT_TRUE(m_cache.cachedImage(cacheTestWallpaper(i), size)) << i;
    EXPECT_TRUE(m_cache.cachedImage(cacheTestWallpaper(100), size));

    // Rendered anew, the evicted one is the newest: the next to go is the second stored.
    test::await(m_cache.prepareImage(cacheTestWallpaper(0), size));
    EXPECT_EQ(m_renderer->calls, WallpaperImageCache::capacity + 2);
    EXPECT_FALSE(m_cache.cachedImage(cacheTestWallpaper(1), size));
    EXPECT_TRUE(m_cache.cachedImage(cacheTestWallpaper(0), size));

    // The painted collection is trimmed on its own.
    for (int i = 0; i <= WallpaperImageCache::capacity; ++i)
        test::await(m_cache.prepareArt(
            cacheTestPainting(QStringLiteral("art-%1").arg(i), {40, 160}), size));
    EXPECT_FALSE(m_cache.cachedArt(QStringLiteral("art-0"), size));
    EXPECT_TRUE(m_cache.cachedArt(QStringLiteral("art-1"), size));
    EXPECT_TRUE(m_cache.cachedImage(cacheTestWallpaper(0), size));
}

TEST_F(WallpaperImageCacheTest, OverItsByteLimitTheOldestPictureNobodyShowsLeaves)
{
    // Four 2560 × 1440 pictures fit the limit, a fifth does not, well below the count bound.
    const QSizeF size(2560, 1440);
    ASSERT_GT(5 * 2560 * 1440 * 4, WallpaperImageCache::byteLimit);
    ASSERT_LE(4 * 2560 * 1440 * 4, WallpaperImageCache::byteLimit);
    for (int i = 0; i < 4; ++i)
        test::await(m_cache.prepareImage(cacheTestWallpaper(i), size));
    const std::optional<Entry> shown = m_cache.cachedImage(cacheTestWallpaper(0),
                                                           size); // as a view holds it
    test::await(m_cache.prepareImage(cacheTestWallpaper(4), size));
    // The oldest is shown, so the next oldest goes in its place: letting go of a picture on
    // screen would free nothing.
    EXPECT_TRUE(m_cache.cachedImage(cacheTestWallpaper(0), size));
    EXPECT_FALSE(m_cache.cachedImage(cacheTestWallpaper(1), size));
    for (int i : {2, 3, 4})
        EXPECT_TRUE(m_cache.cachedImage(cacheTestWallpaper(i), size)) << i;
}

TEST_F(WallpaperImageCacheTest, OnceSettledOnlyThePicturesShownAreKept)
{
    const QSizeF size(800, 600);
    const auto painting = cacheTestPainting(QStringLiteral("art"));
    const auto other = cacheTestPainting(QStringLiteral("other"));
    test::await(m_cache.prepareArt(painting, size));
    test::await(m_cache.prepareArt(other, size));
    test::await(m_cache.prepareImage(cacheTestWallpaper(0), size));
    test::await(m_cache.prepareImage(cacheTestWallpaper(1), size));
    const std::optional<Entry> shown = m_cache.cachedArt(QStringLiteral("art"), size);
    QSignalSpy artChanges(&m_cache, &WallpaperImageCache::artEntriesChanged);

    // The watchers of finished jobs, which share their pictures, go with the event loop, long
    // before the screen settles.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        m_cache.letGoOfUnshown();
        return !m_cache.cachedArt(QStringLiteral("other"), size)
               && !m_cache.cachedImage(cacheTestWallpaper(0), size)
               && !m_cache.cachedImage(cacheTestWallpaper(1), size);
    }));
    EXPECT_TRUE(m_cache.cachedArt(QStringLiteral("art"), size));
    EXPECT_EQ(artChanges.count(), 1);

    // Asked again, a picture let go is made again.
    EXPECT_TRUE(test::await(m_cache.prepareImage(cacheTestWallpaper(0), size)).image);
    EXPECT_TRUE(m_cache.cachedImage(cacheTestWallpaper(0), size));
}

TEST_F(WallpaperImageCacheTest, CachedArtAnswersOnlyForAPreparedSize)
{
    const auto painting = cacheTestPainting(QStringLiteral("art"));
    EXPECT_FALSE(m_cache.cachedArt(QStringLiteral("art"), QSizeF(1440, 900)));
    test::await(m_cache.prepareArt(painting, QSizeF(1440, 900)));
    EXPECT_TRUE(m_cache.cachedArt(QStringLiteral("art"), QSizeF(1440, 900)));
    EXPECT_FALSE(m_cache.cachedArt(QStringLiteral("art"), QSizeF(1920, 1080)));
    EXPECT_FALSE(m_cache.cachedArt(QStringLiteral("other"), QSizeF(1440, 900)));
}

TEST_F(WallpaperImageCacheTest, AFocusChangeKeepsTheOldCropUntilTheNewOneIsStored)
{
    const QString id = QStringLiteral("art");
    const auto painting = cacheTestPainting(id);
    const QSizeF size(1600, 900);
    const auto colourOf = [&](const std::optional<Entry> &entry) {
        return entry && entry->image ? entry->image->pixelColor(10, 10) : QColor();
    };

    m_cache.setArtFocus({{id, QRectF(0.2, 0.0, 0.5, 0.1)}}); // near the top: red
    test::await(m_cache.prepareArt(painting, size));
    EXPECT_EQ(colourOf(m_cache.cachedArt(id, size)), QColor(Qt::red));

    m_cache.setArtFocus({{id, QRectF(0.2, 0.9, 0.5, 0.1)}}); // near the bottom: blue
    EXPECT_EQ(colourOf(m_cache.cachedArt(id, size)), QColor(Qt::red));
    test::WorkersHeld workers; // the new crop is still being made
    auto preparing = m_cache.prepareArt(painting, size);
    EXPECT_EQ(colourOf(m_cache.cachedArt(id, size)), QColor(Qt::red));
    workers.release();
    test::await(std::move(preparing));
    EXPECT_EQ(colourOf(m_cache.cachedArt(id, size)), QColor(Qt::blue));

    // Back to the first focus: its crop is still stored and is the exact match again.
    m_cache.setArtFocus({{id, QRectF(0.2, 0.0, 0.5, 0.1)}});
    EXPECT_EQ(colourOf(m_cache.cachedArt(id, size)), QColor(Qt::red));
    // Without a focus nothing matches exactly: the newest crop of that size stands in.
    m_cache.setArtFocus({});
    EXPECT_EQ(colourOf(m_cache.cachedArt(id, size)), QColor(Qt::blue));
}

TEST_F(WallpaperImageCacheTest, ArtFocusNotifiesOnlyWhenTheMapChanges)
{
    QSignalSpy changes(&m_cache, &WallpaperImageCache::artFocusChanged);
    const QHash<QString, QRectF> one{{QStringLiteral("a"), QRectF(0, 0, 1, 0.5)}};
    m_cache.setArtFocus(one);
    EXPECT_EQ(changes.count(), 1);
    m_cache.setArtFocus(one);
    m_cache.setArtFocus({{QStringLiteral("a"), QRectF(-0.0, 0, 1, 0.5)}});
    EXPECT_EQ(changes.count(), 1);
    m_cache.setArtFocus({{QStringLiteral("a"), QRectF(0, 0, 1, 0.5 + 1e-15)}});
    EXPECT_EQ(changes.count(), 2);
    m_cache.setArtFocus({{QStringLiteral("b"), QRectF(0, 0, 1, 0.5 + 1e-15)}});
    EXPECT_EQ(changes.count(), 3);
    m_cache.setArtFocus({});
    EXPECT_EQ(changes.count(), 4);
}

TEST(WallpaperImageCacheArtKey, EqualFocusRectanglesHashAlike)
{
    using ArtKey = WallpaperImageCache::ArtKey;
    const ArtKey plain{QStringLiteral("a"), 10, 20, QRectF(0, 0, 0.5, 0.5)};
    const ArtKey negativeZero{QStringLiteral("a"), 10, 20, QRectF(-0.0, -0.0, 0.5, 0.5)};
    const ArtKey flipped{QStringLiteral("a"), 10, 20, QRectF(0.5, 0.5, -0.5, -0.5)};
    for (const ArtKey &same : {negativeZero, flipped}) {
        EXPECT_EQ(same, plain);
        EXPECT_EQ(qHash(same, 7), qHash(plain, 7));
    }
    EXPECT_NE((ArtKey{QStringLiteral("a"), 10, 20, std::nullopt}), plain);
    EXPECT_NE((ArtKey{QStringLiteral("a"), 10, 20, QRectF(0, 0, 0.5, 0.5 + 1e-15)}), plain);
}

TEST_F(WallpaperImageCacheTest, SizesOutsideTheContractAreAnsweredButNeverCached)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QSizeF sizes[] = {{nan, 900},   {1440, inf}, {-1440, 900},
                            {1440, -0.6}, {3e9, 900},  {-inf, -inf}};
    const auto painting = cacheTestPainting(QStringLiteral("art"), {40, 160});
    QSignalSpy drawnStores(&m_cache, &WallpaperImageCache::entriesChanged);
    QSignalSpy artStores(&m_cache, &WallpaperImageCache::artEntriesChanged);
    for (const QSizeF &size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        const Entry drawn = test::await(m_cache.prepareImage(cacheTestWallpaper(), size));
        EXPECT_FALSE(drawn.image);
        EXPECT_EQ(drawn.scale, 1);
        EXPECT_FALSE(m_cache.cachedImage(cacheTestWallpaper(), size));

        const Entry painted = test::await(m_cache.prepareArt(painting, size));
        ASSERT_TRUE(painted.image);
        EXPECT_EQ(painted.image->size(), QSize(40, 160));
        EXPECT_TRUE(std::isfinite(painted.scale));
        EXPECT_FALSE(m_cache.cachedArt(QStringLiteral("art"), size));
    }
    EXPECT_EQ(m_renderer->calls, 0);
    EXPECT_EQ(drawnStores.count(), 0);
    EXPECT_EQ(artStores.count(), 0);
}

} // namespace
} // namespace brivel
