// SPDX-License-Identifier: MIT
#include "ai/AccountAIRoute.h"
#include "ai/DescribedErrorPrinting.h"
#include "ai/FakeAccountAIServices.h"
#include "ai/GeminiVideoClient.h"
#include "support/Await.h"
#include "support/FakeHttpServer.h"
#include "support/FakeSleeper.h"
#include "support/LogCapture.h"

#include <QFile>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {

namespace {

using namespace std::chrono_literals;
using test::FakeAccountAIServices;
using test::FakeHttpServer;
using Response = FakeHttpServer::Response;
using Pauses = QList<std::chrono::milliseconds>;

const QString interactionsPath = QStringLiteral("/fn/ai-proxy/google/v1beta/interactions");
const QByteArray still = QByteArray("\xff\xd8\xff\xe0 still", 10);
const QByteArray clipBytes = QByteArrayLiteral("\x00\x00\x00\x18"
                                               "ftypmp42 clip");

QJsonObject videoContent(const QJsonValue &data, const QJsonValue &uri = QJsonValue::Undefined)
{
    QJsonObject content{{"type", "video"}};
    if (!data.isUndefined())
        content.insert("data", data);
    if (!uri.isUndefined())
        content.insert("uri", uri);
    return content;
}

QJsonObject answerWith(const QJsonArray &contents,
                       const QString &stepType = QStringLiteral("model_output"))
{
    return QJsonObject{
        {"steps", QJsonArray{QJsonObject{{"type", stepType}, {"content", contents}}}}};
}

Response clipAnswer()
{
    QJsonObject answer = answerWith({videoContent(QString::fromLatin1(clipBytes.toBase64()))});
    answer.insert("usage", QJsonObject{{"total_input_tokens", 258}, {"total_output_tokens", 1200}});
    return Response::json(answer);
}

Response googleError(int status, const QJsonValue &code, const QString &message)
{
    return Response::json(QJsonObject{{"error", QJsonObject{{"code", code}, {"message", message}}}},
                          status);
}

class VideoClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.isListening());
        m_account->functions = m_server.url(QStringLiteral("/fn"));
        m_client.setRequestTimeout(2s);
    }

    GeneratedVideo generate()
    {
        return test::await(m_client.generateVideo(still, QStringLiteral("Leaves drift slowly")));
    }

    /// The error the call ends with; fails the test when it succeeds or throws anything else.
    LivingVideoError failure()
    {
        try {
            generate();
        } catch (const LivingVideoError &error) {
            return error;
        }
        ADD_FAILURE() << "expected a LivingVideoError";
        return LivingVideoError::invalidResponse(QStringLiteral("no failure"));
    }

    /// The download link of a loopback path.
    QString link(const QString &path) const { return m_server.url(path).toString(); }

    FakeHttpServer m_server;
    QNetworkAccessManager m_session;
    std::shared_ptr<test::FakeSleeper> m_sleeper = std::make_shared<test::FakeSleeper>();
    std::shared_ptr<FakeAccountAIServices> m_account = std::make_shared<FakeAccountAIServices>();
    bool m_ownKey = false;
    std::shared_ptr<AccountAIRoute> m_route = std::make_shared<AccountAIRoute>(
        m_account, FakeAccountAIServices::sessionsOf(m_account),
        [this](AIProvider) { return m_ownKey; });
    GeminiVideoClient m_client{&m_session, m_route, m_sleeper};
};

TEST_F(VideoClientTest, PostsTheStillAndPromptToTheGoogleProxyPath)
{
    test::LogCapture log;
    m_server.enqueue(clipAnswer());

    const GeneratedVideo video = generate();

    EXPECT_EQ(video.data, clipBytes);
    EXPECT_EQ(video.inputTokens, 258);
    EXPECT_EQ(video.outputTokens, 1200);
    EXPECT_GT(video.latencySeconds, 0.0);
    EXPECT_TRUE(
        log.contains(QStringLiteral("bytes, 1200 output tokens"), QStringLiteral("LivingWorlds")));

    ASSERT_EQ(m_server.requestCount(), 1);
    const FakeHttpServer::Request sent = m_server.requests().first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, interactionsPath);
    EXPECT_EQ(sent.header("authorization"), "Bearer access-A");
    EXPECT_EQ(sent.header("content-type"), "application/json");
    EXPECT_FALSE(sent.hasHeader("cookie"));

    const QJsonObject body = sent.jsonBody();
    EXPECT_EQ(body.value("model").toString(), "gemini-omni-1.1-flash");
    const QJsonArray input = body.value("input").toArray();
    ASSERT_EQ(input.size(), 2);
    EXPECT_EQ(input[0].toObject(), (QJsonObject{{"type", "image"},
                                                {"data", QString::fromLatin1(still.toBase64())},
                                                {"mime_type", "image/jpeg"}}));
    EXPECT_EQ(input[1].toObject(),
              (QJsonObject{{"type", "text"}, {"text", "Leaves drift slowly"}}));
    EXPECT_EQ(body.value("generation_config").toObject(),
              (QJsonObject{{"video_config", QJsonObject{{"task", "image_to_video"}}}}));
    EXPECT_EQ(body.value("response_format").toObject(),
              (QJsonObject{{"aspect_ratio", "16:9"}, {"resolution", "720p"}, {"type", "video"}}));
    EXPECT_TRUE(sent.body.contains(
        R"("response_format":{"aspect_ratio":"16:9","resolution":"720p","type":"video"})"));
}

