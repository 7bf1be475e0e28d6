// SPDX-License-Identifier: MIT
#include "ai/OpenAIImageClient.h"
#include "ai/DescribedErrorPrinting.h"
#include "ai/UnavailableImageGenerator.h"
#include "art/prompts/ArtPromptBuilder.h"
#include "support/Await.h"
#include "support/FakeHttpServer.h"
#include "support/FakeSleeper.h"
#include "support/LogCapture.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {

namespace {

using namespace std::chrono_literals;
using test::FakeHttpServer;
using Response = FakeHttpServer::Response;
using Pauses = QList<std::chrono::milliseconds>;

const QString generationsPath = QStringLiteral("/v1/images/generations");
const QString editsPath = QStringLiteral("/v1/images/edits");
const QByteArray kPngHeaderBytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, '\x01');

Response imageResponse(const QByteArray &image = kPngHeaderBytes,
                       std::optional<QJsonObject> usage = {})
{
    QJsonObject root{
        {"created", 1},
        {"data", QJsonArray{QJsonObject{{"b64_json", QString::fromLatin1(image.toBase64())}}}}};
    if (usage)
        root.insert("usage", *usage);
    return Response::json(root);
}

Response errorEnvelope(int status, const QJsonObject &error)
{
    return Response::json(QJsonObject{{"error", error}}, status);
}

ArtImageRequest wallpaperRequest()
{
    ArtImageRequest request;
    request.prompt = QStringLiteral("A quiet \"harbour\" at dusk");
    request.width = 2304;
    request.height = 1440;
    request.quality = ArtImageRequest::Quality::High;
    request.transparentBackground = false;
    request.format = ArtImageRequest::Format::Jpeg;
    return request;
}

ArtImageRequest sheetRequest()
{
    ArtImageRequest request;
    request.prompt = QStringLiteral("A sheet of symbols");
    request.width = 1024;
    request.height = 1024;
    request.quality = ArtImageRequest::Quality::Medium;
    request.transparentBackground = true;
    request.format = ArtImageRequest::Format::Png;
    request.model = QStringLiteral("gpt-image-test");
    request.references = {StyleReference{QStringLiteral("dock-objects"), kPngHeaderBytes,
                                         QStringLiteral("image/png")},
                          StyleReference{QStringLiteral("person"),
                                         QByteArray("\xff\xd8jpeg\r\n--x"),
                                         QStringLiteral("image/jpeg")}};
    return request;
}

/// Answers a fixed endpoint (or fails as signed out when there is none) and a fixed touch-up
/// endpoint, and records what it was asked.
class FixedRoute final : public AIRouting
{
public:
    explicit FixedRoute(std::optional<AIProxyEndpoint> endpoint,
                        std::optional<AIProxyEndpoint> touchUp = std::nullopt)
        : m_endpoint(std::move(endpoint))
        , m_touchUp(std::move(touchUp))
    {
    }
    QCoro::Task<std::optional<AIProxyEndpoint>> endpoint(AIProvider provider, QString path) override
    {
        asked << qMakePair(provider, path);
        if (!m_endpoint)
            throw AIRouteError::signedOut();
        const std::optional<AIProxyEndpoint> endpoint =
            m_endpoint; // co_return would move the member
        co_return endpoint;
    }
    QCoro::Task<std::optional<AIProxyEndpoint>> touchUpEndpoint(QString path, QString) override
    {
        touchUpsAsked << path;
        const std::optional<AIProxyEndpoint> endpoint = m_touchUp;
        co_return endpoint;
    }

    QList<QPair<AIProvider, QString>> asked;
    QStringList touchUpsAsked;

private:
    std::optional<AIProxyEndpoint> m_endpoint;
    std::optional<AIProxyEndpoint> m_touchUp;
};

class FixedKey final : public APIKeyProviding
{
public:
    std::optional<QString> apiKey() const override { return key; }
    std::optional<QString> key = QStringLiteral("sk-own-key");
};

/// The parts of a multipart body: each part's header lines and its content.
struct Part
{
    QList<QByteArray> headers;
    QByteArray content;
};

