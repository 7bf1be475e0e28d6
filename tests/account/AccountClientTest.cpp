// SPDX-License-Identifier: MIT
#include "account/AccountClient.h"
#include "account/AccountFailure.h"
#include "support/FakeHttpServer.h"
#include "support/LogCapture.h"

#include <QFile>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brivel {

namespace {

using namespace std::chrono_literals;
using test::accountFailure;
using test::FakeHttpServer;
using test::signedInSession;
using ClientResponse = FakeHttpServer::Response;

class AccountClientTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_server.isListening()); }

    AccountConfig config() const
    {
        return AccountConfig{m_server.url(QStringLiteral("/fn/v1")), QStringLiteral("brivel"),
                             std::nullopt};
    }
    FakeHttpServer::Request onlyRequest() const
    {
        EXPECT_EQ(m_server.requestCount(), 1);
        return m_server.requests().value(0);
    }

    QNetworkAccessManager m_session;
    FakeHttpServer m_server;
    AccountClient m_client{config(), &m_session};
};

TEST_F(AccountClientTest, RequestSignInPostsTheAddressBelowTheBasePath)
{
    m_server.enqueue(ClientResponse::json(QJsonObject{}));
    EXPECT_EQ(test::await(m_client.requestSignIn(QStringLiteral("me@x.org"))), 60);
    const FakeHttpServer::Request request = onlyRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/fn/v1/request-sign-in");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_FALSE(request.hasHeader("Authorization"));
    EXPECT_EQ(request.jsonBody(), (QJsonObject{{"email", "me@x.org"}, {"to", "app"}}));

    m_server.enqueue(ClientResponse::json(QJsonObject{{"cooldownSeconds", 90}}));
    EXPECT_EQ(test::await(m_client.requestSignIn(QStringLiteral("me@x.org"))), 90);
    m_server.enqueue(ClientResponse::json(QJsonObject{{"cooldownSeconds", QJsonValue::Null}}));
    EXPECT_EQ(test::await(m_client.requestSignIn(QStringLiteral("me@x.org"))), 60);
}

TEST_F(AccountClientTest, SignInCallsSendTheirMembersAndReadTheSession)
{
    const AccountSession session = signedInSession();
    m_server.setHandler(
        [&](const FakeHttpServer::Request &) { return ClientResponse::json(session.toJson()); });

    EXPECT_EQ(test::await(m_client.verifySignIn(QStringLiteral("hash-1"))), session);
    EXPECT_EQ(
        test::await(m_client.verifySignIn(QStringLiteral("me@x.org"), QStringLiteral("123456"))),
        session);
    EXPECT_EQ(test::await(m_client.refreshSession(QStringLiteral("refresh-0"))), session);

    const QList<FakeHttpServer::Request> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].path, "/fn/v1/verify-sign-in");
    EXPECT_EQ(requests[0].jsonBody(), (QJsonObject{{"tokenHash", "hash-1"}}));
    EXPECT_EQ(requests[1].jsonBody(), (QJsonObject{{"email", "me@x.org"}, {"code", "123456"}}));
    EXPECT_EQ(requests[2].path, "/fn/v1/refresh-session");
    EXPECT_EQ(requests[2].jsonBody(), (QJsonObject{{"refreshToken", "refresh-0"}}));
    for (const FakeHttpServer::Request &request : requests)
        EXPECT_FALSE(request.hasHeader("Authorization"));
}

