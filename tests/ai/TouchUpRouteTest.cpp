// SPDX-License-Identifier: MIT
#include "ai/AccountAIRoute.h"
#include "ai/DescribedErrorPrinting.h"
#include "ai/FakeAccountAIServices.h"
#include "ai/TouchUpRoute.h"
#include "support/Await.h"
#include "support/FakeHttpServer.h"
#include "support/LogCapture.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {

namespace {

using namespace std::chrono_literals;
using test::FakeAccountAIServices;
using test::FakeHttpServer;
using Response = FakeHttpServer::Response;

QByteArray pngBytes(QColor color = Qt::red, QSize size = QSize(4, 4))
{
    QImage image(size, QImage::Format_RGBA8888);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A valid small PNG whose header claims a huge picture: what a decompression bomb looks like
// before anything is decoded.
QByteArray pngClaimingSize(quint32 width, quint32 height)
{
    QByteArray bytes = pngBytes();
    // Signature (8), IHDR length (4), "IHDR" (4), then width and height, then 5 more bytes, CRC.
    auto put32 = [&bytes](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((value >> (24 - 8 * i)) & 0xFF);
    };
    put32(16, width);
    put32(20, height);
    put32(29, crc32(bytes.mid(12, 17)));
    return bytes;
}

Response painted(const QByteArray &image, double cost = 0.04)
{
    return Response::json(
        QJsonObject{{"image", QString::fromLatin1(image.toBase64())}, {"costUSD", cost}});
}

TouchUp light()
{
    return TouchUp{TouchUp::Light{QStringLiteral("world-B"), DockLightKind::Neon,
                                  ThemeColor(1, 0, 0, 0.5), true, false, 2}};
}

TouchUp trash()
{
    return TouchUp{TouchUp::Trash{QStringLiteral("world-B")}};
}
TouchUp badge()
{
    return TouchUp{TouchUp::Badge{QStringLiteral("world-B")}};
}

ArtImageRequest requestWith(QList<StyleReference> references)
{
    ArtImageRequest request;
    request.prompt = QStringLiteral("a lamp");
    request.width = 1024;
    request.height = 1024;
    request.references = std::move(references);
    return request;
}

/// Answers one fixed touch-up endpoint.
class FixedTouchUpRoute final : public AIRouting
{
public:
    explicit FixedTouchUpRoute(AIProxyEndpoint endpoint)
        : m_endpoint(std::move(endpoint))
    {
    }
    QCoro::Task<std::optional<AIProxyEndpoint>> endpoint(AIProvider, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<AIProxyEndpoint>> touchUpEndpoint(QString, QString) override
    {
        const std::optional<AIProxyEndpoint> endpoint =
            m_endpoint; // co_return would move the member
        co_return endpoint;
    }

private:
    AIProxyEndpoint m_endpoint;
};

class TouchUpRouteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.isListening());
        m_account->functions = m_server.url(QStringLiteral("/fn"));
    }

    std::optional<GeneratedImage> paint(TouchUp touchUp, QList<StyleReference> references = {})
    {
        ArtImageRequest request = requestWith(std::move(references));
        request.touchUp = touchUp;
        return test::await(m_touchUps.paint(std::move(request), std::move(touchUp)));
    }

    /// The error the call ends with; fails the test when it succeeds or throws anything else.
    ImageGenerationError failure(TouchUp touchUp, QList<StyleReference> references = {})
    {
        try {
            paint(std::move(touchUp), std::move(references));
        } catch (const ImageGenerationError &error) {
            return error;
        }
        ADD_FAILURE() << "expected an ImageGenerationError";
        return ImageGenerationError::invalidResponse(QStringLiteral("no failure"));
    }

    FakeHttpServer m_server;
    QNetworkAccessManager m_session;
    std::shared_ptr<FakeAccountAIServices> m_account = std::make_shared<FakeAccountAIServices>();
    std::shared_ptr<AccountAIRoute> m_route = std::make_shared<AccountAIRoute>(
        m_account, FakeAccountAIServices::sessionsOf(m_account), [](AIProvider) { return false; });
    TouchUpRoute m_touchUps{&m_session, m_route};
    const StyleReference m_first{QStringLiteral("first"), pngBytes(Qt::blue),
                                 QStringLiteral("image/png")};
    const StyleReference m_second{QStringLiteral("second"), pngBytes(Qt::green),
                                  QStringLiteral("image/png")};
};