QList<Part> splitMultipart(const QByteArray &body, const QByteArray &boundary)
{
    QList<Part> parts;
    const QByteArray delimiter = "--" + boundary;
    EXPECT_TRUE(body.startsWith(delimiter + "\r\n"));
    EXPECT_TRUE(body.endsWith("\r\n" + delimiter + "--\r\n"));
    qsizetype at = delimiter.size() + 2;
    while (true) {
        const qsizetype next = body.indexOf("\r\n" + delimiter, at);
        if (next < 0)
            break;
        const QByteArray raw = body.mid(at, next - at);
        const qsizetype split = raw.indexOf("\r\n\r\n");
        parts.append(Part{raw.left(split).split('\n'), raw.mid(split + 4)});
        for (QByteArray &header : parts.last().headers)
            header = header.trimmed();
        at = next + 2 + delimiter.size() + 2;
    }
    return parts;
}

class OpenAIImageClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.isListening());
        m_client.setDirectBaseURL(m_server.url(QStringLiteral("/")));
    }

    GeneratedImage generate(ArtImageRequest request = wallpaperRequest())
    {
        return test::await(m_client.generate(std::move(request)));
    }

    /// The error the call ends with; fails the test when it succeeds or throws anything else.
    ImageGenerationError failure(ArtImageRequest request = wallpaperRequest())
    {
        try {
            generate(std::move(request));
        } catch (const ImageGenerationError &error) {
            return error;
        }
        ADD_FAILURE() << "expected an ImageGenerationError";
        return ImageGenerationError::invalidResponse(QStringLiteral("no failure"));
    }

    FakeHttpServer m_server;
    QNetworkAccessManager m_session;
    std::shared_ptr<test::FakeSleeper> m_sleeper = std::make_shared<test::FakeSleeper>();
    std::shared_ptr<FixedKey> m_keys = std::make_shared<FixedKey>();
    OpenAIImageClient m_client{&m_session, m_keys, nullptr, m_sleeper};
};

TEST_F(OpenAIImageClientTest, GenerationPostsJsonInTheDocumentedOrder)
{
    m_server.enqueue(imageResponse(kPngHeaderBytes,
                                   QJsonObject{{"input_tokens", 1000}, {"output_tokens", 4000}}));

    const GeneratedImage image = generate();

    EXPECT_EQ(image.data, kPngHeaderBytes);
    EXPECT_EQ(image.inputTokens, 1000);
    EXPECT_EQ(image.outputTokens, 4000);
    EXPECT_DOUBLE_EQ(image.costUSD, 0.125);
    EXPECT_GE(image.latencySeconds, 0.0);

    ASSERT_EQ(m_server.requestCount(), 1);
    const FakeHttpServer::Request sent = m_server.requests().first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, generationsPath);
    EXPECT_EQ(sent.header("authorization"), "Bearer sk-own-key");
    EXPECT_EQ(sent.header("content-type"), "application/json");
    EXPECT_FALSE(sent.hasHeader("cookie"));

    const QString prompt = ArtPromptBuilder::withStandingRules(wallpaperRequest().prompt);
    EXPECT_TRUE(prompt.startsWith(wallpaperRequest().prompt
                                  + QStringLiteral("\n\nWhen the scene has more than one person")));
    EXPECT_TRUE(prompt.endsWith(QStringLiteral(
        "\n\nNo brand logos or trademarks anywhere: no logos, brand marks, swooshes, "
        "wordmarks, or recognizable product branding on anything (clothing, shoes, "
        "bottles, cans, packaging, vehicles, devices, signs). Use plain, unbranded "
        "designs. Words the prompt explicitly asks to paint are not branding: paint "
        "them as asked.")));
    const QJsonObject json = sent.jsonBody();
    EXPECT_EQ(json.value("prompt").toString(), prompt);
    // Key order matters to nobody but is the documented one; the values are checked exactly.
    const QByteArray expectedStart = "{\"model\":\"gpt-image-2.5-flare\",\"prompt\":";
    EXPECT_TRUE(sent.body.startsWith(expectedStart)) << sent.body.left(80).toStdString();
    EXPECT_TRUE(
        sent.body.endsWith(",\"size\":\"2304x1440\",\"quality\":\"high\",\"background\":\"opaque\","
                           "\"n\":1,\"output_format\":\"jpeg\",\"output_compression\":90}"))
        << sent.body.right(160).toStdString();
    EXPECT_EQ(json.size(), 8);
}

