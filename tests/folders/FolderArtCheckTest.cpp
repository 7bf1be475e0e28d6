// SPDX-License-Identifier: MIT
#include "folders/FolderArtCheck.h"
#include "folders/GrowthBudget.h"
#include "folders/SceneFolderCoordinator.h"
#include "symbols/AppSymbolActivity.h"

#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "FolderWorldReaderFake.h"
#include "VignettePaintings.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using namespace Qt::StringLiterals;

// A busy landscape of overlapping coloured discs on a gradient, so every part of it looks unlike
// every other part.
QImage artCheckWallpaper(int width = 960, int height = 600, quint32 seed = 7)
{
    QImage wallpaper(width, height, QImage::Format_RGBA8888_Premultiplied);
    QPainter painter(&wallpaper);
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, QColor(40, 90, 160));
    sky.setColorAt(1, QColor(220, 180, 90));
    painter.fillRect(wallpaper.rect(), sky);
    painter.setPen(Qt::NoPen);
    QRandomGenerator random(seed);
    for (int i = 0; i < 160; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 80 + random.bounded(170),
                                         40 + random.bounded(215)));
        const int side = width / 40 + random.bounded(width / 8);
        painter.drawEllipse(random.bounded(width), random.bounded(height), side,
                            side * (50 + random.bounded(100)) / 100);
    }
    return wallpaper;
}

QImage flatPainting(int side = 384)
{
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    image.fill(QColor(120, 130, 140));
    return image;
}

TEST(FolderArtCheck, ThumbnailsAreNormalisedAndFlatOnesAreZero)
{
    const std::optional<FolderArtCheck::Thumbnail> print = FolderArtCheck::thumbnail(
        test::vignettePainting(64), 16, 8);
    ASSERT_TRUE(print);
    EXPECT_EQ(print->values.size(), 16 * 8);
    double sum = 0, length = 0;
    for (double v : print->values) {
        sum += v;
        length += v * v;
    }
    EXPECT_NEAR(sum, 0, 1e-9);
    EXPECT_NEAR(length, 1, 1e-9);
    const std::optional<FolderArtCheck::Thumbnail> flat = FolderArtCheck::thumbnail(flatPainting(),
                                                                                    16, 16);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->values, QList<double>(256, 0.0));
    EXPECT_EQ(FolderArtCheck::thumbnail(flatPainting(), 0, 16), std::nullopt);
    EXPECT_EQ(FolderArtCheck::grayValues(QImage(), 4, 4), std::nullopt);
    // A wide painting's print keeps its proportions.
    const auto wide = FolderArtCheck::print(test::vignettePainting(64).scaled(64, 20));
    ASSERT_TRUE(wide);
    EXPECT_EQ(QSize(wide->width, wide->height), QSize(16, 5));
}

TEST(FolderArtCheck, BestMatchFindsTheFirstHighestWindow)
{
    // A 6 × 4 map holding a 2 × 2 pattern at (3, 1); the pattern's own values make the template.
    QList<double> map(24, 0.5);
    const QList<double> pattern{0.1, 0.9, 0.8, 0.2};
    for (int i = 0; i < 4; ++i)
        map[(1 + i / 2) * 6 + 3 + i % 2] = pattern.at(i);
    FolderArtCheck::Thumbnail templ{2, 2, {-0.4, 0.4, 0.3, -0.3}};
    const std::optional<FolderArtCheck::Match> match = FolderArtCheck::bestMatch(templ, map, 6, 4);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->position, QPoint(3, 1));
    // A flat map has no window with any variance.
    EXPECT_EQ(FolderArtCheck::bestMatch(templ, QList<double>(24, 0.5), 6, 4), std::nullopt);
    EXPECT_EQ(FolderArtCheck::bestMatch(templ, QList<double>(1, 0.5), 1, 1), std::nullopt);

    const FolderArtCheck::IntegralImages tables = FolderArtCheck::integralImages({1, 2, 3, 4}, 2,
                                                                                 2);
    EXPECT_EQ(tables.sums, (QList<double>{0, 0, 0, 0, 1, 3, 0, 4, 10}));
    EXPECT_EQ(tables.squares.last(), 30);
}

