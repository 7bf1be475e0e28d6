// SPDX-License-Identifier: MIT
#include "ai/AccountAIRoute.h"
#include "ai/AnthropicClient.h"
#include "ai/DescribedErrorPrinting.h"
#include "ai/FakeAccountAIServices.h"
#include "support/Await.h"
#include "support/FakeHttpServer.h"
#include "support/FakeSleeper.h"
#include "support/LogCapture.h"

#include <QJsonArray>
#include <QNetworkAccessManager>

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {

namespace {

using namespace std::chrono_literals;
using test::FakeAccountAIServices;
using test::FakeHttpServer;
using Response = FakeHttpServer::Response;
using Pauses = QList<std::chrono::milliseconds>;

const QString messagesPath = QStringLiteral("/fn/ai-proxy/anthropic/v1/messages");

Response successResponse()
{
    return Response::json(QJsonObject{
        {"id", "msg_1"},
        {"model", "claude-test"},
        {"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", "hi"}},
                               QJsonObject{{"type", "tool_use"},
                                           {"name", "plan"},
                                           {"input", QJsonObject{{"a/b", 1}}}}}},
        {"stop_reason", "tool_use"},
        {"usage", QJsonObject{{"input_tokens", 3}, {"output_tokens", 4}}},
    });
}

Response errorEnvelope(int status, const QString &message)
{
    return Response::json(QJsonObject{{"type", "error"},
                                      {"error", QJsonObject{{"type", "invalid_request_error"},
                                                            {"message", message}}}},
                          status);
}

AnthropicMessagesRequest sampleClientRequest()
{
    AnthropicMessagesRequest request;
    request.model = QStringLiteral("claude-test");
    request.maxTokens = 100;
    request.messages = {AnthropicMessage::userContent({}, QStringLiteral("Paint a/b"))};
    request.toolChoice = AnthropicToolChoice::tool(QStringLiteral("plan"));
    return request;
}

/// Answers a fixed endpoint (or fails as signed out when there is none).
class FixedMessagesRoute final : public AIRouting
{
public:
    explicit FixedMessagesRoute(std::optional<AIProxyEndpoint> endpoint)
        : m_endpoint(std::move(endpoint))
    {
    }
    QCoro::Task<std::optional<AIProxyEndpoint>> endpoint(AIProvider, QString) override
    {
        const std::optional<AIProxyEndpoint> endpoint =
            m_endpoint; // co_return would move the member
        co_return endpoint;
    }
    QCoro::Task<std::optional<AIProxyEndpoint>> touchUpEndpoint(QString, QString) override
    {
        co_return std::nullopt;
    }

private:
    std::optional<AIProxyEndpoint> m_endpoint;
};

class AnthropicClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.isListening());
        m_account->functions = m_server.url(QStringLiteral("/fn"));
    }

    AnthropicMessagesResponse send(AnthropicMessagesRequest request = sampleClientRequest())
    {
        return test::await(m_client.send(std::move(request)));
    }

    /// The error the call ends with; fails the test when it succeeds or throws anything else.
    AnthropicError failure(AnthropicMessagesRequest request = sampleClientRequest())
    {
        try {
            send(std::move(request));
        } catch (const AnthropicError &error) {
            return error;
        }
        ADD_FAILURE() << "expected an AnthropicError";
        return AnthropicError::invalidResponse(QStringLiteral("no failure"));
    }

    FakeHttpServer m_server;
    QNetworkAccessManager m_session;
    std::shared_ptr<test::FakeSleeper> m_sleeper = std::make_shared<test::FakeSleeper>();
    std::shared_ptr<FakeAccountAIServices> m_account = std::make_shared<FakeAccountAIServices>();
    std::shared_ptr<AccountAIRoute> m_route = std::make_shared<AccountAIRoute>(
        m_account, FakeAccountAIServices::sessionsOf(m_account), [](AIProvider) { return false; });
    std::optional<QString> m_key;
    AnthropicClient m_client{&m_session, [this] { return m_key; }, m_route, m_sleeper};
};