TEST_F(AccountClientTest, StatusesOutside2xxAreAnswersMappedToErrorsAndLoggedOnce)
{
    struct StatusCase
    {
        const char *name;
        ClientResponse response;
        AccountError expected;
    };
    const StatusCase cases[] = {
        {"conflict_message", ClientResponse::json(QJsonObject{{"message", "x"}}, 409),
         AccountError::alreadyImported(QStringLiteral("x"))},
        {"conflict_not_json", ClientResponse::text(QStringLiteral("<html>"), 409),
         AccountError::alreadyImported(QStringLiteral("This world is already in Brivel."))},
        {"unauthorized_with_message",
         ClientResponse::json(QJsonObject{{"message", "expired"}}, 401), AccountError::signedOut()},
        {"server_error_only", ClientResponse::json(QJsonObject{{"error", "e"}}, 500),
         AccountError::server(QStringLiteral("Something went wrong. Please try again."))},
        {"server_empty_message", ClientResponse::json(QJsonObject{{"message", ""}}, 500),
         AccountError::server(QString())},
        {"bad_request_message", ClientResponse::json(QJsonObject{{"message", "Bad e-mail"}}, 400),
         AccountError::server(QStringLiteral("Bad e-mail"))},
        // Not followed: the request (and a token it may carry) goes nowhere but the server.
        {"redirect", ClientResponse::json(QJsonObject{}, 302).withHeader("Location", "/elsewhere"),
         AccountError::server(QStringLiteral("Something went wrong. Please try again."))},
    };
    for (const StatusCase &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = m_server.requestCount();
        m_server.enqueue(c.response);
        test::LogCapture log;
        EXPECT_EQ(accountFailure(m_client.verifySignIn(QStringLiteral("hash"))), c.expected);
        EXPECT_EQ(m_server.requestCount(), before + 1);
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_EQ(
            log.lines()[0].message,
            QStringLiteral("Account call verify-sign-in failed: HTTP %1").arg(c.response.status));
        EXPECT_TRUE(log.lines()[0].category.endsWith("App"));
    }
}

TEST_F(AccountClientTest, AnUnreadableSuccessIsAnUnexpectedAnswerAndNotLogged)
{
    const QByteArray bodies[] = {"not json", R"({"accessToken": "a"})", "[]"};
    for (const QByteArray &body : bodies) {
        SCOPED_TRACE(body.constData());
        m_server.enqueue(ClientResponse{200, {}, body});
        test::LogCapture log;
        EXPECT_EQ(accountFailure(m_client.verifySignIn(QStringLiteral("hash"))),
                  AccountError::server(QStringLiteral("Unexpected answer")));
        EXPECT_TRUE(log.lines().isEmpty());
    }
}

TEST_F(AccountClientTest, NoAnswerIsOffline)
{
    m_server.setHandler([](const FakeHttpServer::Request &) { return ClientResponse::dropped(); });
    EXPECT_EQ(accountFailure(m_client.requestSignIn(QStringLiteral("me@x.org"))),
              AccountError::offline());

    m_server.setHandler({});
    m_client.setRequestTimeout(150ms);
    m_server.enqueue(ClientResponse::json(QJsonObject{}).withDelay(2s));
    EXPECT_EQ(accountFailure(m_client.requestSignIn(QStringLiteral("me@x.org"))),
              AccountError::offline());

    AccountClient withoutSession(config(), nullptr);
    EXPECT_EQ(accountFailure(withoutSession.requestSignIn(QStringLiteral("me@x.org"))),
              AccountError::offline());
}

TEST_F(AccountClientTest, BeginWorldSendsOnlyTheBriefsIdAndBriefUnderTheSessionsToken)
{
    const JSONValue briefJSON(
        JSONValue::Object{{QStringLiteral("id"), QStringLiteral("w-1")},
                          {QStringLiteral("brief"),
                           JSONValue::Object{{QStringLiteral("name"), QStringLiteral("Harbour")}}},
                          {QStringLiteral("extra"), true}});
    struct BeginCase
    {
        const char *name;
        std::optional<QString> claimed;
        std::optional<AppWorldBrief> brief;
        QJsonObject expectedBody;
    };
    const BeginCase cases[] = {
        {"nothing", std::nullopt, std::nullopt, QJsonObject{}},
        {"claimed_and_brief", QStringLiteral("c-9"),
         AppWorldBrief{QStringLiteral("w-1"), briefJSON},
         QJsonObject{
             {"claimedWorld", "c-9"},
             {"world", QJsonObject{{"id", "w-1"}, {"brief", QJsonObject{{"name", "Harbour"}}}}}}},
        {"brief_without_members", std::nullopt,
         AppWorldBrief{QStringLiteral("w-2"), JSONValue(JSONValue::Object{})},
         QJsonObject{
             {"world", QJsonObject{{"id", QJsonValue::Null}, {"brief", QJsonValue::Null}}}}},
        {"brief_not_an_object", QStringLiteral("c-1"),
         AppWorldBrief{QStringLiteral("w-3"), JSONValue(JSONValue::Array{})},
         QJsonObject{{"claimedWorld", "c-1"}}},
    };
    for (const BeginCase &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.enqueue(ClientResponse::json(QJsonObject{{"worldToken", "wt-1"}, {"other", 1}}));
        EXPECT_EQ(test::await(m_client.beginWorld(signedInSession(), c.claimed, c.brief)), "wt-1");
        const FakeHttpServer::Request request = m_server.requests().last();
        EXPECT_EQ(request.path, "/fn/v1/begin-world");
        EXPECT_EQ(request.header("Authorization"), "Bearer access-secret-1");
        EXPECT_EQ(request.jsonBody(), c.expectedBody);
    }

    for (const QJsonObject &answer : {QJsonObject{{"worldToken", 12}}, QJsonObject{}}) {
        m_server.enqueue(ClientResponse::json(answer));
        EXPECT_EQ(
            accountFailure(m_client.beginWorld(signedInSession(), std::nullopt, std::nullopt)),
            AccountError::server(QStringLiteral("No world token")));
    }
}