TEST_F(OpenAIImageClientTest, EditPostsMultipartWithEveryReferenceInOrder)
{
    m_server.enqueue(imageResponse(kPngHeaderBytes,
                                   QJsonObject{{"input_tokens", 1000}, {"output_tokens", 4000}}));
    const ArtImageRequest request = sheetRequest();

    const GeneratedImage image = generate(request);
    EXPECT_DOUBLE_EQ(image.costUSD, 0.128);

    ASSERT_EQ(m_server.requestCount(), 1);
    const FakeHttpServer::Request sent = m_server.requests().first();
    EXPECT_EQ(sent.path, editsPath);
    const QRegularExpressionMatch match =
        QRegularExpression(
            QStringLiteral("^multipart/form-data; boundary=(BrivelBoundary-[0-9A-F]{8}-[0-9A-F]{4}-"
                           "[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12})$"))
            .match(QString::fromLatin1(sent.header("content-type")));
    ASSERT_TRUE(match.hasMatch()) << sent.header("content-type").toStdString();
    const QList<Part> parts = splitMultipart(sent.body, match.captured(1).toLatin1());

    struct Want
    {
        QByteArray disposition;
        QByteArray contentType; // empty: a text part without one
        QByteArray content;
    };
    const QList<Want> wants = {
        {"form-data; name=\"model\"", {}, "gpt-image-test"},
        {"form-data; name=\"prompt\"",
         {},
         ArtPromptBuilder::withStandingRules(request.prompt).toUtf8()},
        {"form-data; name=\"size\"", {}, "1024x1024"},
        {"form-data; name=\"quality\"", {}, "medium"},
        {"form-data; name=\"background\"", {}, "transparent"},
        {"form-data; name=\"output_format\"", {}, "png"},
        {"form-data; name=\"n\"", {}, "1"},
        {"form-data; name=\"image[]\"; filename=\"dock-objects.png\"", "image/png",
         kPngHeaderBytes},
        {"form-data; name=\"image[]\"; filename=\"person.jpg\"", "image/jpeg",
         request.references[1].png},
    };
    ASSERT_EQ(parts.size(), wants.size());
    for (qsizetype i = 0; i < wants.size(); ++i) {
        SCOPED_TRACE(wants[i].disposition.toStdString());
        QList<QByteArray> headers = {"Content-Disposition: " + wants[i].disposition};
        if (!wants[i].contentType.isEmpty())
            headers << "Content-Type: " + wants[i].contentType;
        EXPECT_EQ(parts[i].headers, headers);
        EXPECT_EQ(parts[i].content, wants[i].content);
    }
}

TEST_F(OpenAIImageClientTest, JpegEditCarriesCompressionAndEachRequestAFreshBoundary)
{
    ArtImageRequest request = sheetRequest();
    request.format = ArtImageRequest::Format::Jpeg;
    const OpenAIImageClient::Body first = *OpenAIImageClient::editBody(
        request, OpenAIImageClient::newBoundary());
    const OpenAIImageClient::Body second = *OpenAIImageClient::editBody(
        request, OpenAIImageClient::newBoundary());
    EXPECT_NE(first.contentType, second.contentType);
    EXPECT_TRUE(first.data.contains("name=\"n\"\r\n\r\n1\r\n--BrivelBoundary-"));
    EXPECT_TRUE(first.data.contains("name=\"output_compression\"\r\n\r\n90\r\n--BrivelBoundary-"));

    request.format = ArtImageRequest::Format::Png;
    EXPECT_FALSE(OpenAIImageClient::editBody(request, QStringLiteral("B"))
                     ->data.contains("output_compression"));
    ArtImageRequest png = wallpaperRequest();
    png.format = ArtImageRequest::Format::Png;
    EXPECT_FALSE(OpenAIImageClient::generationBody(png).data.contains("output_compression"));
}

TEST_F(OpenAIImageClientTest, ProxiedRequestCarriesOnlyTheEndpointHeaders)
{
    auto route = std::make_shared<FixedRoute>(
        AIProxyEndpoint{m_server.url(QStringLiteral("/fn/ai-proxy/openai/v1/images/edits")),
                        {{QStringLiteral("Authorization"), QStringLiteral("Bearer access-A")},
                         {QStringLiteral("x-brivel-world"), QStringLiteral("token-1")}}});
    m_client.setRoute(route);
    m_server.enqueue(imageResponse());

    generate(sheetRequest());

    ASSERT_EQ(route->asked.size(), 1);
    EXPECT_EQ(route->asked.first(),
              qMakePair(AIProvider::OpenAI, QStringLiteral("v1/images/edits")));
    const FakeHttpServer::Request sent = m_server.requests().first();
    EXPECT_EQ(sent.path, QStringLiteral("/fn/ai-proxy/openai/v1/images/edits"));
    EXPECT_EQ(sent.header("authorization"), "Bearer access-A");
    EXPECT_EQ(sent.header("x-brivel-world"), "token-1");
}

