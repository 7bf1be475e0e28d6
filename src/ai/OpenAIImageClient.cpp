// SPDX-License-Identifier: MIT
#include "ai/OpenAIImageClient.h"

#include "ai/ModelServiceHttp.h"
#include "ai/StrictBase64.h"
#include "ai/TouchUpRoute.h"
#include "art/prompts/ArtPromptBuilder.h"
#include "foundation/Logging.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopedPointer>
#include <QUuid>

namespace brivel {

namespace {

constexpr std::chrono::milliseconds kImageRetryPause{2000};

QString sizeText(const ArtImageRequest &request)
{
    return QStringLiteral("%1x%2").arg(request.width).arg(request.height);
}

QString backgroundText(const ArtImageRequest &request)
{
    return request.transparentBackground ? QStringLiteral("transparent") : QStringLiteral("opaque");
}

QString modelOf(const ArtImageRequest &request)
{
    return request.model ? *request.model : OpenAIImageClient::defaultModel();
}

// A JSON string literal with the escaping QJsonDocument applies.
QByteArray jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

bool isRetryable(const ImageGenerationError &error)
{
    switch (error.code()) {
    case ImageGenerationError::Code::Network:
    case ImageGenerationError::Code::Server:
    case ImageGenerationError::Code::Timeout:
    case ImageGenerationError::Code::RateLimited:
        return true;
    default:
        return false;
    }
}

// A header line of the multipart body may not be cut short or split by what we put into it.
bool isSafeHeaderText(const QString &text)
{
    return !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\r'))
           && !text.contains(QLatin1Char('\n'));
}

ImageGenerationError errorForStatus(int status, const QByteArray &body)
{
    QString message = QStringLiteral("HTTP %1").arg(status);
    std::optional<QString> type;
    std::optional<QString> code;
    // The envelope counts only with its required text message; type and code are read only when
    // they are texts (the service sends null for absent ones).
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue error = document.isObject() ? document.object().value(QLatin1String("error"))
                                                 : QJsonValue();
    if (error.isObject() && error.toObject().value(QLatin1String("message")).isString()) {
        const QJsonObject object = error.toObject();
        message = object.value(QLatin1String("message")).toString();
        if (const QJsonValue value = object.value(QLatin1String("type")); value.isString())
            type = value.toString();
        if (const QJsonValue value = object.value(QLatin1String("code")); value.isString())
            code = value.toString();
    }

    qCWarning(lcArtPipeline, "Image request failed: HTTP %d %s/%s %s", status,
              qUtf8Printable(type.value_or(QStringLiteral("-"))),
              qUtf8Printable(code.value_or(QStringLiteral("-"))),
              qUtf8Printable(privateValue(message)));

    if (status == 401)
        return ImageGenerationError::unauthorized();
    if (status == 429) {
        static const QStringList billingCodes = {QStringLiteral("insufficient_quota"),
                                                 QStringLiteral("credit_balance_exhausted"),
                                                 QStringLiteral("billing_hard_limit_reached")};
        if (type == QLatin1String("insufficient_quota") || (code && billingCodes.contains(*code)))
            return ImageGenerationError::quotaExhausted();
        return ImageGenerationError::rateLimited();
    }
    if (status >= 500 && status <= 599)
        return ImageGenerationError::server(status);
    return ImageGenerationError::rejected(message);
}

struct Decoded
{
    QByteArray image;
    int inputTokens = 0;
    int outputTokens = 0;
};

// Any shape other than the documented one, an empty list, a missing or non-text image or text
// that is not strict Base64 means there is no image to hand back.
std::optional<Decoded> decodeAnswer(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonValue data = root.value(QLatin1String("data"));
    if (!data.isArray() || data.toArray().isEmpty() || !data.toArray().first().isObject())
        return std::nullopt;
    const QJsonValue b64 = data.toArray().first().toObject().value(QLatin1String("b64_json"));
    if (!b64.isString())
        return std::nullopt;
    std::optional<QByteArray> image = decodeStrictBase64(b64.toString());
    if (!image || image->isEmpty())
        return std::nullopt;

    Decoded decoded;
    decoded.image = std::move(*image);
    const QJsonValue usage = root.value(QLatin1String("usage"));
    if (usage.isObject()) {
        const QJsonObject counts = usage.toObject();
        // Only whole numbers count; anything else is a count the service did not report.
        auto count = [&](QLatin1String key) {
            const QJsonValue value = counts.value(key);
            return value.isDouble() ? value.toInt(0) : 0;
        };
        decoded.inputTokens = count(QLatin1String("input_tokens"));
        decoded.outputTokens = count(QLatin1String("output_tokens"));
    }
    return decoded;
}

} // namespace

OpenAIImageClient::OpenAIImageClient(QNetworkAccessManager *session,
                                     std::shared_ptr<APIKeyProviding> keys,
                                     std::shared_ptr<AIRouting> route,
                                     std::shared_ptr<Sleeper> sleeper)
    : m_session(session)
    , m_keys(std::move(keys))
    , m_sleeper(std::move(sleeper))
{
    setRoute(std::move(route));
}

void OpenAIImageClient::setRoute(std::shared_ptr<AIRouting> route)
{
    m_route = route ? std::move(route) : std::make_shared<DirectAIRoute>();
}

QString OpenAIImageClient::defaultModel()
{
    return QStringLiteral("gpt-image-2.5-flare");
}

double OpenAIImageClient::costUSD(int inputTokens, int outputTokens, bool isEdit)
{
    const double inputRate = isEdit ? 8.0 : 5.0;
    return (double(outputTokens) * 30.0 + double(inputTokens) * inputRate) / 1'000'000.0;
}

QString OpenAIImageClient::newBoundary()
{
    return QStringLiteral("BrivelBoundary-")
           + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

OpenAIImageClient::Body OpenAIImageClient::generationBody(const ArtImageRequest &request)
{
    // Written by hand: QJsonObject would sort the keys.
    const bool jpeg = request.format == ArtImageRequest::Format::Jpeg;
    QByteArray json = "{\"model\":" + jsonString(modelOf(request)) + ",\"prompt\":"
                      + jsonString(ArtPromptBuilder::withStandingRules(request.prompt))
                      + ",\"size\":" + jsonString(sizeText(request)) + ",\"quality\":"
                      + jsonString(ArtImageRequest::rawValue(request.quality)) + ",\"background\":"
                      + jsonString(backgroundText(request)) + ",\"n\":1" + ",\"output_format\":"
                      + jsonString(ArtImageRequest::rawValue(request.format));
    if (jpeg)
        json += ",\"output_compression\":90";
    json += '}';
    return Body{"application/json", json};
}

std::optional<OpenAIImageClient::Body> OpenAIImageClient::editBody(const ArtImageRequest &request,
                                                                   const QString &boundary)
{
    const QByteArray dashBoundary = "--" + boundary.toUtf8();
    QByteArray body;
    auto textPart = [&](const char *name, const QString &value) {
        body += dashBoundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n"
                + value.toUtf8() + "\r\n";
    };
    textPart("model", modelOf(request));
    textPart("prompt", ArtPromptBuilder::withStandingRules(request.prompt));
    textPart("size", sizeText(request));
    textPart("quality", ArtImageRequest::rawValue(request.quality));
    textPart("background", backgroundText(request));
    textPart("output_format", ArtImageRequest::rawValue(request.format));
    textPart("n", QStringLiteral("1"));
    if (request.format == ArtImageRequest::Format::Jpeg)
        textPart("output_compression", QStringLiteral("90"));

    for (const StyleReference &reference : request.references) {
        const QString fileName = reference.fileName();
        if (!isSafeHeaderText(fileName) || !isSafeHeaderText(reference.mimeType))
            return std::nullopt;
        body += dashBoundary + "\r\nContent-Disposition: form-data; name=\"image[]\"; filename=\""
                + fileName.toUtf8() + "\"\r\nContent-Type: " + reference.mimeType.toUtf8()
                + "\r\n\r\n";
        body += reference.png;
        body += "\r\n";
    }
    body += dashBoundary + "--\r\n";
    return Body{"multipart/form-data; boundary=" + boundary.toUtf8(), body};
}

QCoro::Task<GeneratedImage> OpenAIImageClient::generate(ArtImageRequest request)
{
    // Everything the call needs is copied out first, so the client itself may go away while
    // the call runs.
    return generateWithRetry(
        Context{m_session, m_keys, m_route, m_sleeper, m_requestTimeout, m_directBaseURL},
        std::move(request));
}

QCoro::Task<GeneratedImage> OpenAIImageClient::generateWithRetry(Context context,
                                                                 ArtImageRequest request)
{
    try {
        co_return co_await attempt(context, request);
    } catch (const ImageGenerationError &error) {
        if (!isRetryable(error))
            throw;
        qCInfo(lcArtPipeline, "Image request failed (%s); retrying",
               qUtf8Printable(error.description()));
    }
    if (context.sleeper) {
        try {
            co_await context.sleeper->sleep(kImageRetryPause);
        } catch (const Error &) {
            // A cancelled pause only ends the wait early; the second attempt still follows.
        }
    }
    co_return co_await attempt(context, request);
}

QCoro::Task<GeneratedImage> OpenAIImageClient::attempt(Context context, ArtImageRequest request)
{
    if (request.touchUp) {
        // Same session, route and patience as the ordinary request; a decline falls through.
        TouchUpRoute touchUps(context.session.data(), context.route);
        touchUps.setRequestTimeout(context.requestTimeout);
        std::optional<GeneratedImage> painted = co_await touchUps.paint(request, *request.touchUp);
        if (painted)
            co_return std::move(*painted);
    }

    const bool isEdit = !request.references.isEmpty();
    const QString operation = isEdit ? QStringLiteral("v1/images/edits")
                                     : QStringLiteral("v1/images/generations");

    // The route is asked again on every attempt, so a retry can take another route.
    std::optional<AIProxyEndpoint> endpoint;
    try {
        endpoint = co_await context.route->endpoint(AIProvider::OpenAI, operation);
    } catch (const AIRouteError &) {
        throw ImageGenerationError::missingAPIKey();
    }

    QUrl url;
    if (endpoint) {
        url = endpoint->url;
    } else {
        url = directServiceURL(context.directBaseURL, operation);
    }
    // Keys and bearer tokens go only over https (or to a loopback test server).
    if (!url.isValid() || !isSendableURL(url))
        throw ImageGenerationError::invalidResponse(QStringLiteral("Bad endpoint"));

    QNetworkRequest http = modelServiceRequest(url, context.requestTimeout);

    if (endpoint) {
        for (auto it = endpoint->headers.cbegin(); it != endpoint->headers.cend(); ++it)
            http.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    } else {
        const std::optional<QString> key = context.keys ? context.keys->apiKey() : std::nullopt;
        if (!key || key->isEmpty())
            throw ImageGenerationError::missingAPIKey();
        http.setRawHeader("Authorization", "Bearer " + key->toUtf8());
    }

    std::optional<Body> body;
    if (isEdit)
        body = editBody(request, newBoundary());
    else
        body = generationBody(request);
    if (!body)
        throw ImageGenerationError::invalidResponse(QStringLiteral("Could not encode the request"));
    http.setRawHeader("Content-Type", body->contentType);

    if (!context.session)
        throw ImageGenerationError::network(sessionEndedText());
    QElapsedTimer clock;
    clock.start();
    const ReplyPointer reply(context.session->post(http, body->data));
    QByteArray received = co_await replyFinished<ImageGenerationError>(
        reply, paintingAnswerLimits(context.requestTimeout, maxPaintingAnswerBytes));
    const double latency = double(clock.nsecsElapsed()) / 1e9;
    const auto [status, answer] = httpAnswer<ImageGenerationError>(*reply, std::move(received));
    if (status < 200 || status > 299)
        throw errorForStatus(status, answer);

    const std::optional<Decoded> decoded = decodeAnswer(answer);
    if (!decoded)
        throw ImageGenerationError::invalidResponse(QStringLiteral("No image in the response"));

    qCInfo(lcArtPipeline, "Image %s %s: %fs, %d output tokens", qUtf8Printable(sizeText(request)),
           qUtf8Printable(ArtImageRequest::rawValue(request.quality)), latency,
           decoded->outputTokens);

    GeneratedImage image;
    image.data = decoded->image;
    image.inputTokens = decoded->inputTokens;
    image.outputTokens = decoded->outputTokens;
    image.latencySeconds = latency;
    image.costUSD = costUSD(decoded->inputTokens, decoded->outputTokens, isEdit);
    co_return image;
}

} // namespace brivel