TEST_F(VideoClientTest, NoRouteMeansUnavailableAndNothingSent)
{
    m_ownKey = true; // the route answers no endpoint: there is no direct path
    EXPECT_EQ(failure(), LivingVideoError::unavailable());

    m_ownKey = false;
    m_account->session.reset(); // the route fails as signed out
    EXPECT_EQ(failure(), LivingVideoError::unavailable());

    m_account->signInAs(QStringLiteral("a@example.com"), QStringLiteral("access-A"));
    m_account->functions = QUrl(QStringLiteral("http://proxy.example/fn")); // not safe for a token
    EXPECT_EQ(failure(), LivingVideoError::unavailable());

    EXPECT_EQ(m_server.requestCount(), 0);
    EXPECT_TRUE(m_sleeper->requested().isEmpty());
}

TEST_F(VideoClientTest, FinalStatusesFailAfterOneRequest)
{
    struct Case
    {
        const char *name;
        Response response;
        LivingVideoError want;
    };
    const Case cases[] = {
        {"503", googleError(503, 503, QStringLiteral("overloaded")),
         LivingVideoError::unavailable()},
        {"401", googleError(401, 401, QStringLiteral("bad token")),
         LivingVideoError::unauthorized()},
        {"403 not json", Response::text(QStringLiteral("no"), 403),
         LivingVideoError::unauthorized()},
        {"429 free tier",
         googleError(429, "RESOURCE_EXHAUSTED", QStringLiteral("Not on the FREE TIER")),
         LivingVideoError::quotaExhausted()},
        {"429 current quota",
         googleError(429, 429, QStringLiteral("You exceeded your current quota")),
         LivingVideoError::quotaExhausted()},
        {"418", googleError(418, 418, QStringLiteral("teapot")),
         LivingVideoError::rejected(QStringLiteral("teapot"))},
        {"400 not json", Response::text(QStringLiteral("<html>"), 400),
         LivingVideoError::rejected(QStringLiteral("HTTP 400"))},
        {"error without message",
         Response::json(QJsonObject{{"error", QJsonObject{{"code", 404}}}}, 404),
         LivingVideoError::rejected(QStringLiteral("HTTP 404"))},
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

TEST_F(VideoClientTest, ErrorAnswersAreLoggedWithTheirCode)
{
    test::LogCapture log;
    m_server.enqueue(Response::text(QStringLiteral("teapot"), 418));
    failure();
    EXPECT_TRUE(log.contains(QStringLiteral("Video request failed: HTTP 418 - <private>"),
                             QStringLiteral("LivingWorlds")));
    m_server.enqueue(googleError(418, 4180, QStringLiteral("secret prompt text")));
    failure();
    EXPECT_TRUE(log.contains(QStringLiteral("Video request failed: HTTP 418 4180 <private>")));
    EXPECT_FALSE(log.contains(QStringLiteral("secret prompt text")));
}

TEST_F(VideoClientTest, TransientFailuresGetOneMoreAttemptAfterFiveSeconds)
{
    test::LogCapture log;
    m_server.enqueue(googleError(500, 500, QStringLiteral("internal")));
    m_server.enqueue(clipAnswer());
    EXPECT_EQ(generate().data, clipBytes);
    EXPECT_EQ(m_server.requestCount(), 2);
    EXPECT_EQ(m_sleeper->requested(), (Pauses{5000ms}));
    EXPECT_TRUE(log.contains(QStringLiteral("Video request failed (server(500)); retrying"),
                             QStringLiteral("LivingWorlds")));

    struct Case
    {
        const char *name;
        Response response;
        LivingVideoError want;
    };
    const Case cases[] = {
        {"500", googleError(500, 500, QStringLiteral("internal")), LivingVideoError::server(500)},
        {"429", googleError(429, 429, QStringLiteral("Too many requests, slow down")),
         LivingVideoError::rateLimited()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = m_server.requestCount();
        const qsizetype pauses = m_sleeper->requested().size();
        m_server.enqueue(c.response);
        m_server.enqueue(c.response);
        // A third request would get the server's unscripted 500 and show in the count.
        EXPECT_EQ(failure(), c.want);
        EXPECT_EQ(m_server.requestCount() - before, 2);
        EXPECT_EQ(m_sleeper->requested().size() - pauses, 1);
    }
}

TEST_F(VideoClientTest, TimeoutsAndDroppedConnectionsAreRetriedOnce)
{
    // The time-out leaves the fake server room to take each request in on a loaded machine.
    m_client.setRequestTimeout(500ms);
    m_server.setHandler([](const FakeHttpServer::Request &) { return clipAnswer().withDelay(5s); });
    EXPECT_EQ(failure(), LivingVideoError::timeout());
    EXPECT_EQ(m_server.requestCount(), 2);
    EXPECT_EQ(m_sleeper->requested(), (Pauses{5000ms}));

    m_server.setHandler([](const FakeHttpServer::Request &) { return Response::dropped(); });
    const LivingVideoError dropped = failure();
    EXPECT_EQ(dropped.code(), LivingVideoError::Code::Network);
    EXPECT_FALSE(dropped.message().isEmpty());
    EXPECT_EQ(m_sleeper->requested().size(), 2);
}

TEST_F(VideoClientTest, MalformedAnswersFailWithoutCrashing)
{
    const QString unreadable = QStringLiteral("Unreadable response");
    const QString noVideo = QStringLiteral("No video in the response");
    const QString noData = QStringLiteral("No video data");
    struct Case
    {
        const char *name;
        Response response;
        QString want;
    };
    const Case cases[] = {
        {"not json", Response::text(QStringLiteral("{\"steps\": ["), 200), unreadable},
        {"array", Response::json(QJsonArray{1, 2}), unreadable},
        {"no steps", Response::json(QJsonObject{{"usage", QJsonObject{}}}), unreadable},
        {"steps not array", Response::json(QJsonObject{{"steps", "video"}}), unreadable},
        {"step not object", Response::json(QJsonObject{{"steps", QJsonArray{7}}}), unreadable},
        {"step without type", Response::json(QJsonObject{{"steps", QJsonArray{QJsonObject{}}}}),
         unreadable},
        {"content not array",
         Response::json(QJsonObject{
             {"steps", QJsonArray{QJsonObject{{"type", "model_output"}, {"content", 3}}}}}),
         unreadable},
        {"content not object", Response::json(answerWith({"video"})), unreadable},
        {"content type number", Response::json(answerWith({QJsonObject{{"type", 1}}})), unreadable},
        {"data number", Response::json(answerWith({videoContent(42)})), unreadable},
        {"uri object",
         Response::json(answerWith({videoContent(QJsonValue::Undefined, QJsonObject{})})),
         unreadable},
        {"usage array",
         Response::json(QJsonObject{{"steps", QJsonArray{}}, {"usage", QJsonArray{}}}), unreadable},
        {"fractional tokens",
         Response::json(QJsonObject{{"steps", QJsonArray{}},
                                    {"usage", QJsonObject{{"total_output_tokens", 1.5}}}}),
         unreadable},
        {"no steps at all", Response::json(QJsonObject{{"steps", QJsonArray{}}}), noVideo},
        {"step without content",
         Response::json(QJsonObject{{"steps", QJsonArray{QJsonObject{{"type", "model_output"}}}}}),
         noVideo},
        {"video in another step",
         Response::json(answerWith({videoContent("QUJD")}, QStringLiteral("thought"))), noVideo},
        {"only text", Response::json(answerWith({QJsonObject{{"type", "text"}, {"text", "hi"}}})),
         noVideo},
        {"neither data nor uri",
         Response::json(answerWith({videoContent(QJsonValue::Null, QJsonValue::Null)})), noData},
        {"data with line break", Response::json(answerWith({videoContent("QUJD\nREVG")})), noData},
        {"data unpadded", Response::json(answerWith({videoContent("QUI")})), noData},
        {"empty uri", Response::json(answerWith({videoContent(QJsonValue::Undefined, "")})),
         noData},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = m_server.requestCount();
        m_server.enqueue(c.response);
        EXPECT_EQ(failure(), LivingVideoError::invalidResponse(c.want));
        EXPECT_EQ(m_server.requestCount() - before, 1);
    }
    EXPECT_TRUE(m_sleeper->requested().isEmpty());
}

TEST_F(VideoClientTest, TakesTheFirstVideoOfTheModelOutput)
{
    // Inline data wins over a link; only the first video counts; usage is optional.
    const QString data = QString::fromLatin1(clipBytes.toBase64());
    m_server.enqueue(Response::json(QJsonObject{
        {"steps",
         QJsonArray{
             QJsonObject{{"type", "thought"}, {"content", QJsonArray{videoContent("T1RIRVI=")}}},
             QJsonObject{{"type", "model_output"}},
             QJsonObject{{"type", "model_output"},
                         {"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", "here"}},
                                                videoContent(data, link(QStringLiteral("/never"))),
                                                videoContent("U0VDT05E")}}},
         }}}));
    test::LogCapture log;
    const GeneratedVideo video = generate();
    EXPECT_EQ(video.data, clipBytes);
    EXPECT_EQ(video.inputTokens, std::nullopt);
    EXPECT_EQ(video.outputTokens, std::nullopt);
    EXPECT_TRUE(log.contains(QStringLiteral("bytes, 0 output tokens")));
    EXPECT_EQ(m_server.requestCount(), 1);
}