TEST_F(AccountClientTest, WorldsCapabilitiesAndLibraryCalls)
{
    m_server.enqueue(ClientResponse::json(QJsonObject{{"worlds", QJsonArray()}}));
    EXPECT_EQ(test::await(m_client.claimWorlds(QStringLiteral("tok"))), AccountWorlds{});
    FakeHttpServer::Request request = m_server.requests().last();
    EXPECT_EQ(request.path, "/fn/v1/claim-worlds");
    EXPECT_EQ(request.body, "{}");
    EXPECT_EQ(request.header("Authorization"), "Bearer tok");

    m_server.enqueue(ClientResponse::json(QJsonObject{{"video", true}}));
    EXPECT_TRUE(test::await(m_client.capabilities(QStringLiteral("tok"))).video);
    request = m_server.requests().last();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/fn/v1/ai-proxy/capabilities");
    EXPECT_FALSE(request.hasHeader("Content-Type"));
    EXPECT_TRUE(request.body.isEmpty());
    EXPECT_EQ(request.header("Authorization"), "Bearer tok");

    m_server.enqueue(ClientResponse::json(QJsonObject{}));
    test::await(m_client.library(LibraryOperation::list, {}, signedInSession()));
    EXPECT_EQ(m_server.requests().last().jsonBody(), (QJsonObject{{"op", "list"}, {"names", ""}}));
    m_server.enqueue(ClientResponse::json(QJsonObject{}));
    test::await(m_client.library(LibraryOperation::download, {"a,b", "c"}, signedInSession()));
    EXPECT_EQ(m_server.requests().last().jsonBody(),
              (QJsonObject{{"op", "download"}, {"names", "a,b,c"}}));
}

