// SPDX-License-Identifier: MIT
#include "account/AccountControllerFixture.h"
#include "worlds/WorldImporter.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::FakeHttpServer;
using namespace std::chrono_literals;

/// Records the worlds it is asked to import; fails with `failure` when one is set.
class RecordingImporter final : public WorldImporter
{
public:
    QCoro::Task<> importWorld(ClaimedWorld world) override
    {
        imported.append(world.id);
        if (failure)
            throw *failure;
        co_return;
    }

    QStringList imported;
    std::optional<AccountError> failure;
};

class AccountRefreshTest : public test::AccountControllerFixture
{
protected:
    std::unique_ptr<AccountController> signedInController()
    {
        storeSession(sessionEnding(30 * 24 * 3600));
        return makeController();
    }
    static QJsonObject starterJson(const QString &id, std::optional<int> sort)
    {
        QJsonObject starter{{QStringLiteral("id"), id},
                            {QStringLiteral("slug"), id},
                            {QStringLiteral("name"), id},
                            {QStringLiteral("recipe"), QJsonObject{}},
                            {QStringLiteral("art"), QJsonObject{}}};
        if (sort)
            starter.insert(QStringLiteral("sort"), *sort);
        return starter;
    }
    static QStringList ids(const QList<StarterWorld> &starters)
    {
        QStringList list;
        for (const StarterWorld &starter : starters)
            list.append(starter.id);
        return list;
    }
};

TEST_F(AccountRefreshTest, WhileOfflineTheRefreshWaitsLongerEachTimeUpToAMinute)
{
    auto account = signedInController();
    QSignalSpy working(account.get(), &AccountController::isWorkingChanged);
    // Offline for the first seven attempts (every connection dropped, resends included).
    m_server.setHandler([this](const FakeHttpServer::Request &request) {
        if (m_sleeper.requested().size() < 7)
            return FakeHttpServer::Response::dropped();
        if (request.path.endsWith(QLatin1String("claim-worlds")))
            return worldsAnswer({claimedWorldJson(QStringLiteral("w1"), QStringLiteral("web"))});
        return FakeHttpServer::Response::json(QJsonObject{{QStringLiteral("video"), true}});
    });

    account->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return account->videoAvailable(); }, 20'000));

    EXPECT_EQ(m_sleeper.requested(),
              (QList<std::chrono::milliseconds>{2s, 4s, 8s, 16s, 32s, 60s, 60s}));
    EXPECT_EQ(account->worlds().size(), 1);
    EXPECT_EQ(account->message(), std::nullopt);
    EXPECT_EQ(working.count(), 0) << "a background refresh is not a user action";
}

TEST_F(AccountRefreshTest, ARefreshStopsSilentlyOnAnyOtherFailure)
{
    const QList<FakeHttpServer::Response> answers = {
        FakeHttpServer::Response::json(QJsonObject{}, 401),
        FakeHttpServer::Response::json(
            QJsonObject{{QStringLiteral("message"), QStringLiteral("Nope")}}, 500),
    };
    for (const FakeHttpServer::Response &answer : answers) {
        SCOPED_TRACE(answer.status);
        auto account = signedInController();
        const int before = m_server.requestCount();
        m_server.enqueue(path("claim-worlds"), answer);
        account->refresh();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.requestCount() == before + 1; }));
        QTest::qWait(50); // room for a retry, which must not come
        EXPECT_EQ(m_server.requestCount(), before + 1) << "no retry";
        EXPECT_TRUE(m_sleeper.requested().isEmpty());
        EXPECT_EQ(account->message(), std::nullopt);
    }

    m_secrets = std::make_shared<InMemorySecretBackend>();
    auto signedOut = makeController();
    const int before = m_server.requestCount();
    signedOut->refresh();
    QTest::qWait(50); // room for a request, which must not come
    EXPECT_EQ(m_server.requestCount(), before) << "no session, no request";
}

