// SPDX-License-Identifier: MIT
#include "art/pipeline/ArtCache.h"
#include "art/pipeline/ArtImageScaler.h"
#include "foundation/AppNotifications.h"
#include "foundation/Error.h"
#include "recipe/ThemeArtwork.h"
#include "support/TestFiles.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "TestPictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::readFile;
using test::writeFile;

using test::canvas;
using test::LogCapture;
using test::paintRect;
using test::pixelAt;
using test::Rgba;

const QString artId = QStringLiteral("0123456789abcdef").repeated(4);

ArtCache::Manifest sampleManifest()
{
    ArtCache::Manifest manifest;
    manifest.id = artId;
    manifest.createdAt = QDateTime(QDate(2026, 5, 1), QTime(18, 30), Qt::UTC);
    // Colours travel as hex text, so these are whole multiples of 1/255.
    manifest.analysis.swatches = {{ThemeColor(0.2, 0.4, 0.6), 0.7}, {ThemeColor(1, 1, 1), 0.3}};
    manifest.analysis.labelBackdrop = ThemeColor(0, 0.2, 0.2);
    manifest.analysis.clockBackdrop = ThemeColor(0.4, 0.4, 0.4);
    manifest.analysis.pillBackdrop = ThemeColor(1, 0.8, 0.6);
    manifest.stats.wallpaperSeconds = 35.2;
    manifest.stats.iconSheetAttempts = 2;
    manifest.stats.slicingIssues = 1;
    manifest.slicingIssues = {{QStringLiteral("pdf"), IconSheetSlicer::CellIssue::CutOff}};
    manifest.wallpaperPrompt = QStringLiteral("A harbour at dusk");
    manifest.iconSheetPrompt = QStringLiteral("Twenty icons");
    return manifest;
}

class ArtCacheTest : public test::TestHomeTest
{
protected:
    ArtCacheTest()
        : m_cache(ArtCache::defaultRoot(), &m_notifications)
    {
        // Busy enough that most of the file is picture data, not headers.
        QImage wallpaper(160, 100, QImage::Format_RGB32);
        for (int y = 0; y < wallpaper.height(); ++y) {
            for (int x = 0; x < wallpaper.width(); ++x)
                wallpaper.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, (x * y) % 256));
        }
        m_wallpaperJpeg = test::encoded(wallpaper, "jpeg");
        m_icons = {{IconCategory::Folder, canvas(32, 32, Qt::red)},
                   {IconCategory::TrashFull, canvas(16, 16, Qt::blue)}};
    }

    QString folder(const QString &id = artId) const
    {
        return m_cache.root() + QLatin1Char('/') + id;
    }

    void saveSample(const std::optional<QByteArray> &sheet = QByteArray("sheet bytes"))
    {
        m_cache.save(artId, m_wallpaperJpeg, sheet, m_icons, sampleManifest());
    }

    AppNotifications m_notifications;
    ArtCache m_cache;
    QByteArray m_wallpaperJpeg;
    QMap<IconCategory, QImage> m_icons;
};

TEST_F(ArtCacheTest, DefaultRootIsArtInTheSupportFolder)
{
    EXPECT_EQ(ArtCache::defaultRoot(), m_home.dataHome() + QStringLiteral("/Brivel/art"));
}