TEST_F(VideoClientTest, DownloadsALinkedClipWithoutTheProxyHeaders)
{
    test::await(m_route->beginWorld(AppWorldBrief{QStringLiteral("world-A"), JSONValue()}));
    m_server.enqueue(Response::json(
        answerWith({videoContent("not base64!", link(QStringLiteral("/clips/a.mp4")))})));
    // A redirect on a kept-alive connection: left to Qt 6.4, this now and then resent the first
    // request and returned that answer's body glued in front of the clip.
    m_server.enqueue(QStringLiteral("/clips/a.mp4"),
                     Response::text(QString(), 302).withHeader("location", "/clips/b.mp4"));
    Response clip;
    clip.body = clipBytes;
    m_server.enqueue(QStringLiteral("/clips/b.mp4"), clip);

    EXPECT_EQ(generate().data, clipBytes);

    ASSERT_EQ(m_server.requestCount(), 3);
    EXPECT_EQ(m_server.requests().at(0).header("x-brivel-world"), "token-1");
    const FakeHttpServer::Request fetched = m_server.requests().at(1);
    EXPECT_EQ(fetched.method, "GET");
    EXPECT_FALSE(fetched.hasHeader("authorization"));
    EXPECT_FALSE(fetched.hasHeader("x-brivel-world"));
    EXPECT_EQ(m_server.requests().at(2).path, "/clips/b.mp4");
}

