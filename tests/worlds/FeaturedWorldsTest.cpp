// SPDX-License-Identifier: MIT
#include "worlds/FeaturedWorlds.h"

#include "account/AccountClient.h"
#include "art/pipeline/ArtCache.h"
#include "foundation/AppFolders.h"
#include "living/LivingWorldsController.h"
#include "worlds/WorldLibrary.h"
#include "worlds/WorldThumbnailRendering.h"
#include "worlds/WorldsController.h"

#include "support/Await.h"
#include "support/FakeHttpServer.h"
#include "support/HangGuard.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "worlds/FakeLivingWorlds.h"
#include "worlds/FeaturedTestSupport.h"
#include "worlds/WorldEngineFixture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace brivel {
namespace {

/// Renders nothing: the featured tests never look at My Worlds thumbnails.
class NoThumbnailRenderer final : public WorldThumbnailRendering
{
public:
    bool render(const DesktopStyle &, const QString &) override { return false; }
};

QByteArray pngOfColour(Qt::GlobalColor colour)
{
    QImage image(32, 20, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

class FeaturedWorldsTest : public test::WorldEngineTest
{
protected:
    FeaturedWorldsTest()
    {
        m_keptWorlds.into = &m_library;
        m_server.setHandler([this](const test::FakeHttpServer::Request &request) {
            const auto it = m_files.constFind(request.path);
            if (it == m_files.cend())
                return test::FakeHttpServer::Response::text(QStringLiteral("missing"), 404);
            test::FakeHttpServer::Response response{200, {}, *it};
            response.delay = m_delay;
            return response;
        });
        m_worlds.setFeatured(&m_featured);
    }
    ~FeaturedWorldsTest() override
    {
        (void)QTest::qWaitFor([this] { return !m_featured.applying(); });
    }

    /// A starter served by the fake server: its record, its painting's manifest and its thumbnail,
    /// and a living clip when `living`.
    StarterWorld servedStarter(const QString &slug, const QString &name, bool living)
    {
        const QString base = QStringLiteral("/s/") + slug + QLatin1Char('/');
        m_files.insert(base + QStringLiteral("world.json"),
                       test::compactJson(test::serverWorldJson(slug)));
        ArtCache::Manifest manifest;
        manifest.id = test::starterArtID(slug);
        manifest.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
        m_files.insert(base + QStringLiteral("manifest.json"),
                       test::compactJson(manifest.toJson()));
        m_files.insert(base + QStringLiteral("thumbnail.png"), pngOfColour(Qt::darkGreen));
        QMap<QString, QString> art{
            {QStringLiteral("world.json"),
             m_server.url(base + QStringLiteral("world.json")).toString()},
            {QStringLiteral("art/manifest.json"),
             m_server.url(base + QStringLiteral("manifest.json")).toString()},
            {QStringLiteral("thumbnail.png"),
             m_server.url(base + QStringLiteral("thumbnail.png")).toString()},
        };
        if (living) {
            m_files.insert(base + QStringLiteral("source.mp4"), "clip");
            art.insert(QStringLiteral("living/source.mp4"),
                       m_server.url(base + QStringLiteral("source.mp4")).toString());
        }
        return test::starterWorld(slug, name, art, QStringLiteral("a wish for ") + name);
    }

    QString artManifest(const QString &slug) const
    {
        return appSupportFolder() + QStringLiteral("/art/") + test::starterArtID(slug)
               + QStringLiteral("/manifest.json");
    }

    WorldLibrary m_library{WorldLibraryStore(WorldLibraryStore::defaultRoot()),
                           ArtCache(ArtCache::defaultRoot()), std::nullopt, &m_clock};
    NoThumbnailRenderer m_renderer;
    WorldsController m_worlds{&m_library, &engine(), &m_renderer};
    test::FakeHttpServer m_server;
    QNetworkAccessManager m_session;
    AccountClient m_client{
        AccountConfig{m_server.url(QStringLiteral("/fn")), QStringLiteral("brivel"), std::nullopt},
        &m_session};
    FeaturedWorlds m_featured{
        appSupportFolder(), &m_worlds,
        [client = m_client](QUrl url, CancelToken cancel) { return client.download(url, cancel); }};
    QHash<QString, QByteArray> m_files;
    std::chrono::milliseconds m_delay{0};
};

TEST_F(FeaturedWorldsTest, EntriesAreTheSafeStartersWithAnAnimatedTileForEachLivingClip)
{
    const QMap<QString, QString> clip{
        {QStringLiteral("living/source.mp4"), QStringLiteral("https://x/c.mp4")}};
    const QMap<QString, QString> manifestOnly{
        {QStringLiteral("living/manifest.json"), QStringLiteral("https://x/m")}};
    const QList<FeaturedEntry> entries = FeaturedWorlds::makeEntries({
        test::starterWorld(QStringLiteral("Summer"), QStringLiteral("Summer")),
        test::starterWorld(QStringLiteral("a b"), QStringLiteral("Spaced")),
        test::starterWorld(QString(), QStringLiteral("Empty")),
        test::starterWorld(QStringLiteral("fjord"), QStringLiteral("Fjord"), clip),
        test::starterWorld(QStringLiteral("dune"), QStringLiteral("Dune"), manifestOnly),
    });
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].id(), QStringLiteral("starter-fjord"));
    EXPECT_EQ(entries[0].displayName(), QStringLiteral("Fjord"));
    EXPECT_EQ(entries[1].id(), QStringLiteral("starter-fjord-animated"));
    EXPECT_EQ(entries[1].displayName(), QStringLiteral("Fjord \u00B7 Animated"));
    EXPECT_EQ(entries[2], (FeaturedEntry{entries[2].starter, false}));
    EXPECT_EQ(entries[2].starter.slug, QStringLiteral("dune"));

    EXPECT_EQ(m_worlds.featured(), &m_featured);
    QSignalSpy changed(&m_featured, &FeaturedWorlds::entriesChanged);
    m_featured.setEntries(entries);
    m_featured.setEntries(entries);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(FeaturedWorldsTest, AppliesOneTileAtATimeInstallingItsWorldOnlyWhenMissing)
{
    const StarterWorld dawn = servedStarter(QStringLiteral("dawn"), QStringLiteral("Dawn"), false);
    const StarterWorld dusk = servedStarter(QStringLiteral("dusk"), QStringLiteral("Dusk"), false);
    const FeaturedEntry dawnTile{dawn, false};
    test::LogCapture log;

    m_delay = std::chrono::milliseconds(50);
    m_featured.apply(dawnTile);
    EXPECT_EQ(m_featured.applying(), QStringLiteral("starter-dawn"));
    EXPECT_FALSE(m_featured.isApplied(dawnTile));
    // A second tile meanwhile does nothing.
    test::await(m_featured.apply({dusk, false}));
    EXPECT_EQ(m_featured.applying(), QStringLiteral("starter-dawn"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_featured.applying(); }));

    const std::optional<World> saved = m_library.worldForID(QStringLiteral("featured-dawn"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, QStringLiteral("Dawn"));
    EXPECT_EQ(m_worlds.onScreenRecipeID(), saved->recipeID);
    EXPECT_TRUE(m_featured.isApplied(dawnTile));
    EXPECT_FALSE(m_featured.isApplied({dusk, false}));
    EXPECT_TRUE(QFileInfo::exists(artManifest(QStringLiteral("dawn"))));
    EXPECT_FALSE(m_library.worldForID(QStringLiteral("featured-dusk")));
    EXPECT_TRUE(
        log.contains(QStringLiteral("Installed featured world dawn"), QStringLiteral("Snapshots")));
    EXPECT_TRUE(log.contains(QStringLiteral("Applied featured world \u201CDawn\u201D: "),
                             QStringLiteral("Snapshots")));
    for (const test::FakeHttpServer::Request &request : m_server.requests())
        EXPECT_TRUE(request.path.startsWith(QStringLiteral("/s/dawn/")))
            << qPrintable(request.path);

    // Installed: applying again fetches nothing.
    m_delay = std::chrono::milliseconds(0);
    const int requests = m_server.requestCount();
    test::await(m_featured.apply({dusk, false}));
    test::await(m_featured.apply(dawnTile));
    const int afterDusk = m_server.requestCount();
    test::await(m_featured.apply(dawnTile));
    EXPECT_EQ(m_server.requestCount(), afterDusk);
    EXPECT_GT(afterDusk, requests);
    EXPECT_TRUE(m_featured.isApplied(dawnTile));

    // A painting whose manifest is gone is installed again from scratch.
    ASSERT_TRUE(QFile::remove(artManifest(QStringLiteral("dawn"))));
    EXPECT_FALSE(m_featured.installedWorld(dawn));
    // A FIFO in its place is no manifest either, and is never waited on (issue 76).
    const QString fifo = artManifest(QStringLiteral("dawn"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const auto installed = test::withoutHanging(
        fifo, [&] { return m_featured.installedWorld(dawn).has_value(); });
    ASSERT_TRUE(installed.has_value()) << "the check blocked";
    EXPECT_FALSE(*installed);
    ASSERT_TRUE(QFile::remove(fifo));
    test::await(m_featured.apply(dawnTile));
    EXPECT_GT(m_server.requestCount(), afterDusk);
    EXPECT_TRUE(QFileInfo::exists(artManifest(QStringLiteral("dawn"))));
}

TEST_F(FeaturedWorldsTest, AFailedInstallSetsTheOneNoticeUntilTheNextApply)
{
    const StarterWorld dawn = servedStarter(QStringLiteral("dawn"), QStringLiteral("Dawn"), true);
    const QByteArray manifest = m_files.take(QStringLiteral("/s/dawn/manifest.json"));
    test::LogCapture log;

    test::await(m_featured.apply({dawn, true}));
    EXPECT_EQ(m_featured.notice(),
              QStringLiteral("\u201CDawn \u00B7 Animated\u201D couldn't be downloaded. "
                             "Check your connection and try again."));
    EXPECT_FALSE(m_featured.applying());
    EXPECT_FALSE(m_library.worldForID(QStringLiteral("featured-dawn")));
    EXPECT_TRUE(log.contains(QStringLiteral("Featured world dawn didn't apply: Download failed")));

    // The next apply clears it.
    m_files.insert(QStringLiteral("/s/dawn/manifest.json"), manifest);
    QSignalSpy notices(&m_featured, &FeaturedWorlds::noticeChanged);
    test::await(m_featured.apply({dawn, false}));
    EXPECT_EQ(m_featured.notice(), std::nullopt);
    EXPECT_EQ(notices.count(), 1);
    EXPECT_TRUE(m_featured.isApplied({dawn, false}));
}

TEST_F(FeaturedWorldsTest, TheTileOfALivingStarterFollowsItsWorldsLivingOrStillChoice)
{
    const StarterWorld fjord = servedStarter(QStringLiteral("fjord"), QStringLiteral("Fjord"),
                                             true);
    const FeaturedEntry still{fjord, false};
    const FeaturedEntry animated{fjord, true};

    // Without living worlds the still tile is the world, the animated one never.
    test::await(m_featured.apply(animated));
    EXPECT_TRUE(m_featured.isApplied(still));
    EXPECT_FALSE(m_featured.isApplied(animated));

    test::FakeLivingWorlds living;
    m_worlds.setLiving(&living);
    EXPECT_TRUE(m_featured.isApplied(still));
    test::await(m_featured.apply(animated));
    EXPECT_EQ(living.reloads, 1);
    EXPECT_EQ(living.living.value(QStringLiteral("featured-fjord")), true);
    EXPECT_FALSE(m_featured.isApplied(still));
    EXPECT_TRUE(m_featured.isApplied(animated));

    test::await(m_featured.apply(still));
    EXPECT_EQ(living.living.value(QStringLiteral("featured-fjord")), false);
    EXPECT_TRUE(m_featured.isApplied(still));
    EXPECT_FALSE(m_featured.isApplied(animated));
    m_worlds.setLiving(nullptr);
}

TEST_F(FeaturedWorldsTest, LoadsEachThumbnailOnceAndRetriesOneThatWasNoPicture)
{
    const StarterWorld dawn = servedStarter(QStringLiteral("dawn"), QStringLiteral("Dawn"), false);
    const StarterWorld dusk = servedStarter(QStringLiteral("dusk"), QStringLiteral("Dusk"), false);
    const StarterWorld unsafe = test::starterWorld(QStringLiteral("Bad"), QStringLiteral("Bad"),
                                                   dawn.art);
    // A login page answered with status 200 in place of the picture.
    m_files.insert(QStringLiteral("/s/dusk/thumbnail.png"), "<html><body>Sign in</body></html>");
    const QString duskFile = appSupportFolder() + QStringLiteral("/featured/dusk.png");

    test::await(m_featured.loadThumbnails({dawn, dusk, unsafe}));
    EXPECT_EQ(m_featured.thumbnailRevision(), 1);
    ASSERT_TRUE(m_featured.thumbnail(dawn));
    EXPECT_EQ(m_featured.thumbnail(dawn)->pixelColor(1, 1), QColor(Qt::darkGreen));
    EXPECT_FALSE(m_featured.thumbnail(dusk));
    EXPECT_FALSE(QFileInfo::exists(duskFile));
    EXPECT_EQ(m_server.requestCount(), 2);

    m_files.insert(QStringLiteral("/s/dusk/thumbnail.png"), pngOfColour(Qt::darkBlue));
    test::await(m_featured.loadThumbnails({dawn, dusk, unsafe}));
    EXPECT_EQ(m_featured.thumbnailRevision(), 2);
    EXPECT_TRUE(m_featured.thumbnail(dusk));
    EXPECT_EQ(m_server.requestCount(), 3);

    test::await(m_featured.loadThumbnails({dawn, dusk}));
    EXPECT_EQ(m_featured.thumbnailRevision(), 2);
    EXPECT_EQ(m_server.requestCount(), 3);
}

} // namespace
} // namespace brivel