TEST_F(TouchUpRouteTest, LightIsPostedWithTheFirstReferenceAndAnswersThePaintedImage)
{
    const QByteArray image = pngBytes(Qt::yellow);
    m_server.enqueue(painted(image, 0.042));

    const std::optional<GeneratedImage> result = paint(light(), {m_first, m_second});

    ASSERT_TRUE(result);
    EXPECT_EQ(result->data, image); // the bytes as delivered, not a re-encoding
    EXPECT_EQ(result->inputTokens, 0);
    EXPECT_EQ(result->outputTokens, 0);
    EXPECT_DOUBLE_EQ(result->costUSD, 0.042);
    EXPECT_GE(result->latencySeconds, 0.0);

    ASSERT_EQ(m_server.requestCount(), 1);
    const FakeHttpServer::Request sent = m_server.requests().first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, QStringLiteral("/fn/ai-proxy/touch-up/light"));
    EXPECT_EQ(sent.header("Authorization"), "Bearer access-A");
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    EXPECT_FALSE(sent.hasHeader("x-brivel-world"));
    EXPECT_EQ(sent.jsonBody(),
              (QJsonObject{{"world", "world-B"},
                           {"light", "neon"},
                           {"color", "#FF0000"},
                           {"turningOn", true},
                           {"strong", false},
                           {"attempt", 2},
                           {"image", QString::fromLatin1(m_first.png.toBase64())}}));
}

TEST_F(TouchUpRouteTest, KindsWithoutAPictureAreSentWithoutOneAndToTheirOwnPath)
{
    const struct
    {
        TouchUp touchUp;
        QString path;
        QJsonObject body;
    } cases[] = {
        {badge(), QStringLiteral("/fn/ai-proxy/touch-up/badge"), QJsonObject{{"world", "world-B"}}},
        {TouchUp{TouchUp::FolderGrowth{QStringLiteral("world-B"), {QStringLiteral("ferns")}}},
         QStringLiteral("/fn/ai-proxy/touch-up/folder-growth"),
         QJsonObject{{"world", "world-B"}, {"subjects", QJsonArray{"ferns"}}}},
        {TouchUp{TouchUp::Repaint{
             QStringLiteral("world-B"),
             {AppSymbolDesign{QStringLiteral("kettle"), QStringLiteral("copper"), {}}}}},
         QStringLiteral("/fn/ai-proxy/touch-up/repaint"),
         QJsonObject{{"world", "world-B"},
                     {"designs",
                      QJsonArray{QJsonObject{{"object", "kettle"}, {"description", "copper"}}}}}},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.path.toStdString());
        m_server.enqueue(painted(pngBytes()));
        // A reference given to a kind that needs none does not travel.
        EXPECT_TRUE(paint(item.touchUp, {m_first}));
        const FakeHttpServer::Request sent = m_server.requests().last();
        EXPECT_EQ(sent.path, item.path);
        EXPECT_EQ(sent.jsonBody(), item.body);
    }
}

TEST_F(TouchUpRouteTest, KindsMadeFromAPictureFailWithoutAReferenceAndSendNothing)
{
    for (const TouchUp &touchUp : {light(), trash()}) {
        SCOPED_TRACE(touchUp.path().toStdString());
        EXPECT_EQ(failure(touchUp),
                  ImageGenerationError::invalidResponse(QStringLiteral("Incomplete touch-up")));
    }
    EXPECT_EQ(m_server.requestCount(), 0);
}

TEST_F(TouchUpRouteTest, DeclinesWhenTheRoutingOffersNoEndpointAndFailsSignedOut)
{
    // The world that holds the account's world token paints through the ordinary endpoint.
    test::await(m_route->beginWorld(AppWorldBrief{QStringLiteral("world-B"), JSONValue()}));
    EXPECT_EQ(paint(badge()), std::nullopt);

    TouchUpRoute direct(&m_session, nullptr);
    EXPECT_EQ(test::await(direct.paint(requestWith({m_first}), trash())), std::nullopt);

    m_account->session.reset();
    EXPECT_EQ(failure(TouchUp{TouchUp::Badge{QStringLiteral("world-C")}}),
              ImageGenerationError::missingAPIKey());
    EXPECT_EQ(m_server.requestCount(), 0);
}

