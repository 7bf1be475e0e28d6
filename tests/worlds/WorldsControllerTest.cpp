// SPDX-License-Identifier: MIT
#include "worlds/WorldsController.h"

#include "look/DesktopAppearance.h"
#include "worlds/WorldLibrary.h"
#include "worlds/WorldThumbnailRendering.h"

#include "support/Await.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "worlds/WorldEngineFixture.h"
#include "worlds/WorldTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

/// Writes a plain 720 × 450 PNG for every style, or answers false when told to.
class FakeThumbnailRenderer final : public WorldThumbnailRendering
{
public:
    bool render(const DesktopStyle &style, const QString &path) override
    {
        rendered.append(style.worldID.value_or(QString()));
        if (fails)
            return false;
        QDir().mkpath(QFileInfo(path).path());
        QImage image(720, 450, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::darkCyan);
        return image.save(path, "PNG");
    }
    QStringList rendered;
    bool fails = false;
};

class WorldsControllerTest : public test::WorldEngineTest
{
protected:
    WorldsControllerTest() { m_keptWorlds.into = &m_library; }
    ~WorldsControllerTest() override
    {
        // No render loop may outlive the test.
        (void)QTest::qWaitFor([this] { return !m_controller.isRenderingThumbnails(); });
    }

    /// A painted world in the library; its painting is in the art cache when `cached`.
    World paintedWorld(const QString &name, bool cached)
    {
        World world = test::savedWorld(name);
        world.recipe = themeWorld(name, QStringLiteral("a lighthouse ") + name);
        world.recipeID = World::computeRecipeID(world.recipe);
        world.artID = sha256Hex(name.toUtf8());
        if (cached)
            m_producer.store(*world.artID);
        m_library.saveWorld(world);
        return world;
    }

    WorldLibrary m_library{WorldLibraryStore(WorldLibraryStore::defaultRoot()),
                           ArtCache(ArtCache::defaultRoot()), std::nullopt, &m_clock};
    FakeThumbnailRenderer m_renderer;
    WorldsController m_controller{&m_library, &engine(), &m_renderer};
};

TEST_F(WorldsControllerTest, AppliesSavedWorldsAndOffersARepaintWhenThePaintingIsGone)
{
    const World gone = paintedWorld(QStringLiteral("Gone"), false);
    const World kept = paintedWorld(QStringLiteral("Kept"), true);
    m_clock.advance(std::chrono::hours(1));

    test::LogCapture log;
    EXPECT_EQ(test::await(m_controller.applyWorld(QStringLiteral("nope"))),
              WorldApplyOutcome::notFound());

    EXPECT_EQ(test::await(m_controller.applyWorld(gone.id)),
              WorldApplyOutcome::applied(QStringLiteral("Gone"), false));
    EXPECT_EQ(m_controller.repaintOffer(), gone);
    EXPECT_EQ(m_controller.onScreenRecipeID(), gone.recipeID);
    EXPECT_TRUE(log.contains(
        QStringLiteral("Applied \u201CGone\u201D from My Worlds (painting not cached)"),
        QStringLiteral("Snapshots")));
    EXPECT_EQ(m_library.worldForID(gone.id)->lastUsedAt, m_library.now());
    EXPECT_EQ(test::await(m_controller.applyWorld(QStringLiteral("nope"))),
              WorldApplyOutcome::notFound());
    EXPECT_EQ(m_controller.repaintOffer(), gone);

    EXPECT_EQ(test::await(m_controller.applyWorld(kept.id)),
              WorldApplyOutcome::applied(QStringLiteral("Kept"), true));
    EXPECT_FALSE(m_controller.repaintOffer());
    ASSERT_TRUE(engine().appearance()->style().artwork);

    // The painted world on screen is only shown again: no log, the offer stays as it is.
    m_controller.setRepaintOffer(gone);
    log.clear();
    const qsizetype entries = engine().history().entries.size();
    EXPECT_EQ(test::await(m_controller.applyWorld(kept.id)),
              WorldApplyOutcome::applied(QStringLiteral("Kept"), true));
    EXPECT_EQ(engine().history().entries.size(), entries);
    EXPECT_TRUE(engine().explicitApplyPending());
    EXPECT_FALSE(log.contains(QStringLiteral("from My Worlds")));
    EXPECT_EQ(m_controller.repaintOffer(), gone);

    // That offer's world is no longer on screen: repainting only drops it.
    const qsizetype paints = m_producer.requests.size();
    test::await(m_controller.repaintOfferedWorld());
    EXPECT_FALSE(m_controller.repaintOffer());
    EXPECT_EQ(m_producer.requests.size(), paints);
}