TEST(FolderArtCheck, FindsPiecesOfTheWallpaperOnly)
{
    const QImage wallpaper = artCheckWallpaper();
    // The whole wallpaper scaled down, and a square piece of it, are the wallpaper's.
    EXPECT_TRUE(FolderArtCheck::isInside(
        wallpaper.scaled(384, 240, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), wallpaper));
    EXPECT_TRUE(FolderArtCheck::isInside(
        wallpaper.copy(300, 150, 300, 300)
            .scaled(384, 384, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
        wallpaper));
    // Another wallpaper's piece and a flat painting are not.
    EXPECT_FALSE(FolderArtCheck::isInside(artCheckWallpaper(960, 600, 99).copy(300, 150, 300, 300),
                                          wallpaper));
    EXPECT_FALSE(FolderArtCheck::isInside(flatPainting(), wallpaper));
    EXPECT_FALSE(FolderArtCheck::isInside(flatPainting(), QImage()));
}

TEST(FolderArtCheck, ForeignPaintingsRepeatOtherWorldsOrTheWallpaper)
{
    const QImage wallpaper = artCheckWallpaper();
    EXPECT_EQ(FolderArtCheck::foreignPaintings(
                  {test::vignettePainting(384), wallpaper.scaled(384, 240), flatPainting()},
                  wallpaper, {}),
              QSet<int>{1});
    // The same painting in another world's prints; a flat print matches nothing.
    const QList<QImage> paintings{test::vignettePainting(384), test::vignettePainting(384, true),
                                  flatPainting()};
    EXPECT_EQ(FolderArtCheck::foreignPaintings(paintings, std::nullopt, {}), QSet<int>{});
    const QList<FolderArtCheck::Thumbnail> others{
        *FolderArtCheck::print(test::vignettePainting(256, true)),
        *FolderArtCheck::print(flatPainting(32))};
    EXPECT_EQ(FolderArtCheck::foreignPaintings(paintings, std::nullopt, others), QSet<int>{1});
}

TEST(GrowthBudget, CountsPaintingsAndStrikes)
{
    GrowthBudget budget;
    EXPECT_EQ(budget.allowance(12, u"w"_s), 12);
    budget.recordPainted(40, u"w"_s);
    EXPECT_EQ(budget.allowance(12, u"w"_s), 8);
    EXPECT_FALSE(budget.isExhausted(u"w"_s));
    budget.recordPainted(8, u"w"_s);
    EXPECT_EQ(budget.allowance(12, u"w"_s), 0);
    EXPECT_TRUE(budget.isExhausted(u"w"_s));

    budget.recordStrike(u"v"_s);
    EXPECT_EQ(budget.allowance(4, u"v"_s), 4);
    EXPECT_FALSE(budget.isExhausted(u"v"_s));
    budget.recordStrike(u"v"_s);
    EXPECT_EQ(budget.allowance(4, u"v"_s), 0);
    EXPECT_TRUE(budget.isExhausted(u"v"_s));
    EXPECT_EQ(budget.allowance(-3, u"x"_s), 0);
}

// Quitting waits for every worker: a check cut short stops at once and answers only what it
// found before, here nothing, though the first painting is a piece of the wallpaper.
TEST(FolderArtCheck, AStoppedSearchEndsWithWhatItFoundSoFar)
{
    const QImage wallpaper = artCheckWallpaper(1200, 150);
    const QImage piece = wallpaper.scaled(384, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::atomic<bool> stop = false;
    EXPECT_EQ(FolderArtCheck::foreignPaintings({piece}, wallpaper, {}, &stop), QSet<int>{0});
    stop = true;
    EXPECT_EQ(FolderArtCheck::foreignPaintings({piece}, wallpaper, {}, &stop), QSet<int>{});
}

using ArtCheckCoordinator = SceneFolderCoordinator;

class FolderArtCheckCoordinatorTest : public test::TestHomeTest
{
protected:
    FolderArtCheckCoordinatorTest()
    {
        m_reader.wallpaper = [this](const QString &world) -> std::optional<QImage> {
            if (world == m_withoutWallpaper)
                return std::nullopt;
            return m_wallpaper;
        };
        m_coordinator.setWorldReader(&m_reader);
    }

    QSet<int> settledRejections(const SceneVignetteSet &set)
    {
        m_coordinator.artRejections(set);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return m_coordinator.artChecksInProgress().isEmpty(); }, 20000));
        return m_coordinator.artRejections(set);
    }

    static SceneVignetteSet artSet(const QString &world, QList<QImage> images)
    {
        SceneVignetteSet set;
        set.recipeID = world;
        set.images = std::move(images);
        return set;
    }

    const QString m_world = QString(64, u'a');
    const QString m_other = QString(64, u'b');
    const QString m_withoutWallpaper = QString(64, u'e');
    // A panorama: square paintings fit its grey maps at few sizes, which keeps each check short.
    QImage m_wallpaper = artCheckWallpaper(1200, 150);
    QImage m_piece = m_wallpaper.scaled(384, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    SceneVignetteStore m_store{m_home.root() + u"/scene-folders"_s,
                               std::make_shared<SerialWrites>()};
    FolderWorldReaderFake m_reader;
    ArtCheckCoordinator m_coordinator{m_store, nullptr, nullptr, nullptr};
};