TEST_F(TouchUpRouteTest, RefusalsMapByStatusAndAreLogged)
{
    const struct
    {
        Response response;
        ImageGenerationError expected;
        QString logged;
    } cases[] = {
        {Response::json(QJsonObject{{"error", "nope"}}, 403),
         ImageGenerationError::rejected("nope"), QStringLiteral("Touch-up badge refused: nope")},
        {Response::json(QJsonObject{{"error", "nope"}}, 400),
         ImageGenerationError::invalidResponse("nope"),
         QStringLiteral("Touch-up badge refused: nope")},
        {Response::text(QStringLiteral("<html>Bad gateway</html>"), 502),
         ImageGenerationError::server(502), QStringLiteral("Touch-up badge refused: HTTP 502")},
        // An answer without a usable "error" text is named by its status.
        {Response::json(QJsonObject{{"error", 5}}, 404), ImageGenerationError::rejected("HTTP 404"),
         QStringLiteral("Touch-up badge refused: HTTP 404")},
        {Response::json(QJsonArray{"nope"}, 409), ImageGenerationError::rejected("HTTP 409"),
         QStringLiteral("Touch-up badge refused: HTTP 409")},
        {Response::json(QJsonObject{}, 503), ImageGenerationError::server(503),
         QStringLiteral("Touch-up badge refused: HTTP 503")},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.logged.toStdString());
        test::LogCapture log;
        m_server.enqueue(item.response);
        EXPECT_EQ(failure(badge()), item.expected);
        EXPECT_TRUE(log.contains(item.logged, QStringLiteral("ArtPipeline")));
    }
    // The route itself never sends a request twice; retrying is the image client's decision.
    EXPECT_EQ(m_server.requestCount(), int(std::size(cases)));
}

TEST_F(TouchUpRouteTest, SuccessAnswersWithoutAUsableImageFail)
{
    const QByteArray notAnImage = QByteArrayLiteral("hello, not a picture");
    const struct
    {
        const char *name;
        Response response;
    } cases[] = {
        {"not JSON", Response::text(QStringLiteral("painted!"))},
        {"not an object", Response::json(QJsonArray{1, 2})},
        {"no cost",
         Response::json(QJsonObject{{"image", QString::fromLatin1(pngBytes().toBase64())}})},
        {"cost as text",
         Response::json(QJsonObject{{"image", QString::fromLatin1(pngBytes().toBase64())},
                                    {"costUSD", "0.04"}})},
        {"no image", Response::json(QJsonObject{{"costUSD", 0.04}})},
        {"image not text", Response::json(QJsonObject{{"image", 7}, {"costUSD", 0.04}})},
        {"not Base64",
         Response::json(QJsonObject{{"image", "%%% not base64 %%%"}, {"costUSD", 0.04}})},
        {"not Latin-1", Response::json(QJsonObject{{"image", QStringLiteral("iVBOR\u4e00w0")},
                                                   {"costUSD", 0.04}})},
        {"empty image", painted(QByteArray())},
        {"Base64 of no picture", painted(notAnImage)},
        {"truncated picture", painted(pngBytes(Qt::red, QSize(64, 64)).left(60))},
        {"outsized picture", painted(pngClaimingSize(60000, 60000))},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.name);
        m_server.enqueue(item.response);
        EXPECT_EQ(failure(badge()), ImageGenerationError::invalidResponse(
                                        QStringLiteral("No image in the touch-up")));
    }
}

TEST_F(TouchUpRouteTest, TransportFailuresAreToldApartFromTimeouts)
{
    // The time-out leaves the fake server room to take each request in on a loaded machine.
    m_touchUps.setRequestTimeout(500ms);
    m_server.setHandler(
        [](const FakeHttpServer::Request &) { return painted(pngBytes()).withDelay(5s); });
    EXPECT_EQ(failure(badge()), ImageGenerationError::timeout());

    m_server.setHandler([](const FakeHttpServer::Request &) { return Response::dropped(); });
    const ImageGenerationError dropped = failure(badge());
    EXPECT_EQ(dropped.code(), ImageGenerationError::Code::Network);
    EXPECT_FALSE(dropped.message().isEmpty());
}

TEST_F(TouchUpRouteTest, RefusesToSendTheTokenAnywhereButHttps)
{
    const AIProxyEndpoint endpoint{
        QUrl(QStringLiteral("http://account.example/fn/ai-proxy/touch-up/badge")),
        {{QStringLiteral("Authorization"), QStringLiteral("Bearer secret")}}};
    TouchUpRoute route(&m_session, std::make_shared<FixedTouchUpRoute>(endpoint));
    try {
        test::await(route.paint(requestWith({}), badge()));
        ADD_FAILURE() << "expected an ImageGenerationError";
    } catch (const ImageGenerationError &error) {
        EXPECT_EQ(error, ImageGenerationError::invalidResponse(QStringLiteral("Bad endpoint")));
    }
}

} // namespace
} // namespace brivel