TEST_F(AccountClientTest, RegisterTouchUpWorldAnswersTrueOnlyForSuccessOrConflict)
{
    const JSONValue briefJSON(JSONValue::Object{{QStringLiteral("id"), QStringLiteral("w-1")},
                                                {QStringLiteral("brief"), JSONValue::Object{}}});
    const std::pair<int, bool> cases[] = {
        {200, true}, {204, true}, {409, true}, {401, false}, {500, false}};
    test::LogCapture log;
    for (const auto &[status, expected] : cases) {
        SCOPED_TRACE(status);
        m_server.enqueue(ClientResponse::json(QJsonObject{}, status));
        EXPECT_EQ(test::await(m_client.registerTouchUpWorld(briefJSON, signedInSession())),
                  expected);
    }
    const FakeHttpServer::Request request = m_server.requests().last();
    EXPECT_EQ(request.path, "/fn/v1/ai-proxy/touch-up/register");
    EXPECT_EQ(request.header("Authorization"), "Bearer access-secret-1");
    EXPECT_EQ(request.jsonBody(), (QJsonObject{{"world", "w-1"}, {"brief", QJsonObject{}}}));

    m_server.enqueue(ClientResponse::dropped());
    m_server.enqueue(ClientResponse::dropped());
    m_server.enqueue(ClientResponse::dropped());
    EXPECT_FALSE(test::await(m_client.registerTouchUpWorld(briefJSON, signedInSession())));

    const int before = m_server.requestCount();
    EXPECT_FALSE(test::await(
        m_client.registerTouchUpWorld(JSONValue(JSONValue::Array{}), signedInSession())));
    EXPECT_EQ(m_server.requestCount(), before);
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(AccountClientTest, DownloadAndUploadCarryNoTokenAndFailWithTheirOwnTexts)
{
    m_server.enqueue(QStringLiteral("/link/get"),
                     ClientResponse{200, {}, QByteArray("bytes\0more", 10)});
    EXPECT_EQ(test::await(m_client.download(m_server.url(QStringLiteral("/link/get?sig=1")))),
              QByteArray("bytes\0more", 10));
    m_server.enqueue(QStringLiteral("/link/put"), ClientResponse{201, {}, {}});
    test::await(m_client.upload("payload", m_server.url(QStringLiteral("/link/put?sig=2"))));
    const QList<FakeHttpServer::Request> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].method, "PUT");
    EXPECT_EQ(requests[1].body, "payload");
    for (const FakeHttpServer::Request &request : requests)
        EXPECT_FALSE(request.hasHeader("Authorization"));

    m_server.enqueue(ClientResponse::text(QStringLiteral("missing"), 404));
    EXPECT_EQ(accountFailure(m_client.download(m_server.url(QStringLiteral("/gone")))),
              AccountError::server(QStringLiteral("Download failed")));
    m_server.enqueue(ClientResponse::text(QStringLiteral("no"), 500));
    EXPECT_EQ(accountFailure(m_client.upload("x", m_server.url(QStringLiteral("/gone")))),
              AccountError::server(QStringLiteral("Upload failed")));

    m_client.setRequestTimeout(150ms);
    m_server.enqueue(ClientResponse::text(QStringLiteral("late")).withDelay(2s));
    EXPECT_EQ(accountFailure(m_client.download(m_server.url(QStringLiteral("/slow")))),
              AccountError::offline());
}

TEST_F(AccountClientTest, ACancelledDownloadStopsItsTransfer)
{
    CancelToken cancel;
    QObject::connect(&m_server, &FakeHttpServer::requestReceived, &m_server,
                     [&cancel] { cancel.cancel(); });
    m_server.enqueue(ClientResponse::text(QStringLiteral("late")).withDelay(20s));
    EXPECT_EQ(accountFailure(m_client.download(m_server.url(QStringLiteral("/slow")), cancel)),
              AccountError::offline());
    EXPECT_EQ(m_server.requestCount(), 1);

    // Cancelled before it began: no request at all.
    EXPECT_EQ(accountFailure(m_client.download(m_server.url(QStringLiteral("/slow")), cancel)),
              AccountError::offline());
    EXPECT_EQ(m_server.requestCount(), 1);
}

TEST_F(AccountClientTest, LinksThatAreNotHttpsFailBeforeAnyRequest)
{
    // Short, so that a request that should not have been made fails fast instead of hanging.
    m_client.setRequestTimeout(2s);
    QTemporaryDir folder;
    const QString localFile = folder.filePath(QStringLiteral("written-by-upload"));
    const QUrl links[] = {
        QUrl::fromLocalFile(localFile), QUrl(QStringLiteral("file:///etc/passwd")),
        QUrl(QStringLiteral("http://example.org/art.png")),
        QUrl(QStringLiteral("ftp://example.org/a")), QUrl(QStringLiteral("relative/path"))};
    for (const QUrl &link : links) {
        SCOPED_TRACE(link.toString().toStdString());
        EXPECT_EQ(accountFailure(m_client.download(link)),
                  AccountError::server(QStringLiteral("Download failed")));
        EXPECT_EQ(accountFailure(m_client.upload("secret art", link)),
                  AccountError::server(QStringLiteral("Upload failed")));
    }
    EXPECT_FALSE(QFile::exists(localFile));
    EXPECT_EQ(m_server.requestCount(), 0);
}