TEST_F(FolderArtCheckCoordinatorTest, SetsAsideThePaintingsThatAreNotTheWorldsOwn)
{
    test::LogCapture log;
    QSignalSpy revisions(&m_coordinator, &SceneFolderCoordinator::artRevisionChanged);
    m_coordinator.setLastPlacements(SceneFolderCoordinator::Placements{m_world, {}, {}, {}});
    const SceneVignetteSet set = artSet(m_world,
                                        {m_piece, flatPainting(), test::vignettePainting(384)});

    EXPECT_EQ(m_coordinator.artRejections(set), QSet<int>{}); // no verdict yet
    m_coordinator.artRejections(set);                         // the running check is not repeated
    EXPECT_EQ(m_coordinator.artChecksInProgress(), QSet<QString>{m_world});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_coordinator.artChecksInProgress().isEmpty(); }, 20000));

    EXPECT_EQ(m_coordinator.artRejections(set), QSet<int>{0});
    EXPECT_TRUE(
        log.contains(u"Set aside folder paintings 0 of %1: not this world's own"_s.arg(m_world)));
    EXPECT_EQ(m_coordinator.artRevision(), 1);
    EXPECT_EQ(revisions.count(), 1);
    EXPECT_FALSE(m_coordinator.lastPlacements());
    EXPECT_EQ(m_coordinator.artChecks().value(m_world).prints.size(), 3);

    // A later world repeating this world's painting has it set aside; nothing is found twice.
    EXPECT_EQ(settledRejections(artSet(
                  m_other, {test::vignettePainting(384), test::vignettePainting(384, true)})),
              QSet<int>{0});
    EXPECT_EQ(m_coordinator.artRevision(), 2);
}

// A check of many paintings, running when the coordinator goes (the app quits), ends with it:
// the workers the quit waits for are soon free, where the whole check would take many seconds.
TEST_F(FolderArtCheckCoordinatorTest, ACheckRunningWhenTheCoordinatorGoesEndsWithIt)
{
    auto coordinator = std::make_unique<SceneFolderCoordinator>(m_store, nullptr, nullptr, nullptr);
    const QImage wallpaper = artCheckWallpaper(1920, 1200);
    FolderWorldReaderFake reader;
    reader.wallpaper = [wallpaper](const QString &) -> std::optional<QImage> { return wallpaper; };
    coordinator->setWorldReader(&reader);
    QList<QImage> paintings;
    for (int i = 0; i < 400; ++i)
        paintings.append(artCheckWallpaper(96, 96, quint32(100 + i)));
    coordinator->artRejections(artSet(m_world, paintings));
    ASSERT_EQ(coordinator->artChecksInProgress(), QSet<QString>{m_world});
    coordinator.reset();
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(2000));
}