TEST_F(ArtCacheTest, SavesTheFolderAndLoadsItBack)
{
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    LogCapture log;
    saveSample();

    EXPECT_EQ(saved.count(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Cached art ") + artId, QStringLiteral("ArtPipeline")));
    EXPECT_EQ(readFile(folder() + QStringLiteral("/wallpaper.jpg")), m_wallpaperJpeg);
    EXPECT_EQ(readFile(folder() + QStringLiteral("/icon-sheet.png")), QByteArray("sheet bytes"));
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/icons/folder.png")));
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/icons/trashFull.png")));

    const QByteArray manifestText = readFile(folder() + QStringLiteral("/manifest.json"));
    EXPECT_TRUE(manifestText.contains("\"createdAt\": \"2026-05-01T18:30:00Z\""))
        << manifestText.constData();
    EXPECT_TRUE(manifestText.contains("\"pdf\": \"cutOff\""));
    // Pretty-printed with sorted keys.
    qsizetype previous = -1;
    for (const char *key : {"\"analysis\"", "\"createdAt\"", "\"iconSheetPrompt\"", "\"id\"",
                            "\"slicingIssues\"", "\"stats\"", "\"wallpaperPrompt\""}) {
        const qsizetype at = manifestText.indexOf(QByteArray("\n    ") + key);
        EXPECT_GT(at, previous) << key;
        previous = at;
    }
    EXPECT_EQ(ArtCache::Manifest::fromJson(QJsonDocument::fromJson(manifestText).object()),
              sampleManifest());

    const std::shared_ptr<const ThemeArtwork> artwork = m_cache.load(artId);
    ASSERT_TRUE(artwork);
    EXPECT_EQ(artwork->id(), artId);
    EXPECT_EQ(artwork->wallpaper().size(), QSize(160, 100));
    EXPECT_EQ(artwork->analysis(), sampleManifest().analysis);
    EXPECT_EQ(artwork->icons().keys(),
              (QList<IconCategory>{IconCategory::Folder, IconCategory::TrashFull}));
    EXPECT_EQ(pixelAt(artwork->icons().value(IconCategory::Folder), 5, 5), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(artwork->icons().value(IconCategory::TrashFull).size(), QSize(16, 16));
}

TEST_F(ArtCacheTest, ALoadedPaintingLetGoIsReadAgainFromItsFileUntilTheFileIsGone)
{
    saveSample();
    const std::shared_ptr<const ThemeArtwork> artwork = m_cache.load(artId);
    ASSERT_TRUE(artwork);
    const QImage held = artwork->wallpaper();
    EXPECT_TRUE(artwork->holdsWallpaper());

    artwork->letGoOfWallpaper();
    EXPECT_FALSE(artwork->holdsWallpaper());
    EXPECT_EQ(artwork->wallpaper(), held);
    EXPECT_FALSE(artwork->holdsWallpaper()); // read again, not held again

    ASSERT_TRUE(QFile::remove(folder() + QStringLiteral("/wallpaper.jpg")));
    EXPECT_TRUE(artwork->wallpaper().isNull());

    // A painting with nowhere to be read again from is held whatever is asked.
    const ThemeArtwork unkept(artId, held, {}, sampleManifest().analysis);
    unkept.letGoOfWallpaper();
    EXPECT_TRUE(unkept.holdsWallpaper());
    EXPECT_EQ(unkept.wallpaper(), held);
}

TEST_F(ArtCacheTest, LoadUsesTheRequestedIdNotTheManifests)
{
    ArtCache::Manifest manifest = sampleManifest();
    manifest.id = QStringLiteral("something else");
    m_cache.save(artId, m_wallpaperJpeg, std::nullopt, {}, manifest);
    const auto artwork = m_cache.load(artId);
    ASSERT_TRUE(artwork);
    EXPECT_EQ(artwork->id(), artId);
    EXPECT_TRUE(artwork->icons().isEmpty());
}

TEST_F(ArtCacheTest, SavingWithoutSheetBytesWritesNoSheet)
{
    saveSample(std::nullopt);
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/icon-sheet.png")));
    EXPECT_TRUE(m_cache.load(artId));
}

TEST_F(ArtCacheTest, SavingAgainReplacesFilesAndKeepsIconsItDoesNotWrite)
{
    saveSample();
    const QByteArray newer = test::encoded(
        canvas(8, 8, Qt::white).convertToFormat(QImage::Format_RGB32), "jpeg");
    m_cache.save(artId, newer, std::nullopt, {{IconCategory::Pdf, canvas(8, 8, Qt::green)}},
                 sampleManifest());
    EXPECT_EQ(readFile(folder() + QStringLiteral("/wallpaper.jpg")), newer);
    const auto artwork = m_cache.load(artId);
    ASSERT_TRUE(artwork);
    EXPECT_EQ(artwork->icons().size(), 3);
}

TEST_F(ArtCacheTest, AFolderThatIsNotCompleteOrNotReadableLoadsAsNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &folder)> damage;
    };
    const auto rewriteManifest = [](const QString &folder,
                                    const std::function<void(QJsonObject &)> &edit) {
        const QString path = folder + QStringLiteral("/manifest.json");
        QJsonObject json = QJsonDocument::fromJson(readFile(path)).object();
        edit(json);
        writeFile(path, QJsonDocument(json).toJson());
    };
    const Case cases[] = {
        {"no manifest",
         [](const QString &f) { QFile::remove(f + QStringLiteral("/manifest.json")); }},
        {"corrupt manifest",
         [](const QString &f) {
             writeFile(f + QStringLiteral("/manifest.json"), "{\"id\": \"ab");
         }},
        {"manifest is an array",
         [](const QString &f) { writeFile(f + QStringLiteral("/manifest.json"), "[]"); }},
        {"manifest without slicingIssues",
         [&](const QString &f) {
             rewriteManifest(f, [](QJsonObject &j) { j.remove(QStringLiteral("slicingIssues")); });
         }},
        {"unknown cell issue",
         [&](const QString &f) {
             rewriteManifest(f, [](QJsonObject &j) {
                 j.insert(QStringLiteral("slicingIssues"),
                          QJsonObject{{QStringLiteral("pdf"), QStringLiteral("blurry")}});
             });
         }},
        {"date without a zone",
         [&](const QString &f) {
             rewriteManifest(f, [](QJsonObject &j) {
                 j.insert(QStringLiteral("createdAt"), QStringLiteral("2026-05-01T18:30:00"));
             });
         }},
        {"analysis missing a backdrop",
         [&](const QString &f) {
             rewriteManifest(f, [](QJsonObject &j) {
                 QJsonObject analysis = j.value(QStringLiteral("analysis")).toObject();
                 analysis.remove(QStringLiteral("pillBackdrop"));
                 j.insert(QStringLiteral("analysis"), analysis);
             });
         }},
        {"no wallpaper",
         [](const QString &f) { QFile::remove(f + QStringLiteral("/wallpaper.jpg")); }},
        {"wallpaper not a picture",
         [](const QString &f) { writeFile(f + QStringLiteral("/wallpaper.jpg"), "not a jpeg"); }},
        {"truncated wallpaper",
         [](const QString &f) {
             const QByteArray whole = readFile(f + QStringLiteral("/wallpaper.jpg"));
             writeFile(f + QStringLiteral("/wallpaper.jpg"), whole.left(whole.size() * 3 / 4));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        saveSample();
        ASSERT_TRUE(m_cache.load(artId));
        c.damage(folder());
        LogCapture log;
        EXPECT_FALSE(m_cache.load(artId));
        EXPECT_TRUE(log.lines().isEmpty()) << qPrintable(log.lines().value(0).message);
        ASSERT_NO_THROW(m_cache.remove(artId));
    }
}

TEST_F(ArtCacheTest, MissingOrBrokenIconsAreLeftOut)
{
    saveSample();
    writeFile(folder() + QStringLiteral("/icons/trashFull.png"),
              test::encoded(canvas(16, 16, Qt::blue), "png").left(60));
    auto artwork = m_cache.load(artId);
    ASSERT_TRUE(artwork);
    EXPECT_EQ(artwork->icons().keys(), QList<IconCategory>{IconCategory::Folder});

    QDir(folder() + QStringLiteral("/icons")).removeRecursively();
    QDir().mkpath(folder() + QStringLiteral("/icons"));
    artwork = m_cache.load(artId);
    ASSERT_TRUE(artwork);
    EXPECT_TRUE(artwork->icons().isEmpty());
}

TEST_F(ArtCacheTest, RemoveDeletesTheFolderAndFailsWhenThereIsNone)
{
    saveSample();
    LogCapture log;
    m_cache.remove(artId);
    EXPECT_FALSE(QFileInfo::exists(folder()));
    EXPECT_TRUE(log.contains(QStringLiteral("Removed cached art ") + artId));
    EXPECT_FALSE(m_cache.load(artId));
    EXPECT_THROW(m_cache.remove(artId), Error);
}

TEST_F(ArtCacheTest, AFailedSaveThrowsAndPostsNothing)
{
    QDir().mkpath(QFileInfo(m_cache.root()).absolutePath());
    writeFile(m_cache.root(), "a file where the cache folder belongs");
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    EXPECT_THROW(saveSample(), Error);
    EXPECT_EQ(saved.count(), 0);
}

TEST_F(ArtCacheTest, ANumberJsonCannotHoldFailsTheSaveBeforeTheManifest)
{
    ArtCache::Manifest manifest = sampleManifest();
    manifest.stats.totalSeconds = std::numeric_limits<double>::quiet_NaN();
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    EXPECT_THROW(m_cache.save(artId, m_wallpaperJpeg, std::nullopt, {}, manifest), Error);
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/manifest.json")));
    EXPECT_EQ(saved.count(), 0);
}

// Regression (Art pipeline II): an identifier names a folder, so anything but 64 lowercase hex
// digits is refused before it reaches the file system.
TEST_F(ArtCacheTest, OnlySixtyFourLowercaseHexDigitsNameAnArtFolder)
{
    saveSample();
    const QString outside = m_home.dataHome() + QStringLiteral("/Brivel/keep.txt");
    writeFile(outside, "precious");
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);

    const QString bad[] = {QStringLiteral("../.."),
                           QStringLiteral(".."),
                           QStringLiteral("ABC"),
                           QString(),
                           artId.left(63),
                           artId + QLatin1Char('0'),
                           artId.toUpper(),
                           artId.left(62) + QStringLiteral("/x"),
                           QStringLiteral("../") + artId.left(61)};
    for (const QString &id : bad) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_FALSE(m_cache.load(id));
        EXPECT_THROW(m_cache.save(id, m_wallpaperJpeg, std::nullopt, {}, sampleManifest()), Error);
        EXPECT_THROW(m_cache.remove(id), Error);
    }
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(readFile(outside), QByteArray("precious"));
    EXPECT_EQ(QDir(m_cache.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{artId});
    EXPECT_TRUE(m_cache.load(artId));
}

struct ScaleCase
{
    const char *name;
    QSize source;
    QSize target;
    double focus;
    QSize expected; // empty: no image
};

class ArtImageScalerSizes : public ::testing::TestWithParam<ScaleCase>
{};

TEST_P(ArtImageScalerSizes, GivesTheCropOrNothing)
{
    const ScaleCase &c = GetParam();
    const QImage source = c.source.isEmpty()
                              ? QImage()
                              : canvas(c.source.width(), c.source.height(), Qt::gray);
    const QImage result = ArtImageScaler::scale(source, c.target.width(), c.target.height(),
                                                c.focus);
    if (c.expected.isEmpty())
        EXPECT_TRUE(result.isNull());
    else
        EXPECT_EQ(result.size(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArtImageScalerSizes,
    ::testing::Values(
        ScaleCase{"wallpaper_to_screen", {2304, 1440}, {1920, 1080}, 0.5, {1920, 1080}},
        ScaleCase{"thumbnail", {2304, 1440}, {320, 200}, 0.5, {320, 200}},
        ScaleCase{"upscale", {10, 10}, {300, 100}, 0.5, {300, 100}},
        // Fractional crop origins: the result is still exactly the asked size (a screen of
        // 3771 × 2121 was once handed 3771 × 2122, the crop rounded outward on both sides).
        ScaleCase{"odd_surplus_width", {1001, 1000}, {1000, 1000}, 0.5, {1000, 1000}},
        ScaleCase{"odd_screen", {2304, 1440}, {3771, 2121}, 0.5, {3771, 2121}},
        ScaleCase{"odd_screen_top", {2304, 1440}, {3771, 2121}, 0.0, {3771, 2121}},
        ScaleCase{"odd_screen_bottom", {2304, 1440}, {3771, 2121}, 1.0, {3771, 2121}},
        ScaleCase{"laptop_up", {1366, 768}, {1920, 1080}, 0.37, {1920, 1080}},
        ScaleCase{"tall_source", {333, 777}, {1000, 1001}, 0.5, {1000, 1001}},
        ScaleCase{"tiny_odd", {7, 3}, {5, 11}, 0.5, {5, 11}},
        ScaleCase{"one_to_one", {1, 1}, {1, 1}, 0.5, {1, 1}},
        ScaleCase{"huge_up", {3, 2}, {5120, 2879}, 0.5, {5120, 2879}},
        ScaleCase{"huge_down", {5000, 3001}, {3, 2}, 0.5, {3, 2}},
        // A focus past 1 moves the crop below the picture: still the asked size.
        ScaleCase{"focus_past_bottom", {1000, 1000}, {1000, 500}, 1.2, {1000, 500}},
        ScaleCase{"zero_width", {100, 100}, {0, 50}, 0.5, {}},
        ScaleCase{"zero_height", {100, 100}, {50, 0}, 0.5, {}},
        ScaleCase{"negative", {100, 100}, {-5, 50}, 0.5, {}},
        ScaleCase{"null_image", {}, {50, 50}, 0.5, {}},
        ScaleCase{"sliver_tall", {1, 4000}, {1920, 1080}, 0.5, {1920, 1080}},
        ScaleCase{"sliver_wide", {4000, 1}, {1920, 1080}, 0.5, {1920, 1080}},
        ScaleCase{"one_pixel", {1, 1}, {64, 64}, 0.5, {64, 64}},
        // Focus is not clamped: far outside, nothing of the picture is left.
        ScaleCase{"focus_beyond", {1000, 1000}, {1000, 500}, 3.0, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ArtImageScaler, FocusChoosesWhichPartOfTheSurplusHeightStays)
{
    QImage source = canvas(1000, 1000, Qt::red);
    paintRect(source, QRect(0, 500, 1000, 500), Qt::blue);
    const Rgba red{255, 0, 0, 255};
    const Rgba blue{0, 0, 255, 255};

    const QImage top = ArtImageScaler::scale(source, 1000, 500, 0);
    ASSERT_EQ(top.size(), QSize(1000, 500));
    EXPECT_EQ(pixelAt(top, 500, 0), red);
    EXPECT_EQ(pixelAt(top, 500, 499), red);

    const QImage bottom = ArtImageScaler::scale(source, 1000, 500, 1);
    ASSERT_EQ(bottom.size(), QSize(1000, 500));
    EXPECT_EQ(pixelAt(bottom, 500, 0), blue);
    EXPECT_EQ(pixelAt(bottom, 500, 499), blue);

    // Not clamped: past the bottom edge the crop keeps its size and is transparent there.
    const QImage beyond = ArtImageScaler::scale(source, 1000, 500, 1.2);
    ASSERT_EQ(beyond.size(), QSize(1000, 500));
    EXPECT_EQ(pixelAt(beyond, 500, 0), blue);
    EXPECT_EQ(pixelAt(beyond, 500, 399), blue);
    EXPECT_EQ(pixelAt(beyond, 500, 400), (Rgba{0, 0, 0, 0}));
}

TEST(ArtImageScaler, FillsByTheLargerRatioAndCutsTheSurplusHeight)
{
    // Factor 1920 / 2304 = 0.8333 (the height ratio 0.75 is smaller): the picture becomes
    // 1920 × 1200, so all of its width stays and 120 rows of height go, 60 from each side.
    QImage source = canvas(2304, 1440, Qt::green);
    paintRect(source, QRect(0, 0, 2304, 60), Qt::red);    // 50 rows once scaled: cut off
    paintRect(source, QRect(0, 1380, 2304, 60), Qt::red); // likewise at the bottom
    paintRect(source, QRect(0, 0, 24, 1440), Qt::blue);   // 20 columns: kept
    paintRect(source, QRect(2280, 0, 24, 1440), Qt::blue);

    const QImage result = ArtImageScaler::scale(source, 1920, 1080, 0.5);
    ASSERT_EQ(result.size(), QSize(1920, 1080));
    const Rgba green{0, 255, 0, 255};
    const Rgba blue{0, 0, 255, 255};
    EXPECT_EQ(pixelAt(result, 960, 0), green);
    EXPECT_EQ(pixelAt(result, 960, 1079), green);
    EXPECT_EQ(pixelAt(result, 5, 540), blue);
    EXPECT_EQ(pixelAt(result, 1914, 540), blue);
}

} // namespace
} // namespace brivel
