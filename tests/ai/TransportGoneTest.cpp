// SPDX-License-Identifier: MIT
#include "ai/AccountAIRoute.h"
#include "ai/AnthropicClient.h"
#include "ai/FakeAccountAIServices.h"
#include "ai/GeminiVideoClient.h"
#include "ai/ModelServiceHttp.h"
#include "ai/OpenAIImageClient.h"
#include "ai/TouchUpRoute.h"
#include "support/FakeHttpServer.h"
#include "support/FakeSleeper.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {
namespace {

using namespace std::chrono_literals;
using test::FakeAccountAIServices;
using test::FakeHttpServer;
using Response = FakeHttpServer::Response;

/// How a task ended: empty while it runs, then its exception (null when it succeeded).
using Ending = std::shared_ptr<std::optional<std::exception_ptr>>;

template<typename T>
QCoro::Task<> runInto(QCoro::Task<T> task, Ending ending)
{
    try {
        co_await std::move(task);
        ending->emplace();
    } catch (...) {
        ending->emplace(std::current_exception());
    }
}

/// Every model client against a server that answers only after a long while, with the client's
/// network session destroyed as soon as the request (the one to `cutPath`) has arrived.
class TransportGoneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.isListening());
        m_account->functions = m_server.url(QStringLiteral("/fn"));
        m_server.setHandler([](const FakeHttpServer::Request &) {
            return Response::json(QJsonObject{}).withDelay(60s);
        });
        QObject::connect(&m_server, &FakeHttpServer::requestReceived, &m_server,
                         [this](const FakeHttpServer::Request &request) {
                             if (request.path == m_cutPath)
                                 delete m_session.data();
                         });
    }

    void TearDown() override { delete m_session.data(); }

    /// Runs `task` until it ends and checks that it failed as a network failure of `E` saying
    /// the session has ended, with no request sent after the cut one. A call still pending after
    /// five seconds fails the test.
    template<typename E, typename T>
    void expectSessionEnded(QCoro::Task<T> task, int requests = 1)
    {
        const Ending ending = std::make_shared<std::optional<std::exception_ptr>>();
        auto runner = runInto(std::move(task), ending);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ending->has_value(); }, 5000))
            << "still pending after its session was destroyed";
        EXPECT_TRUE(m_session.isNull());
        EXPECT_EQ(m_server.requestCount(), requests);
        try {
            if (**ending)
                std::rethrow_exception(**ending);
            ADD_FAILURE() << "expected a failure";
        } catch (const E &error) {
            EXPECT_TRUE(error == E::network(sessionEndedText()))
                << error.description().toStdString();
        }
    }

    FakeHttpServer m_server;
    QString m_cutPath;
    QPointer<QNetworkAccessManager> m_session = new QNetworkAccessManager;
    std::shared_ptr<test::FakeSleeper> m_sleeper = std::make_shared<test::FakeSleeper>();
    std::shared_ptr<FakeAccountAIServices> m_account = std::make_shared<FakeAccountAIServices>();
    std::shared_ptr<AccountAIRoute> m_route = std::make_shared<AccountAIRoute>(
        m_account, FakeAccountAIServices::sessionsOf(m_account), [](AIProvider) { return false; });
};

TEST_F(TransportGoneTest, MessagesClient)
{
    m_cutPath = QStringLiteral("/fn/ai-proxy/anthropic/v1/messages");
    AnthropicClient client(m_session, nullptr, m_route, m_sleeper);
    AnthropicMessagesRequest request;
    request.model = QStringLiteral("claude-test");
    request.maxTokens = 100;
    request.messages = {AnthropicMessage::userContent({}, QStringLiteral("Paint"))};
    expectSessionEnded<AnthropicError>(client.send(std::move(request)));
}

ArtImageRequest lampRequest()
{
    ArtImageRequest request;
    request.prompt = QStringLiteral("a lamp");
    request.width = 1024;
    request.height = 1024;
    return request;
}

TEST_F(TransportGoneTest, ImagesClient)
{
    m_cutPath = QStringLiteral("/fn/ai-proxy/openai/v1/images/generations");
    OpenAIImageClient client(m_session, nullptr, m_route, m_sleeper);
    expectSessionEnded<ImageGenerationError>(client.generate(lampRequest()));
}

TEST_F(TransportGoneTest, TouchUpRoute)
{
    m_cutPath = QStringLiteral("/fn/ai-proxy/touch-up/trash");
    const TouchUp trash{TouchUp::Trash{QStringLiteral("world-B")}};
    ArtImageRequest request = lampRequest();
    request.references = {
        StyleReference{QStringLiteral("trash"), QByteArray("png"), QStringLiteral("image/png")}};
    request.touchUp = trash;
    TouchUpRoute touchUps(m_session, m_route);
    expectSessionEnded<ImageGenerationError>(touchUps.paint(std::move(request), trash));
}

TEST_F(TransportGoneTest, VideoClient)
{
    m_cutPath = QStringLiteral("/fn/ai-proxy/google/v1beta/interactions");
    GeminiVideoClient client(m_session, m_route, m_sleeper);
    expectSessionEnded<LivingVideoError>(client.generateVideo("still", QStringLiteral("Leaves")));
}

TEST_F(TransportGoneTest, VideoClientDownloadingItsClip)
{
    m_cutPath = QStringLiteral("/clip.mp4");
    const QJsonObject video{{"type", "video"}, {"uri", m_server.url(m_cutPath).toString()}};
    m_server.enqueue(QStringLiteral("/fn/ai-proxy/google/v1beta/interactions"),
                     Response::json(QJsonObject{
                         {"steps", QJsonArray{QJsonObject{{"type", "model_output"},
                                                          {"content", QJsonArray{video}}}}}}));
    GeminiVideoClient client(m_session, m_route, m_sleeper);
    expectSessionEnded<LivingVideoError>(client.generateVideo("still", QStringLiteral("Leaves")),
                                         2);
}

} // namespace
} // namespace brivel