TEST_F(OpenAIImageClientTest, FailuresBeforeSendingSendNothing)
{
    m_client.setRoute(std::make_shared<FixedRoute>(std::nullopt)); // signed out
    EXPECT_EQ(failure(), ImageGenerationError::missingAPIKey());

    m_client.setRoute(nullptr);
    m_keys->key.reset();
    EXPECT_EQ(failure(), ImageGenerationError::missingAPIKey());

    m_client.setRoute(std::make_shared<FixedRoute>(
        AIProxyEndpoint{QUrl(QStringLiteral("http://proxy.example/v1/images/generations")), {}}));
    EXPECT_EQ(failure(), ImageGenerationError::invalidResponse(QStringLiteral("Bad endpoint")));

    // A reference name that would end its header line early is never put into a body.
    m_client.setRoute(nullptr);
    m_keys->key = QStringLiteral("sk-own-key");
    ArtImageRequest injected = sheetRequest();
    injected.references[0].name = QStringLiteral("x\"\r\nContent-Type: text/html");
    EXPECT_EQ(failure(injected), ImageGenerationError::invalidResponse(
                                     QStringLiteral("Could not encode the request")));

    EXPECT_EQ(m_server.requestCount(), 0);
    EXPECT_TRUE(m_sleeper->requested().isEmpty());
}