TEST_F(FolderArtCheckCoordinatorTest, NoVerdictWithoutWallpaperAndNoRevisionWithoutRejections)
{
    const SceneVignetteSet unchecked = artSet(m_withoutWallpaper, {m_piece});
    EXPECT_EQ(m_coordinator.artRejections(unchecked), QSet<int>{});
    EXPECT_TRUE(m_coordinator.artChecksInProgress().isEmpty());
    EXPECT_FALSE(m_coordinator.artChecks().contains(m_withoutWallpaper));

    m_coordinator.setLastPlacements(SceneFolderCoordinator::Placements{m_world, {}, {}, {}});
    EXPECT_EQ(settledRejections(artSet(m_world, {test::vignettePainting(384)})), QSet<int>{});
    EXPECT_TRUE(m_coordinator.artChecks().contains(m_world));
    EXPECT_EQ(m_coordinator.artRevision(), 0);
    EXPECT_TRUE(m_coordinator.lastPlacements());
}

TEST_F(FolderArtCheckCoordinatorTest, RecordedSetAsideIndexesAreRejected)
{
    SceneVignetteStore::Record record;
    record.subjects = {u"a"_s, u"b"_s};
    record.setAside = QList<qint64>{1};
    m_store.save({test::vignettePainting(64), test::vignettePainting(64, true)}, record, m_world);
    EXPECT_EQ(settledRejections(artSet(
                  m_world, {test::vignettePainting(384), test::vignettePainting(384, true)})),
              QSet<int>{1});
}

TEST_F(FolderArtCheckCoordinatorTest, RejectedGrowthPaintingsStrikeOncePerCheck)
{
    test::LogCapture log;
    const QImage piece = m_piece;
    QList<QImage> images{test::vignettePainting(384)};
    settledRejections(artSet(m_world, images));
    // Two new paintings rejected in one check: one strike, growth goes on.
    images << piece << piece;
    EXPECT_EQ(settledRejections(artSet(m_world, images)), (QSet<int>{1, 2}));
    EXPECT_EQ(m_coordinator.growthBudget().strikes.value(m_world), 1);
    EXPECT_FALSE(m_coordinator.growthBudget().isExhausted(m_world));
    // Rejected paintings that were there before count nothing; a new one strikes again.
    images << test::vignettePainting(384, true);
    settledRejections(artSet(m_world, images));
    EXPECT_EQ(m_coordinator.growthBudget().strikes.value(m_world), 1);
    images << piece;
    settledRejections(artSet(m_world, images));
    EXPECT_EQ(m_coordinator.growthBudget().strikes.value(m_world), 2);
    EXPECT_TRUE(log.contains(
        u"Stopped painting new folder paintings for %1 this session: the check keeps rejecting them"_s
            .arg(m_world)));
}

TEST(SceneFolderCoordinatorFields, StartsEmptyWithItsOwnActivity)
{
    ArtCheckCoordinator coordinator;
    EXPECT_TRUE(coordinator.paintingRecipeIDs().isEmpty());
    EXPECT_TRUE(coordinator.activity().painting().isEmpty());
    EXPECT_FALSE(coordinator.store());
    EXPECT_EQ(coordinator.folderNames()(), QStringList());
    EXPECT_EQ(coordinator.worldReader(), nullptr);
    EXPECT_EQ(coordinator.debounce(), std::chrono::seconds(2));
    EXPECT_EQ(coordinator.retryPause(), std::chrono::seconds(120));
    EXPECT_EQ(coordinator.growthBudget(), GrowthBudget{});
    EXPECT_EQ(coordinator.artRevision(), 0);
    EXPECT_EQ(coordinator.previews(), nullptr);
}

} // namespace
} // namespace brivel