TEST_F(VideoClientTest, UnsafeOrFailedDownloadsFailWithoutReadingAnything)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString localClip = home.filePath(QStringLiteral("clip.mp4"));
    {
        QFile file(localClip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(clipBytes);
    }
    m_client.setMaxDownloadBytes(64);
    Response tooLarge;
    tooLarge.body = QByteArray(65, 'x');

    struct Case
    {
        const char *name;
        QString uri;
        std::optional<Response> served; // what the loopback path answers; none: no request may come
    };
    const Case cases[] = {
        {"passwd", QStringLiteral("file:///etc/passwd"), std::nullopt},
        // A readable local file holding a good clip: reading it would make the call succeed.
        {"local file", QUrl::fromLocalFile(localClip).toString(), std::nullopt},
        {"data",
         QStringLiteral("data:video/mp4;base64,") + QString::fromLatin1(clipBytes.toBase64()),
         std::nullopt},
        {"relative", QStringLiteral("/etc/passwd"), std::nullopt},
        {"ftp", QStringLiteral("ftp://127.0.0.1/clip.mp4"), std::nullopt},
        {"404", link(QStringLiteral("/dl")), Response::text(QStringLiteral("gone"), 404)},
        {"over the cap", link(QStringLiteral("/dl")), tooLarge},
        {"redirect to a file", link(QStringLiteral("/dl")),
         Response::text(QString(), 302)
             .withHeader("location", QUrl::fromLocalFile(localClip).toEncoded())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = m_server.requestCount();
        m_server.enqueue(Response::json(answerWith({videoContent(QJsonValue::Undefined, c.uri)})));
        if (c.served)
            m_server.enqueue(QStringLiteral("/dl"), *c.served);
        EXPECT_EQ(failure(), LivingVideoError::invalidResponse(QStringLiteral("Download failed")));
        EXPECT_EQ(m_server.requestCount() - before, c.served ? 2 : 1);
    }
    EXPECT_TRUE(m_sleeper->requested().isEmpty());
}

TEST_F(VideoClientTest, DownloadTransportFailuresAreNetworkErrors)
{
    // The time-out leaves the fake server room to take each request in on a loaded machine.
    m_client.setRequestTimeout(500ms);
    m_server.setHandler([this](const FakeHttpServer::Request &request) {
        if (request.method == "POST")
            return Response::json(
                answerWith({videoContent(QJsonValue::Undefined, link(QStringLiteral("/slow")))}));
        Response slow;
        slow.body = clipBytes;
        return slow.withDelay(5s);
    });
    const LivingVideoError error = failure();
    EXPECT_EQ(error.code(), LivingVideoError::Code::Network);
    // A network failure of the download is retried like one of the request.
    EXPECT_EQ(m_server.requestCount(), 4);
}

} // namespace
} // namespace brivel
