// SPDX-License-Identifier: MIT
#include "art/pipeline/ArtPipeline.h"

#include "art/pipeline/ArtActivity.h"
#include "TestPictures.h"
#include "foundation/AppNotifications.h"
#include "foundation/TaskHandle.h"
#include "platform/textrecognition/FakeTextRecognizer.h"
#include "recipe/ThemeArtwork.h"
#include "recipe/ThemeRecipe.h"
#include "support/TestFiles.h"
#include "support/Await.h"
#include "support/FakeImageGenerator.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::FakeClock;
using test::FakeImageGenerator;

// A 4 × 5 icon sheet with a centred disc in every cell but the last `emptyCells`.
GeneratedImage sheet(int emptyCells, double seconds = 10, double cost = 0.01)
{
    QImage picture = test::canvas(1024, 1280);
    for (int cell = 0; cell < 20 - emptyCells; ++cell)
        test::paintDisc(picture, QPointF(cell % 4 * 256 + 128, cell / 4 * 256 + 128), 80,
                        QColor(200, 120, 40));
    return GeneratedImage{test::encoded(picture, "PNG"), 10, 20, seconds, cost};
}

GeneratedImage wallpaper(double seconds = 30, double cost = 0.04)
{
    QImage picture = test::canvas(2304, 1440, QColor(40, 60, 120));
    test::paintDisc(picture, QPointF(800, 700), 300, QColor(230, 180, 60));
    return GeneratedImage{test::encoded(picture, "JPEG"), 5, 50, seconds, cost};
}

// A plain picture of any size, as a model that paints the wrong one would send it.
GeneratedImage picture(int width, int height, const char *format)
{
    return GeneratedImage{test::encoded(test::canvas(width, height, QColor(10, 10, 10)), format), 5,
                          50, 30, 0.05};
}

ArtRequest request()
{
    const ThemeRecipe &recipe = ThemeRecipe::defaultRecipe();
    ArtRequest r;
    r.art = recipe.art.value_or(ThemeArt{});
    r.palette = recipe.palette;
    return r;
}

class ArtPipelineTest : public test::TestHomeTest
{
protected:
    ArtPipelineTest()
        : m_clock(std::make_shared<FakeClock>(
            QDateTime(QDate(2026, 5, 1), QTime(18, 30, 0, 250), Qt::UTC)))
        , m_pipeline(m_generator,
                     ArtCache(m_home.root() + QStringLiteral("/art"), &m_notifications),
                     m_recognizer, m_clock)
    {
    }

    ArtResult paint(const ArtRequest &r) { return test::await(m_pipeline.paint(r)); }
    QString folder(const ArtRequest &r)
    {
        return m_home.root() + QStringLiteral("/art/") + m_pipeline.cacheKey(r);
    }

    std::shared_ptr<FakeImageGenerator> m_generator = std::make_shared<FakeImageGenerator>();
    std::shared_ptr<FakeTextRecognizer> m_recognizer = std::make_shared<FakeTextRecognizer>();
    std::shared_ptr<FakeClock> m_clock;
    AppNotifications m_notifications;
    ArtPipeline m_pipeline;
};