TEST_F(AnthropicClientTest, ProxiedRequestGoesToTheAccountProxyWithTheProtocolHeaders)
{
    m_key = QStringLiteral("sk-local-key"); // held, but the proxied route never sends it
    test::await(m_route->beginWorld(AppWorldBrief{QStringLiteral("world-A"), JSONValue()}));
    m_server.enqueue(successResponse());
    AnthropicMessagesRequest request = sampleClientRequest();
    request.fallbacks = QStringLiteral("default");
    request.speed = QStringLiteral("fast");

    const AnthropicMessagesResponse response = send(request);

    EXPECT_EQ(response.id, "msg_1");
    EXPECT_EQ(response.stopReason, "tool_use");
    EXPECT_EQ(response.usage.outputTokens, 4);
    EXPECT_EQ(response.toolInput(QStringLiteral("plan")),
              JSONValue(JSONValue::Object{{QStringLiteral("a/b"), 1}}));

    ASSERT_EQ(m_server.requestCount(), 1);
    const FakeHttpServer::Request sent = m_server.requests().first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, messagesPath.toUtf8());
    EXPECT_EQ(sent.header("anthropic-version"), "2026-10-21");
    EXPECT_EQ(sent.header("content-type"), "application/json");
    EXPECT_EQ(sent.header("authorization"), "Bearer access-A");
    EXPECT_EQ(sent.header("x-brivel-world"), "token-1");
    EXPECT_FALSE(sent.hasHeader("x-api-key"));
    EXPECT_FALSE(sent.hasHeader("cookie"));
    EXPECT_EQ(sent.header("anthropic-beta"),
              "server-side-fallback-2026-07-01,fast-mode-2026-02-01");
    EXPECT_EQ(sent.body, request.encoded().value());
    EXPECT_TRUE(sent.body.contains("Paint a\\/b"));
}