TEST_F(OpenAIImageClientTest, ErrorStatusesMapToTheirCases)
{
    struct Case
    {
        const char *name;
        QList<Response> answers;
        ImageGenerationError want;
        int requests;
    };
    const Case cases[] = {
        {"billing code",
         {errorEnvelope(
             429,
             {{"message", "limit"}, {"type", "requests"}, {"code", "billing_hard_limit_reached"}})},
         ImageGenerationError::quotaExhausted(),
         1},
        {"billing type",
         {errorEnvelope(
             429, {{"message", "no credit"}, {"type", "insufficient_quota"}, {"code", "other"}})},
         ImageGenerationError::quotaExhausted(),
         1},
        {"rate limit twice",
         {errorEnvelope(429, {{"message", "slow"}, {"code", QJsonValue::Null}}),
          Response::text("slow", 429)},
         ImageGenerationError::rateLimited(),
         2},
        {"bad request",
         {errorEnvelope(400, {{"message", "Invalid size"}, {"type", "invalid_request_error"}})},
         ImageGenerationError::rejected(QStringLiteral("Invalid size")),
         1},
        {"no envelope",
         {Response::text("teapot", 418)},
         ImageGenerationError::rejected(QStringLiteral("HTTP 418")),
         1},
        {"envelope without message",
         {errorEnvelope(403, {{"type", "x"}})},
         ImageGenerationError::rejected(QStringLiteral("HTTP 403")),
         1},
        {"unauthorized",
         {errorEnvelope(401, {{"message", "bad key"}})},
         ImageGenerationError::unauthorized(),
         1},
        {"server twice",
         {Response::text("down", 503), Response::text("down", 503)},
         ImageGenerationError::server(503),
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto sleeper = std::make_shared<test::FakeSleeper>();
        m_client = OpenAIImageClient(&m_session, m_keys, nullptr, sleeper);
        m_client.setDirectBaseURL(m_server.url(QStringLiteral("/")));
        for (const Response &answer : c.answers)
            m_server.enqueue(answer);
        const int before = m_server.requestCount();
        EXPECT_EQ(failure(), c.want);
        EXPECT_EQ(m_server.requestCount() - before, c.requests);
        EXPECT_EQ(sleeper->requested(), c.requests == 2 ? Pauses{2000ms} : Pauses{});
        EXPECT_EQ(m_server.pendingResponseCount(), 0);
    }
}

TEST_F(OpenAIImageClientTest, ErrorLogNamesStatusTypeAndCodeButKeepsTheMessagePrivate)
{
    test::LogCapture log;
    m_server.enqueue(Response::text("down", 503));
    m_server.enqueue(errorEnvelope(
        400,
        {{"message", "Prompt about Alice"}, {"type", "invalid_request_error"}, {"code", "bad"}}));
    EXPECT_EQ(failure(), ImageGenerationError::rejected(QStringLiteral("Prompt about Alice")));
    EXPECT_TRUE(log.contains(QStringLiteral("Image request failed: HTTP 503 -/- "),
                             QStringLiteral("ArtPipeline")));
    EXPECT_TRUE(
        log.contains(QStringLiteral("Image request failed: HTTP 400 invalid_request_error/bad "),
                     QStringLiteral("ArtPipeline")));
    EXPECT_FALSE(log.contains(QStringLiteral("Alice")));
    EXPECT_FALSE(log.contains(QStringLiteral("sk-own-key")));
}

TEST_F(OpenAIImageClientTest, RateLimitThenSuccessPausesTwoSecondsOnce)
{
    m_server.enqueue(errorEnvelope(429, {{"message", "slow"}}));
    m_server.enqueue(imageResponse());
    EXPECT_EQ(generate().data, kPngHeaderBytes);
    EXPECT_EQ(m_server.requestCount(), 2);
    EXPECT_EQ(m_sleeper->requested(), Pauses{2000ms});
}

TEST_F(OpenAIImageClientTest, UnusableSuccessAnswersFailWithoutRetry)
{
    const QList<QByteArray> bodies = {
        "not json",
        "[]",
        "{}",
        "{\"data\":{}}",
        "{\"data\":[]}",
        "{\"data\":[7]}",
        "{\"data\":[{}]}",
        "{\"data\":[{\"b64_json\":null}]}",
        "{\"data\":[{\"b64_json\":12}]}",
        "{\"data\":[{\"b64_json\":\"\"}]}",
        "{\"data\":[{\"b64_json\":\"!!not base64!!\"}]}",
        "{\"data\":[{\"b64_json\":\"QUJD\\u00e9\"}]}",
        // Not strict Base64: a dangling fifth character, a missing padding.
        "{\"data\":[{\"b64_json\":\"QUJDR\"}]}",
        "{\"data\":[{\"b64_json\":\"QUI\"}]}",
    };
    for (const QByteArray &body : bodies) {
        SCOPED_TRACE(body.toStdString());
        m_server.enqueue(Response{200, {{"Content-Type", "application/json"}}, body});
        const int before = m_server.requestCount();
        EXPECT_EQ(failure(), ImageGenerationError::invalidResponse(
                                 QStringLiteral("No image in the response")));
        EXPECT_EQ(m_server.requestCount() - before, 1);
    }
    EXPECT_TRUE(m_sleeper->requested().isEmpty());
}

TEST_F(OpenAIImageClientTest, MissingOrMistypedUsageCountsAsZero)
{
    const std::optional<QJsonObject> usages[] = {
        std::nullopt,
        QJsonObject{},
        QJsonObject{{"input_tokens", "1000"}, {"output_tokens", QJsonValue::Null}},
    };
    for (const std::optional<QJsonObject> &usage : usages) {
        m_server.enqueue(imageResponse(kPngHeaderBytes, usage));
        const GeneratedImage image = generate();
        EXPECT_EQ(image.inputTokens, 0);
        EXPECT_EQ(image.outputTokens, 0);
        EXPECT_EQ(image.costUSD, 0.0);
    }
}

TEST_F(OpenAIImageClientTest, TransportFailuresAreRetriedOnceAndTimeoutsToldApart)
{
    // The time-out leaves the fake server room to take each request in on a loaded machine.
    m_client.setRequestTimeout(500ms);
    m_server.setHandler(
        [](const FakeHttpServer::Request &) { return imageResponse().withDelay(5s); });
    EXPECT_EQ(failure(), ImageGenerationError::timeout());
    EXPECT_EQ(m_server.requestCount(), 2);
    EXPECT_EQ(m_sleeper->requested(), Pauses{2000ms});

    m_server.setHandler([](const FakeHttpServer::Request &) { return Response::dropped(); });
    const ImageGenerationError dropped = failure();
    EXPECT_EQ(dropped.code(), ImageGenerationError::Code::Network);
    EXPECT_FALSE(dropped.message().isEmpty());
    EXPECT_EQ(m_sleeper->requested().size(), 2);
}

TEST_F(OpenAIImageClientTest, TouchUpRouteRunsFirstInEveryAttempt)
{
    QImage badge(4, 4, QImage::Format_ARGB32);
    badge.fill(Qt::red);
    QByteArray badgePng;
    QBuffer buffer(&badgePng);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && badge.save(&buffer, "PNG"));
    const Response painted = Response::json(
        QJsonObject{{"image", QString::fromLatin1(badgePng.toBase64())}, {"costUSD", 0.02}});
    const QString touchUpPath = QStringLiteral("/fn/ai-proxy/touch-up/badge");
    const AIProxyEndpoint images{m_server.url(generationsPath), {}};

    ArtImageRequest request = wallpaperRequest();
    request.touchUp = TouchUp{TouchUp::Badge{QStringLiteral("world-A")}};

    // Painted by the account server: nothing goes to the Images API.
    auto route = std::make_shared<FixedRoute>(images,
                                              AIProxyEndpoint{m_server.url(touchUpPath), {}});
    m_client.setRoute(route);
    m_server.enqueue(touchUpPath, painted);
    const GeneratedImage image = generate(request);
    EXPECT_EQ(image.data, badgePng);
    EXPECT_DOUBLE_EQ(image.costUSD, 0.02);
    EXPECT_EQ(m_server.requests().last().path, touchUpPath);
    EXPECT_TRUE(route->asked.isEmpty());

    // A server error of the touch-up is retried like any other, and the routing asked again.
    m_server.enqueue(touchUpPath, Response::text(QStringLiteral("busy"), 502));
    m_server.enqueue(touchUpPath, painted);
    EXPECT_EQ(generate(request).data, badgePng);
    EXPECT_EQ(m_sleeper->requested(), Pauses{2000ms});
    EXPECT_EQ(route->touchUpsAsked, QStringList(3, QStringLiteral("badge")));

    // No touch-up endpoint: painted the ordinary way.
    m_client.setRoute(std::make_shared<FixedRoute>(images));
    m_server.enqueue(generationsPath, imageResponse());
    EXPECT_EQ(generate(request).data, kPngHeaderBytes);
    EXPECT_EQ(m_server.requests().last().path, generationsPath);
    EXPECT_EQ(m_server.requestCount(), 4);
}