TEST_F(AccountRefreshTest, AReloadSortsTheStartersAndTellsOnlyOfChangedLists)
{
    auto account = signedInController();
    QList<QStringList> told;
    int ready = 0;
    account->setOnStarters(
        [&](const QList<StarterWorld> &starters) { told.append(ids(starters)); });
    account->setOnSessionReady([&](const AccountSession &) { ++ready; });
    const QJsonArray starters{
        starterJson(QStringLiteral("three"), 3), starterJson(QStringLiteral("none"), std::nullopt),
        starterJson(QStringLiteral("one-a"), 1), starterJson(QStringLiteral("one-b"), 1)};
    const QStringList sorted{QStringLiteral("one-a"), QStringLiteral("one-b"),
                             QStringLiteral("three"), QStringLiteral("none")};

    for (int reload = 0; reload < 2; ++reload) {
        queueReload(worldsAnswer({}, starters));
        account->refresh();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ready == reload + 1; }));
    }
    EXPECT_EQ(ids(account->starters()), sorted);
    EXPECT_EQ(told, QList<QStringList>{sorted}) << "the second, equal answer tells nobody";

    // An answer without starters empties the list, and says so.
    queueReload(worldsAnswer());
    account->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready == 3; }));
    EXPECT_EQ(told.size(), 2);
    EXPECT_TRUE(told.last().isEmpty());
}

TEST_F(AccountRefreshTest, TheWaitingWorldIsTheFirstWebsiteWorldNotYetApplied)
{
    auto account = signedInController();
    account->setWorlds({});
    EXPECT_EQ(account->waitingWorld(), std::nullopt);

    queueReload(worldsAnswer({claimedWorldJson(QStringLiteral("capital"), QStringLiteral("Web")),
                              claimedWorldJson(QStringLiteral("applied"), QStringLiteral("web")),
                              claimedWorldJson(QStringLiteral("waiting"), QStringLiteral("web")),
                              claimedWorldJson(QStringLiteral("later"), QStringLiteral("web"))}));
    account->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return account->worlds().size() == 4; }));
    ASSERT_TRUE(account->waitingWorld());
    EXPECT_EQ(account->waitingWorld()->id, QStringLiteral("applied")) << "nothing applied yet";

    m_defaults.set(QLatin1String(AccountController::appliedWorldsKey),
                   QStringList{QStringLiteral("applied")});
    ASSERT_TRUE(account->waitingWorld());
    EXPECT_EQ(account->waitingWorld()->id, QStringLiteral("waiting"));
}

TEST_F(AccountRefreshTest, ApplyingAWorldRecordsItOnlyWhenTheImportWorked)
{
    auto account = signedInController();
    const ClaimedWorld world = *ClaimedWorld::fromJson(
        claimedWorldJson(QStringLiteral("w1"), QStringLiteral("web")));

    test::await(account->applyWorld(world));
    EXPECT_EQ(m_server.requestCount(), 0) << "without an importer nothing happens";

    auto importer = std::make_shared<RecordingImporter>();
    account->setImporter(importer);
    importer->failure = AccountError::server(QStringLiteral("That world is gone."));
    test::await(account->applyWorld(world));
    EXPECT_EQ(account->message(), QStringLiteral("That world is gone."));
    EXPECT_FALSE(m_defaults.contains(QLatin1String(AccountController::appliedWorldsKey)));

    importer->failure.reset();
    queueReload();
    test::await(account->applyWorld(world));
    m_server.enqueue(path("claim-worlds"), FakeHttpServer::Response::json(QJsonObject{}, 500));
    test::await(account->applyWorld(world)); // a failed reload afterwards is dropped
    EXPECT_EQ(importer->imported,
              (QStringList{QStringLiteral("w1"), QStringLiteral("w1"), QStringLiteral("w1")}));
    EXPECT_EQ(m_defaults.array(QLatin1String(AccountController::appliedWorldsKey)),
              (QVariantList{QStringLiteral("w1"), QStringLiteral("w1")}));
    EXPECT_EQ(account->message(), std::nullopt);
    EXPECT_FALSE(account->isWorking());
}

} // namespace
} // namespace brivel