TEST_F(WorldsControllerTest, AColoursOnlyWorldOnScreenIsShownAgain)
{
    const World plain = test::savedWorld(QStringLiteral("Plain"));
    m_library.saveWorld(plain);
    EXPECT_EQ(test::await(m_controller.applyWorld(plain.id)),
              WorldApplyOutcome::applied(QStringLiteral("Plain"), true));
    const qsizetype entries = engine().history().entries.size();
    EXPECT_FALSE(engine().appearance()->style().artwork);
    EXPECT_EQ(test::await(m_controller.applyWorld(plain.id)),
              WorldApplyOutcome::applied(QStringLiteral("Plain"), true));
    EXPECT_EQ(engine().history().entries.size(), entries);
}

TEST_F(WorldsControllerTest, RepaintsTheOfferedWorldOnScreen)
{
    const World gone = paintedWorld(QStringLiteral("Gone"), false);
    test::await(m_controller.applyWorld(gone.id));
    ASSERT_TRUE(m_controller.repaintOffer());
    QSignalSpy repainting(&m_controller, &WorldsController::isRepaintingChanged);
    test::await(m_controller.repaintOfferedWorld());
    EXPECT_EQ(m_producer.requests.size(), 1);
    EXPECT_EQ(repainting.count(), 2);
    EXPECT_FALSE(m_controller.isRepainting());
    EXPECT_FALSE(m_controller.repaintOffer());
    EXPECT_TRUE(engine().appearance()->style().artwork);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_controller.isRenderingThumbnails(); }));
    EXPECT_EQ(m_controller.thumbnailRevision(), 1);
}

TEST_F(WorldsControllerTest, AWorldFoundOnScreenWithoutItsPaintingIsOfferedForRepainting)
{
    // As a start finds a world the app ended while painting: on screen, kept, not painted.
    const World gone = paintedWorld(QStringLiteral("Gone"), false);
    test::await(m_controller.applyWorld(gone.id));
    m_controller.setRepaintOffer(std::nullopt);
    m_controller.offerRepaintOfShownWorld();
    ASSERT_TRUE(m_controller.repaintOffer());
    EXPECT_EQ(m_controller.repaintOffer()->id, gone.id);

    // A colours-only world has nothing to paint; a world not kept in My Worlds has no offer.
    m_controller.setRepaintOffer(std::nullopt);
    const World plain = test::savedWorld(QStringLiteral("Plain"));
    m_library.saveWorld(plain);
    test::await(m_controller.applyWorld(plain.id));
    m_controller.offerRepaintOfShownWorld();
    EXPECT_FALSE(m_controller.repaintOffer());
    m_library.removeWorld(plain.id, std::nullopt);
    m_controller.offerRepaintOfShownWorld();
    EXPECT_FALSE(m_controller.repaintOffer());
}

TEST_F(WorldsControllerTest, RendersEachMissingThumbnailOnceAndReadsTheNewFile)
{
    const World a = test::savedWorld(QStringLiteral("A"));
    const World b = test::savedWorld(QStringLiteral("B"));
    const World c = test::savedWorld(QStringLiteral("C"));
    for (const World &w : {a, b, c})
        m_library.saveWorld(w);
    m_library.waitForWrites(); // the worlds' folders, which the thumbnails go into
    QImage old(720, 450, QImage::Format_RGB32);
    old.fill(Qt::red);
    for (const World &w : {a, c})
        ASSERT_TRUE(old.save(m_controller.thumbnailPath(w.id), "PNG"));

    // A file is read on the pool; its arrival is a new thumbnail revision.
    const auto loaded = [this](const World &world) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_controller.thumbnail(world).has_value(); }));
        return m_controller.thumbnail(world).value_or(QImage()).pixelColor(0, 0);
    };
    m_controller.checkThumbnails();
    EXPECT_TRUE(m_library.state().migratedHistory);
    EXPECT_EQ(m_controller.pendingThumbnails(), QStringList{b.id});
    EXPECT_FALSE(m_controller.thumbnail(b));
    EXPECT_FALSE(m_controller.thumbnail(b));
    EXPECT_EQ(m_controller.pendingThumbnails(), QStringList{b.id});
    EXPECT_FALSE(m_controller.thumbnail(a));
    EXPECT_EQ(loaded(a), QColor(Qt::red));

    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_controller.isRenderingThumbnails(); }));
    EXPECT_EQ(m_renderer.rendered.size(), 1);
    EXPECT_EQ(m_controller.thumbnailRevision(), 2);
    EXPECT_EQ(QImageReader(m_controller.thumbnailPath(b.id)).size(), QSize(720, 450));
    EXPECT_EQ(loaded(b), QColor(Qt::darkCyan));

    // A re-render replaces the loaded picture; a failed render leaves everything as it was.
    m_controller.queueThumbnail(a.id);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_controller.isRenderingThumbnails(); }));
    EXPECT_EQ(loaded(a), QColor(Qt::darkCyan));
    const qint64 revision = m_controller.thumbnailRevision();
    m_renderer.fails = true;
    m_controller.queueThumbnail(c.id);
    m_library.removeWorld(a.id, std::nullopt);
    m_controller.queueThumbnail(a.id); // gone by the time the loop reaches it
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_controller.isRenderingThumbnails(); }));
    EXPECT_EQ(m_controller.thumbnailRevision(), revision);
    EXPECT_EQ(m_renderer.rendered.size(), 3);
}