TEST(UnavailableImageGeneratorTest, FailsEveryRequestWithMissingKey)
{
    UnavailableImageGenerator generator;
    try {
        test::await(generator.generate(wallpaperRequest()));
        ADD_FAILURE() << "expected a failure";
    } catch (const ImageGenerationError &error) {
        EXPECT_EQ(error, ImageGenerationError::missingAPIKey());
    }
}

TEST(ImageGenerationTypesTest, RawValuesAreExact)
{
    EXPECT_EQ(ArtImageRequest::qualityFromRawValue(QStringLiteral("medium")),
              ArtImageRequest::Quality::Medium);
    EXPECT_EQ(ArtImageRequest::qualityFromRawValue(QStringLiteral("Medium")), std::nullopt);
    EXPECT_EQ(ArtImageRequest::formatFromRawValue(QStringLiteral("jpeg")),
              ArtImageRequest::Format::Jpeg);
    EXPECT_EQ(ArtImageRequest::formatFromRawValue(QStringLiteral("jpg")), std::nullopt);
    for (auto quality : {ArtImageRequest::Quality::Low, ArtImageRequest::Quality::Medium,
                         ArtImageRequest::Quality::High})
        EXPECT_EQ(ArtImageRequest::qualityFromRawValue(ArtImageRequest::rawValue(quality)),
                  quality);
}

TEST(ImageGenerationTypesTest, EqualityCoversEveryFieldAndPayload)
{
    const ArtImageRequest base = wallpaperRequest();
    ArtImageRequest other = base;
    other.references = {StyleReference{QStringLiteral("a"), "x", QStringLiteral("image/png")}};
    EXPECT_NE(base, other);
    other = base;
    other.model = OpenAIImageClient::defaultModel();
    EXPECT_NE(base, other);
    other = base;
    other.touchUp = TouchUp{TouchUp::Badge{QStringLiteral("w")}};
    EXPECT_NE(base, other);

    EXPECT_EQ(ImageGenerationError::server(503), ImageGenerationError::server(503));
    EXPECT_NE(ImageGenerationError::server(503), ImageGenerationError::server(502));
    EXPECT_NE(ImageGenerationError::rejected(QStringLiteral("x")),
              ImageGenerationError::invalidResponse(QStringLiteral("x")));
}

} // namespace
} // namespace brivel
