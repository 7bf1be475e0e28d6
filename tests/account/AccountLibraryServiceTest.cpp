// SPDX-License-Identifier: MIT
#include "account/AccountFailure.h"
#include "account/AccountLibraryService.h"
#include "support/FakeHttpServer.h"

#include <QJsonArray>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace brivel {

namespace {

using test::accountFailure;
using test::FakeHttpServer;
using LibraryResponse = FakeHttpServer::Response;

class AccountLibraryServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_server.isListening()); }

    QCoro::Task<AccountSession> currentSession()
    {
        ++m_sessionLookups;
        if (!m_session)
            throw AccountError::signedOut();
        const AccountSession session = *m_session;
        co_return session;
    }

    AccountLibraryService makeService()
    {
        AccountClient client(AccountConfig{m_server.url(QStringLiteral("/fn")),
                                           QStringLiteral("brivel"), std::nullopt},
                             &m_network);
        return AccountLibraryService(client, [this] { return currentSession(); });
    }

    LibraryResponse linkAnswer(const QJsonObject &links) const
    {
        return LibraryResponse::json(QJsonObject{{"links", links}});
    }

    QNetworkAccessManager m_network;
    FakeHttpServer m_server;
    std::optional<AccountSession> m_session = test::signedInSession();
    int m_sessionLookups = 0;
    AccountLibraryService m_service = makeService();
};

TEST_F(AccountLibraryServiceTest, UploadAsksForOneLinkThenPutsTheBytesThere)
{
    const QString link = m_server.url(QStringLiteral("/store/index.json?sig=abc")).toString();
    m_server.enqueue(QStringLiteral("/fn/library"), linkAnswer(QJsonObject{{"index.json", link}}));
    m_server.enqueue(QStringLiteral("/store/index.json"), LibraryResponse{200, {}, {}});

    test::await(m_service.upload(QStringLiteral("index.json"), "[]"));

    const QList<FakeHttpServer::Request> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].jsonBody(), (QJsonObject{{"op", "upload"}, {"names", "index.json"}}));
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer access-secret-1");
    EXPECT_EQ(requests[1].method, "PUT");
    EXPECT_EQ(requests[1].query.queryItemValue("sig"), "abc");
    EXPECT_EQ(requests[1].body, "[]");
    EXPECT_FALSE(requests[1].hasHeader("Authorization"));
}

TEST_F(AccountLibraryServiceTest, DownloadFetchesTheLinkedBytes)
{
    m_server.enqueue(QStringLiteral("/fn/library"),
                     linkAnswer(QJsonObject{
                         {"a.png", m_server.url(QStringLiteral("/store/a.png")).toString()}}));
    m_server.enqueue(QStringLiteral("/store/a.png"), LibraryResponse{200, {}, "png bytes"});
    EXPECT_EQ(test::await(m_service.download(QStringLiteral("a.png"))), "png bytes");
    EXPECT_EQ(m_server.requests().first().jsonBody(),
              (QJsonObject{{"op", "download"}, {"names", "a.png"}}));
}

TEST_F(AccountLibraryServiceTest, WithoutAUsableLinkNothingIsTransferred)
{
    const std::pair<const char *, LibraryResponse> cases[] = {
        {"no_links", LibraryResponse::json(QJsonObject{})},
        {"other_name", linkAnswer(QJsonObject{{"b.png", "https://store.example/b"}})},
        {"empty_text", linkAnswer(QJsonObject{{"a,b.png", ""}})},
        {"split_name", linkAnswer(QJsonObject{{"a", "https://store.example/a"},
                                              {"b.png", "https://store.example/b"}})},
        // The link would receive the art in the clear, or write it to this machine.
        {"plain_http", linkAnswer(QJsonObject{{"a,b.png", "http://store.example/a"}})},
        {"local_file", linkAnswer(QJsonObject{{"a,b.png", "file:///tmp/a"}})},
    };
    for (const auto &[name, answer] : cases) {
        SCOPED_TRACE(name);
        const int before = m_server.requestCount();
        m_server.enqueue(answer);
        EXPECT_EQ(accountFailure(m_service.upload(QStringLiteral("a,b.png"), "bytes")),
                  AccountError::server(QStringLiteral("No link")));
        EXPECT_EQ(m_server.requestCount(), before + 1);
        EXPECT_EQ(m_server.requests().last().jsonBody().value("names"), "a,b.png");
    }
}

TEST_F(AccountLibraryServiceTest, ListAnswersTheStoredNames)
{
    m_server.enqueue(
        LibraryResponse::json(QJsonObject{{"names", QJsonArray{"a.png", "index.json"}}}));
    EXPECT_EQ(test::await(m_service.list()), (QStringList{"a.png", "index.json"}));
    EXPECT_EQ(m_server.requests().last().jsonBody(), (QJsonObject{{"op", "list"}, {"names", ""}}));
    m_server.enqueue(LibraryResponse::json(QJsonObject{}));
    EXPECT_EQ(test::await(m_service.list()), QStringList());
}

TEST_F(AccountLibraryServiceTest, SignedOutSendsNothing)
{
    m_session.reset();
    EXPECT_EQ(accountFailure(m_service.list()), AccountError::signedOut());
    EXPECT_EQ(accountFailure(m_service.upload(QStringLiteral("a.png"), "x")),
              AccountError::signedOut());
    EXPECT_EQ(accountFailure(m_service.download(QStringLiteral("a.png"))),
              AccountError::signedOut());
    EXPECT_EQ(m_sessionLookups, 3);
    EXPECT_EQ(m_server.requestCount(), 0);
}

} // namespace

} // namespace brivel