TEST_F(WorldsControllerTest, AThumbnailIsKeptAtTheSizeItsCardDrawsIt)
{
    const World world = test::savedWorld(QStringLiteral("A"));
    m_library.saveWorld(world);
    m_library.waitForWrites();
    QImage stored(720, 450, QImage::Format_RGB32);
    stored.fill(Qt::red);
    ASSERT_TRUE(stored.save(m_controller.thumbnailPath(world.id), "PNG"));
    const auto keptSize = [&](QSize pixels) {
        return m_controller.thumbnail(world, pixels).value_or(QImage()).size();
    };

    EXPECT_FALSE(m_controller.thumbnail(world, QSize(144, 90)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return keptSize(QSize(144, 90)) == QSize(144, 90); }));
    EXPECT_EQ(m_controller.thumbnail(world, QSize(144, 90))->pixelColor(72, 45), QColor(Qt::red));

    // A larger card is shown the small picture until the file is read again at its size; a
    // smaller one then takes the larger picture without another read.
    EXPECT_EQ(keptSize(QSize(288, 180)), QSize(144, 90));
    EXPECT_TRUE(QTest::qWaitFor([&] { return keptSize(QSize(288, 180)) == QSize(288, 180); }));
    const qint64 revision = m_controller.thumbnailRevision();
    EXPECT_EQ(keptSize(QSize(144, 90)), QSize(288, 180));
    QTest::qWait(50);
    EXPECT_EQ(m_controller.thumbnailRevision(), revision);

    // Asked without a size, it is read as stored; a card larger than that never enlarges it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return keptSize({}) == QSize(720, 450); }));
    EXPECT_EQ(keptSize(QSize(1440, 900)), QSize(720, 450));
}

TEST_F(WorldsControllerTest, FindsDeletesAndBringsToLife)
{
    const World older = test::savedWorld(QStringLiteral("Harbor"), std::nullopt, 1);
    const World newer = test::savedWorld(QStringLiteral("Harbor"), QStringLiteral("boats"), 2);
    const World forest = test::savedWorld(QStringLiteral("Forest"));
    for (const World &w : {older, newer, forest})
        m_library.saveWorld(w);
    EXPECT_EQ(m_controller.findWorld(QStringLiteral("forest")),
              WorldSearchResult(WorldChoice{forest.id, QStringLiteral("Forest"), std::nullopt}));
    EXPECT_EQ(m_controller.findWorld(QStringLiteral("harbor")),
              WorldSearchResult(
                  QList<WorldChoice>{{newer.id, QStringLiteral("Harbor"), QStringLiteral("boats")},
                                     {older.id, QStringLiteral("Harbor"), std::nullopt}}));
    EXPECT_EQ(m_controller.findWorld(QStringLiteral("volcano")), WorldSearchResult());

    test::await(m_controller.applyWorld(forest.id));
    m_controller.thumbnail(forest);
    EXPECT_EQ(m_controller.deleteWorld(forest), WorldRemoval::OnScreen);
    EXPECT_TRUE(m_library.worldForID(forest.id));
    EXPECT_EQ(m_controller.deleteWorld(older), WorldRemoval::Removed);

    const qsizetype entries = engine().history().entries.size();
    EXPECT_EQ(test::await(m_controller.bringToLife(newer)), std::nullopt);
    EXPECT_EQ(engine().history().entries.size(), entries);
}

} // namespace
} // namespace brivel