TEST_F(ArtPipelineTest, PaintsCachesAndServesTheCacheNextTime)
{
    m_generator->wallpapers = {wallpaper()};
    m_generator->sheets = {sheet(0)};
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);

    const ArtResult result = paint(request());
    ASSERT_TRUE(result.artwork);
    EXPECT_FALSE(result.stats.cacheHit);
    EXPECT_EQ(result.stats.iconSheetAttempts, 1);
    EXPECT_EQ(result.stats.slicingIssues, 0);
    EXPECT_DOUBLE_EQ(result.stats.wallpaperSeconds, 30);
    EXPECT_EQ(result.artwork->icons().size(), 20);
    EXPECT_EQ(result.artwork->id(), m_pipeline.cacheKey(request()));
    EXPECT_EQ(m_generator->requests.size(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return saved.count() == 1; })) << saved.count();

    // Kept, the painting can be let go and read again.
    const QSize painted = result.artwork->wallpaper().size();
    result.artwork->letGoOfWallpaper();
    EXPECT_FALSE(result.artwork->holdsWallpaper());
    EXPECT_EQ(result.artwork->wallpaper().size(), painted);

    const QString dir = folder(request());
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/wallpaper.jpg")));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/icon-sheet.png")));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/icons/applicationsFolder.png")));
    QFile manifestFile(dir + QStringLiteral("/manifest.json"));
    ASSERT_TRUE(manifestFile.open(QIODevice::ReadOnly));
    const QJsonObject manifest = QJsonDocument::fromJson(manifestFile.readAll()).object();
    EXPECT_EQ(manifest.value(QStringLiteral("createdAt")).toString(),
              QStringLiteral("2026-05-01T18:30:00Z"));
    EXPECT_EQ(manifest.value(QStringLiteral("wallpaperPrompt")).toString(),
              ArtPipeline::wallpaperPrompt(request(), false));

    const ArtResult again = paint(request());
    EXPECT_TRUE(again.stats.cacheHit);
    EXPECT_EQ(again.stats, (ArtStats{true, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(again.stats.summary(), QStringLiteral("art cached"));
    EXPECT_EQ(m_generator->requests.size(), 2) << "a cache hit paints nothing";

    QFile::remove(dir + QStringLiteral("/manifest.json"));
    m_generator->wallpapers = {wallpaper()};
    m_generator->sheets = {sheet(0)};
    EXPECT_FALSE(paint(request()).stats.cacheHit);
    EXPECT_EQ(m_generator->requests.size(), 4) << "a folder without manifest is painted again";
}

TEST_F(ArtPipelineTest, APaintingThatCannotBeCachedSaysWhy)
{
    // The cache's folder cannot be made (a file stands where it would go), as on a full disk.
    test::writeFile(m_home.root() + QStringLiteral("/art"), "not a folder");
    m_generator->wallpapers = {wallpaper()};
    m_generator->sheets = {sheet(0)};
    const ArtResult result = paint(request());
    ASSERT_TRUE(result.artwork);
    EXPECT_FALSE(result.notKept.isEmpty());
    // Not kept, it cannot be read again: the artwork holds it.
    result.artwork->letGoOfWallpaper();
    EXPECT_TRUE(result.artwork->holdsWallpaper());

    QFile::remove(m_home.root() + QStringLiteral("/art"));
    m_generator->wallpapers = {wallpaper()};
    m_generator->sheets = {sheet(0)};
    EXPECT_TRUE(paint(request()).notKept.isEmpty());
}

TEST_F(ArtPipelineTest, SendsTheRequestsThePipelineDescribes)
{
    ArtRequest withPortrait = request();
    withPortrait.portrait = PersonPortrait{QByteArray("jpegbytes"), PortraitRole::Hero};
    m_generator->wallpapers = {wallpaper()};
    m_generator->sheets = {sheet(0)};
    paint(withPortrait);

    ASSERT_EQ(m_generator->requests.size(), 2);
    const ArtImageRequest &wall = m_generator->requests[0].format == ArtImageRequest::Format::Jpeg
                                      ? m_generator->requests[0]
                                      : m_generator->requests[1];
    const ArtImageRequest &sheetRequest = &wall == &m_generator->requests[0]
                                              ? m_generator->requests[1]
                                              : m_generator->requests[0];
    EXPECT_EQ(QSize(wall.width, wall.height), QSize(2304, 1440));
    EXPECT_FALSE(wall.transparentBackground);
    EXPECT_TRUE(wall.prompt.endsWith(QStringLiteral("\n\n")
                                     + ArtPromptBuilder::portraitRule(PortraitRole::Hero)));
    ASSERT_EQ(wall.references.size(), 1);
    EXPECT_EQ(wall.references[0].name, QStringLiteral("person"));
    EXPECT_EQ(wall.references[0].mimeType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(QSize(sheetRequest.width, sheetRequest.height), QSize(1024, 1280));
    EXPECT_TRUE(sheetRequest.transparentBackground);
    EXPECT_TRUE(sheetRequest.references.isEmpty());
    EXPECT_FALSE(wall.model);
}

TEST_F(ArtPipelineTest, KeysChangeWithEverythingThatDecidesThePicture)
{
    const ArtRequest base = request();
    const QString key = m_pipeline.cacheKey(base);
    EXPECT_EQ(key.size(), 64);
    EXPECT_EQ(key, key.toLower());
    EXPECT_EQ(m_pipeline.cacheKey(base), key);

    ArtRequest lanes = base;
    lanes.lanes = true;
    ArtRequest zone = base;
    zone.iconZone = ArtPromptBuilder::IconZone::Third;
    ArtRequest hero = base;
    hero.portrait = PersonPortrait{QByteArray("photo"), PortraitRole::Hero};
    ArtRequest inScene = hero;
    inScene.portrait->role = PortraitRole::InScene;
    const QStringList keys{key, m_pipeline.cacheKey(lanes), m_pipeline.cacheKey(zone),
                           m_pipeline.cacheKey(hero), m_pipeline.cacheKey(inScene)};
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
}

TEST_F(ArtPipelineTest, SheetAttemptsKeepTheFewestIssues)
{
    struct Case
    {
        const char *name;
        QList<FakeImageGenerator::Answer> sheets;
        int attempts;
        int issues;
        int icons;
        bool sheetFile;
    };
    const QList<Case> cases{
        {"first clean", {sheet(0)}, 1, 0, 20, true},
        {"first of 3 and 5 kept", {sheet(3), sheet(5)}, 2, 3, 17, true},
        {"second better", {sheet(4), sheet(1)}, 2, 1, 19, true},
        {"both fail",
         {ImageGenerationError::server(500), ImageGenerationError::timeout()},
         2,
         20,
         0,
         false},
        {"undecodable then fail",
         {GeneratedImage{QByteArray("not a png"), 0, 0, 3, 0.5}, ImageGenerationError::timeout()},
         2,
         20,
         0,
         false},
        {"a dot, then the sheet", {picture(1, 1, "PNG"), sheet(0)}, 2, 0, 20, true},
        {"two slivers", {picture(64, 4096, "PNG"), picture(64, 4096, "PNG")}, 2, 20, 0, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ArtRequest r = request();
        r.art.subject = QStringLiteral("case %1").arg(++n); // a fresh key each time
        m_generator->wallpapers = {wallpaper()};
        m_generator->sheets = c.sheets;
        const ArtResult result = paint(r);
        EXPECT_EQ(result.stats.iconSheetAttempts, c.attempts);
        EXPECT_EQ(result.stats.slicingIssues, c.issues);
        EXPECT_EQ(result.artwork->icons().size(), c.icons);
        EXPECT_EQ(QFile::exists(folder(r) + QStringLiteral("/icon-sheet.png")), c.sheetFile);
    }
}

TEST_F(ArtPipelineTest, SheetTimeAndCostCountEveryAttemptThatReturnedAPicture)
{
    m_generator->wallpapers = {wallpaper()};
    m_generator->sheets = {sheet(3, 10, 0.01), sheet(5, 12, 0.02)};
    test::LogCapture log;
    const ArtResult result = paint(request());
    EXPECT_DOUBLE_EQ(result.stats.iconSheetSeconds, 22);
    EXPECT_DOUBLE_EQ(result.stats.iconSheetCostUSD, 0.03);
    EXPECT_TRUE(log.contains(QStringLiteral("Icon sheet attempt 1 had 3 cell issues")));
    EXPECT_TRUE(log.contains(QStringLiteral("Icon sheet attempt 2 had 5 cell issues")));
}

TEST_F(ArtPipelineTest, AFailedWallpaperFailsTheRunOnlyAfterTheSheetEnds)
{
    m_generator->wallpapers = {ImageGenerationError::rateLimited()};
    m_generator->sheets = {sheet(0)};
    m_generator->sheetGate.emplace();

    const auto run = TaskHandle<ArtResult>::start(
        [this](CancelToken) { return m_pipeline.paint(request()); });
    QTest::qWait(50); // room for the run to end on the failed wallpaper, which it must not
    EXPECT_FALSE(run.isFinished()) << "still waiting for the icon sheet";
    m_generator->sheetGate->fire();
    try {
        test::await(run.result());
        ADD_FAILURE() << "the run should fail";
    } catch (const ImageGenerationError &error) {
        EXPECT_EQ(error, ImageGenerationError::rateLimited());
    }
    EXPECT_FALSE(QFile::exists(folder(request()))) << "nothing is cached";
}

TEST_F(ArtPipelineTest, AWallpaperOfTheWrongSizeFailsTheRunAndIsToldSo)
{
    const QList<QSize> wrong{{1, 1}, {64, 4096}, {2304, 1536}, {1000, 625}};
    int n = 0;
    for (const QSize size : wrong) {
        SCOPED_TRACE(size.width());
        ArtRequest r = request();
        r.art.subject = QStringLiteral("case %1").arg(++n);
        m_generator->wallpapers = {picture(size.width(), size.height(), "JPEG")};
        m_generator->sheets = {sheet(0)};
        try {
            paint(r);
            ADD_FAILURE() << "a wrong wallpaper was taken for a painting";
        } catch (const ImageGenerationError &error) {
            EXPECT_EQ(error,
                      ImageGenerationError::invalidResponse(ArtPipeline::wrongWallpaperSizeText()));
            EXPECT_EQ(ArtPaintResult::failureReply(error),
                      QStringLiteral(
                          "The painter's picture couldn't be used. Kept the colors and fonts."));
        }
        EXPECT_FALSE(QFile::exists(folder(r))) << "nothing is cached";
    }

    // Near enough is a painting: a little smaller, or a pixel off in its proportions.
    for (const QSize size : {QSize(1152, 720), QSize(2304, 1441), QSize(4608, 2880)}) {
        SCOPED_TRACE(size.width());
        ArtRequest r = request();
        r.art.subject = QStringLiteral("case %1").arg(++n);
        m_generator->wallpapers = {picture(size.width(), size.height(), "JPEG")};
        m_generator->sheets = {sheet(0)};
        EXPECT_EQ(paint(r).artwork->wallpaper().size(), size);
    }
}

TEST_F(ArtPipelineTest, AnUndecodableWallpaperFailsTheRun)
{
    m_generator->wallpapers = {GeneratedImage{QByteArray("\xFF\xD8 truncated"), 0, 0, 1, 0.01}};
    m_generator->sheets = {sheet(0)};
    try {
        paint(request());
        ADD_FAILURE() << "the run should fail";
    } catch (const ImageGenerationError &error) {
        EXPECT_EQ(error, ImageGenerationError::invalidResponse(
                             QStringLiteral("The wallpaper could not be decoded")));
    }
}

ArtRequest withRequiredText()
{
    ArtRequest r = request();
    r.art.requiredText = QList<ArtText>{{QStringLiteral("ABCD"), QStringLiteral("on the sign")}};
    return r;
}

TEST_F(ArtPipelineTest, RequiredTextIsRepaintedOnceAndTheBetterReadingKept)
{
    struct Case
    {
        const char *name;
        QList<QStringList> readings;
        int wallpaperRequests;
        QString logLine;
        double seconds;
    };
    const QList<Case> cases{
        {"read back at once",
         {{QStringLiteral("ABCD")}},
         1,
         QStringLiteral("Wallpaper shows its required text"),
         30},
        {"equal scores keep the first",
         {{QStringLiteral("AB")}, {QStringLiteral("AB")}},
         2,
         QStringLiteral("Wallpaper text read back 50% then 50%: kept the first"),
         60},
        {"better repaint kept",
         {{QStringLiteral("AB")}, {QStringLiteral("ABC")}},
         2,
         QStringLiteral("Wallpaper text read back 50% then 75%: kept the second"),
         60},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ArtRequest r = withRequiredText();
        r.art.subject = QStringLiteral("text case %1").arg(++n);
        m_generator->requests.clear();
        m_generator->wallpapers = {wallpaper(), wallpaper()};
        m_generator->sheets = {sheet(0)};
        m_recognizer->setReadings(c.readings);
        test::LogCapture log;
        const ArtResult result = paint(r);
        EXPECT_EQ(m_generator->count(ArtImageRequest::Format::Jpeg), c.wallpaperRequests);
        EXPECT_TRUE(log.contains(c.logLine)) << c.logLine.toStdString();
        EXPECT_DOUBLE_EQ(result.stats.wallpaperSeconds, c.seconds) << "both paintings count";
    }
    // Only the repaint asks with emphasis.
    QStringList wallpaperPrompts;
    for (const ArtImageRequest &sent : std::as_const(m_generator->requests)) {
        if (sent.format == ArtImageRequest::Format::Jpeg)
            wallpaperPrompts.append(sent.prompt);
    }
    ASSERT_EQ(wallpaperPrompts.size(), 2);
    EXPECT_FALSE(wallpaperPrompts[0].contains(QStringLiteral("A-B-C-D")));
    EXPECT_TRUE(wallpaperPrompts[1].contains(QStringLiteral("A-B-C-D")));
}

TEST_F(ArtPipelineTest, NoRecognizerMeansNoRepaint)
{
    m_recognizer->setAvailable(false);
    m_generator->wallpapers = {wallpaper(), wallpaper()};
    m_generator->sheets = {sheet(0)};
    test::LogCapture log;
    paint(withRequiredText());
    EXPECT_EQ(m_generator->count(ArtImageRequest::Format::Jpeg), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Wallpaper text read-back unavailable")));
}

TEST_F(ArtPipelineTest, AFailedRepaintKeepsTheFirstWallpaper)
{
    // A repaint that fails, or comes back the wrong size, is no better reading.
    for (const FakeImageGenerator::Answer &repaint :
         {FakeImageGenerator::Answer(ImageGenerationError::server(502)),
          FakeImageGenerator::Answer(picture(1, 1, "JPEG"))}) {
        QDir(m_home.root() + QStringLiteral("/art")).removeRecursively();
        m_generator->requests.clear();
        m_generator->wallpapers = {wallpaper(), repaint};
        m_generator->sheets = {sheet(0)};
        m_recognizer->setReadings({{QStringLiteral("AB")}});
        const ArtResult result = paint(withRequiredText());
        EXPECT_DOUBLE_EQ(result.stats.wallpaperSeconds, 30);
        EXPECT_EQ(result.artwork->wallpaper().size(), QSize(2304, 1440));
        EXPECT_EQ(m_generator->count(ArtImageRequest::Format::Jpeg), 2);
    }
}

TEST_F(ArtPipelineTest, ABrokenCacheEntryIsPaintedAgain)
{
    m_generator->wallpapers = {wallpaper(), wallpaper(), wallpaper()};
    m_generator->sheets = {sheet(0), sheet(0), sheet(0)};
    paint(request());
    const QString dir = folder(request());

    QFile manifest(dir + QStringLiteral("/manifest.json"));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly | QIODevice::Truncate));
    manifest.write("{ not json");
    manifest.close();
    EXPECT_FALSE(paint(request()).stats.cacheHit);

    QFile wallpaperFile(dir + QStringLiteral("/wallpaper.jpg"));
    ASSERT_TRUE(wallpaperFile.open(QIODevice::ReadWrite));
    wallpaperFile.resize(wallpaperFile.size() / 2);
    wallpaperFile.close();
    EXPECT_FALSE(paint(request()).stats.cacheHit);
    EXPECT_TRUE(paint(request()).stats.cacheHit) << "the repaint replaced the broken files";
    EXPECT_EQ(m_generator->count(ArtImageRequest::Format::Jpeg), 3);
}

} // namespace
} // namespace brivel