TEST_F(AccountClientTest, LinkRedirectsAreFollowedAtMostFiveTimesEachHopChecked)
{
    for (int hop = 1; hop <= 5; ++hop) {
        m_server.enqueue(QStringLiteral("/hop%1").arg(hop),
                         ClientResponse{302, {}, {}}.withHeader(
                             "Location", QStringLiteral("/hop%1").arg(hop + 1).toUtf8()));
    }
    m_server.enqueue(QStringLiteral("/hop6"), ClientResponse{200, {}, "arrived"});
    EXPECT_EQ(test::await(m_client.download(m_server.url(QStringLiteral("/hop1")))), "arrived");
    EXPECT_EQ(m_server.requestCount(), 6);

    m_server.setHandler([this](const FakeHttpServer::Request &request) {
        return ClientResponse{307, {}, {}}.withHeader(
            "Location", (request.path + QStringLiteral("x")).toUtf8());
    });
    EXPECT_EQ(accountFailure(m_client.upload("bytes", m_server.url(QStringLiteral("/loop")))),
              AccountError::server(QStringLiteral("Upload failed")));
    EXPECT_EQ(m_server.requestCount(), 6 + 6);
    EXPECT_EQ(m_server.requests().last().body, "bytes");

    // A signed link may not hand the download on to a local file or a plain-http host.
    m_client.setRequestTimeout(2s);
    for (const QByteArray &target :
         {QByteArray("file:///etc/passwd"), QByteArray("http://example.org/x")}) {
        SCOPED_TRACE(target.constData());
        const int before = m_server.requestCount();
        m_server.setHandler([target](const FakeHttpServer::Request &) {
            return ClientResponse{302, {}, {}}.withHeader("Location", target);
        });
        EXPECT_EQ(accountFailure(m_client.download(m_server.url(QStringLiteral("/away")))),
                  AccountError::server(QStringLiteral("Download failed")));
        EXPECT_EQ(m_server.requestCount(), before + 1);
    }
}

TEST_F(AccountClientTest, ADownloadStopsAtTheLimit)
{
    m_client.setDownloadLimit(1024);
    m_server.enqueue(ClientResponse{200, {}, QByteArray(1024, 'a')});
    EXPECT_EQ(test::await(m_client.download(m_server.url(QStringLiteral("/fits")))).size(), 1024);
    m_server.enqueue(ClientResponse{200, {}, QByteArray(4 * 1024 * 1024, 'a')});
    EXPECT_EQ(accountFailure(m_client.download(m_server.url(QStringLiteral("/huge")))),
              AccountError::server(QStringLiteral("Download failed")));
    EXPECT_EQ(AccountClient(config(), &m_session).downloadLimit(), qint64(512) * 1024 * 1024);
}

TEST_F(AccountClientTest, NoTokenLinkOrAddressReachesTheLog)
{
    test::LogCapture log;
    m_server.setHandler([](const FakeHttpServer::Request &) {
        return ClientResponse::json(QJsonObject{{"message", "nope"}}, 500);
    });
    const AccountSession session = signedInSession();
    (void)accountFailure(m_client.requestSignIn(session.email));
    (void)accountFailure(m_client.verifySignIn(QStringLiteral("hash-secret")));
    (void)accountFailure(m_client.refreshSession(session.refreshToken));
    (void)accountFailure(m_client.library(LibraryOperation::upload, {"a.png"}, session));
    (void)accountFailure(
        m_client.download(m_server.url(QStringLiteral("/signed?sig=link-secret"))));
    EXPECT_FALSE(
        test::await(m_client.registerTouchUpWorld(JSONValue(JSONValue::Object{}), session)));
    ASSERT_FALSE(log.lines().isEmpty());
    for (const test::LogCapture::Line &line : log.lines()) {
        for (const QString &secret : {session.email, session.accessToken, session.refreshToken,
                                      QStringLiteral("hash-secret"), QStringLiteral("link-secret")})
            EXPECT_FALSE(line.message.contains(secret)) << line.message.toStdString();
    }
}

} // namespace

} // namespace brivel