TEST_F(AnthropicClientTest, BetaHeaderListsOnlyTheFeaturesInUse)
{
    struct Case
    {
        bool fallbacks;
        bool speed;
        QByteArray want; // empty: no header at all
    };
    const Case cases[] = {
        {false, false, {}},
        {true, false, "server-side-fallback-2026-07-01"},
        {false, true, "fast-mode-2026-02-01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.want.toStdString());
        AnthropicMessagesRequest request = sampleClientRequest();
        if (c.fallbacks)
            request.fallbacks = QStringLiteral("default");
        if (c.speed)
            request.speed = QStringLiteral("fast");
        m_server.enqueue(successResponse());
        send(request);
        const FakeHttpServer::Request sent = m_server.requests().last();
        EXPECT_EQ(sent.hasHeader("anthropic-beta"), !c.want.isEmpty());
        EXPECT_EQ(sent.header("anthropic-beta"), c.want);
    }
}

TEST_F(AnthropicClientTest, RateLimitsWaitWhatTheServiceAsksUpToEightSeconds)
{
    struct Case
    {
        const char *retryAfter; // nullptr: no header
        Pauses pauses;
    };
    const Case cases[] = {
        {"30", {8000ms}},
        {"2.5", {2500ms}},
        {"-4", {0ms}},
        {"Wed, 21 Oct 2026 07:28:00 GMT", {750ms}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.retryAfter);
        auto sleeper = std::make_shared<test::FakeSleeper>();
        m_client = AnthropicClient(&m_session, {}, m_route, sleeper);
        const int before = m_server.requestCount();
        m_server.enqueue(Response::text(QStringLiteral("slow down"), 429)
                             .withHeader("retry-after", c.retryAfter));
        m_server.enqueue(successResponse());
        EXPECT_EQ(send().id, "msg_1");
        EXPECT_EQ(m_server.requestCount() - before, 2);
        EXPECT_EQ(sleeper->requested(), c.pauses);
    }
}

TEST_F(AnthropicClientTest, RetryableFailuresBackOffAndStopAfterThreeRequests)
{
    test::LogCapture log;
    for (int i = 0; i < 3; ++i)
        m_server.enqueue(Response::text(QStringLiteral("busy"), 429));
    EXPECT_EQ(failure(), AnthropicError::rateLimited(std::nullopt));
    EXPECT_EQ(m_server.requestCount(), 3);
    EXPECT_EQ(m_sleeper->requested(), (Pauses{750ms, 1500ms}));
    EXPECT_TRUE(log.contains(
        QStringLiteral(
            "Model request failed (rateLimited(retryAfter: none)); retrying in 0.750000s"),
        QStringLiteral("WishInterpreter")));
    // Each attempt asked the route again.
    EXPECT_EQ(m_account->sessionLookups, 3);
}

TEST_F(AnthropicClientTest, OverloadAndServerErrorsAreRetried)
{
    for (int i = 0; i < 3; ++i)
        m_server.enqueue(errorEnvelope(529, QStringLiteral("Overloaded")));
    EXPECT_EQ(failure(), AnthropicError::overloaded());
    EXPECT_EQ(m_server.requestCount(), 3);

    test::LogCapture log;
    m_server.enqueue(Response::text(QStringLiteral("<html>bad gateway</html>"), 503));
    m_server.enqueue(successResponse());
    EXPECT_EQ(send().id, "msg_1");
    EXPECT_EQ(m_server.requestCount(), 5);
    EXPECT_TRUE(log.contains(QStringLiteral("server(503, \"HTTP 503\")")));
}

TEST_F(AnthropicClientTest, FinalFailuresAreThrownAfterOneRequest)
{
    struct Case
    {
        const char *name;
        Response response;
        AnthropicError want;
    };
    const Case cases[] = {
        {"400 envelope", errorEnvelope(400, QStringLiteral("bad")),
         AnthropicError::invalidRequest(400, QStringLiteral("bad"))},
        {"400 empty", Response::text(QString(), 400),
         AnthropicError::invalidRequest(400, QStringLiteral("HTTP 400"))},
        {"401", errorEnvelope(401, QStringLiteral("invalid x-api-key")),
         AnthropicError::authentication(QStringLiteral("invalid x-api-key"))},
        {"403 not json", Response::text(QStringLiteral("nope"), 403),
         AnthropicError::authentication(QStringLiteral("HTTP 403"))},
        {"redirect not followed",
         Response::text(QString(), 307).withHeader("location", "http://127.0.0.1:1/elsewhere"),
         AnthropicError::invalidRequest(307, QStringLiteral("HTTP 307"))},
        {"200 undecodable", Response::json(QJsonObject{{"id", "x"}}),
         AnthropicError::invalidResponse(QStringLiteral("Could not decode the response"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = m_server.requestCount();
        m_server.enqueue(c.response);
        EXPECT_EQ(failure(), c.want);
        EXPECT_EQ(m_server.requestCount() - before, 1);
    }
    EXPECT_TRUE(m_sleeper->requested().isEmpty());
}

TEST_F(AnthropicClientTest, FailuresBeforeSendingSendNothing)
{
    m_account->session.reset();
    EXPECT_EQ(failure(),
              AnthropicError::authentication(QStringLiteral("Sign in to Brivel to make wishes")));

    // The direct route without a key of the user's own.
    m_client.setRoute(std::make_shared<DirectAIRoute>());
    EXPECT_EQ(failure(), AnthropicError::missingAPIKey());

    m_client.setRoute(std::make_shared<FixedMessagesRoute>(
        AIProxyEndpoint{QUrl(QStringLiteral("http://proxy.example/v1/messages")), {}}));
    EXPECT_EQ(failure(), AnthropicError::invalidRequest(0, QStringLiteral("Bad endpoint")));

    m_client.setRoute(m_route);
    m_account->signInAs(QStringLiteral("a@example.com"), QStringLiteral("access-A"));
    AnthropicMessagesRequest unencodable = sampleClientRequest();
    unencodable.tools = {
        AnthropicTool{QStringLiteral("plan"), QStringLiteral("d"),
                      JSONValue(JSONValue::Object{{QStringLiteral("n"), JSONValue(qInf())}})}};
    EXPECT_EQ(failure(unencodable),
              AnthropicError::invalidRequest(0, QStringLiteral("Could not encode the request")));

    EXPECT_EQ(m_server.requestCount(), 0);
    EXPECT_TRUE(m_sleeper->requested().isEmpty());
}

TEST_F(AnthropicClientTest, TransportFailuresAreRetriedAndTimeoutsToldApart)
{
    // The time-out leaves the fake server room to take each request in on a loaded machine.
    m_client.setRequestTimeout(500ms);
    m_server.setHandler(
        [](const FakeHttpServer::Request &) { return successResponse().withDelay(5s); });
    EXPECT_EQ(failure(), AnthropicError::timeout());
    EXPECT_EQ(m_server.requestCount(), 3);
    EXPECT_EQ(m_sleeper->requested(), (Pauses{750ms, 1500ms}));

    m_server.setHandler([](const FakeHttpServer::Request &) { return Response::dropped(); });
    const AnthropicError dropped = failure();
    EXPECT_EQ(dropped.code(), AnthropicError::Code::Network);
    EXPECT_FALSE(dropped.message().isEmpty());
    EXPECT_EQ(m_sleeper->requested().size(), 4);
}

TEST_F(AnthropicClientTest, AnAnswerThatNeverEndsOrNeverStopsGrowingEndsTheCall)
{
    // A byte every 100 ms keeps the idle time-out from ever firing; the call's deadline ends it,
    // retries included.
    m_client.setRequestTimeout(1s);
    m_client.setAnswerDeadline(1500ms);
    m_server.setHandler(
        [](const FakeHttpServer::Request &) { return successResponse().withTrickle(100ms); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(failure(), AnthropicError::timeout());
    EXPECT_LT(clock.elapsed(), 5000);

    // An answer larger than any Messages answer is not read to its end.
    m_client.setAnswerDeadline(60s);
    m_server.setHandler([](const FakeHttpServer::Request &) {
        Response huge = successResponse();
        huge.body = QByteArray(AnthropicClient::maxAnswerBytes + 1024, ' ') + huge.body;
        return huge;
    });
    const AnthropicError tooLarge = failure();
    EXPECT_EQ(tooLarge.code(), AnthropicError::Code::InvalidResponse);
    EXPECT_TRUE(tooLarge.message().contains(QStringLiteral("larger than 16 MB")))
        << qPrintable(tooLarge.message());
    EXPECT_EQ(m_server.requestCount(), 1 + 1) << "not retried";
}

} // namespace
} // namespace brivel
