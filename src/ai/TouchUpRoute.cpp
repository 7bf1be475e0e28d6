// SPDX-License-Identifier: MIT
#include "ai/TouchUpRoute.h"

#include "ai/ModelServiceHttp.h"
#include "ai/StrictBase64.h"
#include "platform/files/ImageDecoding.h"
#include "foundation/Logging.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace brivel {

namespace {

const QString incompleteText = QStringLiteral("Incomplete touch-up");
const QString noImageText = QStringLiteral("No image in the touch-up");

// The bytes must really be a picture the painters can use: a success answer carrying anything
// else would otherwise pass as a painted image. The size is read from the header first, so a
// picture that would decode to an outsized bitmap is refused before anything is allocated.
// The painted image of a success answer: {"image": Base64 text, "costUSD": number}, both needed.
std::optional<GeneratedImage> decodePainted(const QByteArray &body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue image = object.value(QStringLiteral("image"));
    const QJsonValue cost = object.value(QStringLiteral("costUSD"));
    if (!image.isString() || !cost.isDouble())
        return std::nullopt;

    std::optional<QByteArray> decoded = decodeStrictBase64(image.toString());
    if (!decoded || decodeImage(*decoded).isNull())
        return std::nullopt;

    GeneratedImage result;
    result.data = std::move(*decoded);
    result.costUSD = cost.toDouble();
    return result;
}

// The server's reason for a refusal: the "error" text of a JSON object, when it carries one.
std::optional<QString> refusalMessage(const QByteArray &body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue error = document.object().value(QStringLiteral("error"));
    if (!error.isString())
        return std::nullopt;
    return error.toString();
}

} // namespace

TouchUpRoute::TouchUpRoute(QNetworkAccessManager *session, std::shared_ptr<AIRouting> route)
    : m_session(session)
    , m_route(route ? std::move(route) : std::make_shared<DirectAIRoute>())
{
}

QCoro::Task<std::optional<GeneratedImage>> TouchUpRoute::paint(ArtImageRequest request,
                                                               TouchUp touchUp) const
{
    // Everything the call needs is copied out first, so the route itself may go away meanwhile.
    return run(Context{m_session, m_route, m_requestTimeout}, std::move(request),
               std::move(touchUp));
}

QCoro::Task<std::optional<GeneratedImage>>
TouchUpRoute::run(Context context, ArtImageRequest request, TouchUp touchUp)
{
    const QString path = touchUp.path();

    std::optional<AIProxyEndpoint> endpoint;
    try {
        endpoint = co_await context.route->touchUpEndpoint(path, touchUp.world());
    } catch (const AIRouteError &) {
        throw ImageGenerationError::missingAPIKey();
    }
    if (!endpoint)
        co_return std::nullopt;

    // Only the first reference travels; a kind made from a picture cannot be painted without one.
    std::optional<QByteArray> image;
    if (!request.references.isEmpty())
        image = request.references.first().png;
    const std::optional<JSONValue::Object> body = touchUp.requestBody(image);
    if (!body)
        throw ImageGenerationError::invalidResponse(incompleteText);
    const QJsonValue json = JSONValue(*body).toQJson();
    if (!json.isObject())
        throw ImageGenerationError::invalidResponse(incompleteText);
    const QByteArray encoded = QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact);

    // The bearer token goes only over https (or to a loopback test server).
    if (!isSendableURL(endpoint->url))
        throw ImageGenerationError::invalidResponse(QStringLiteral("Bad endpoint"));

    QNetworkRequest http = modelServiceRequest(endpoint->url, context.requestTimeout);
    for (auto it = endpoint->headers.cbegin(); it != endpoint->headers.cend(); ++it)
        http.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    http.setRawHeader("Content-Type", "application/json");

    if (!context.session)
        throw ImageGenerationError::network(sessionEndedText());
    QElapsedTimer clock;
    clock.start();
    const ReplyPointer reply(context.session->post(http, encoded));
    QByteArray received = co_await replyFinished<ImageGenerationError>(
        reply, paintingAnswerLimits(context.requestTimeout, maxPaintingAnswerBytes));
    const double latencySeconds = double(clock.nsecsElapsed()) / 1e9;
    const auto [status, answer] = httpAnswer<ImageGenerationError>(*reply, std::move(received));
    if (status >= 200 && status <= 299) {
        std::optional<GeneratedImage> painted = decodePainted(answer);
        if (!painted)
            throw ImageGenerationError::invalidResponse(noImageText);
        painted->latencySeconds = latencySeconds;
        co_return painted;
    }

    const QString message = refusalMessage(answer).value_or(QStringLiteral("HTTP %1").arg(status));
    qCInfo(lcArtPipeline, "Touch-up %s refused: %s", qUtf8Printable(path), qUtf8Printable(message));
    if (status >= 500 && status <= 599)
        throw ImageGenerationError::server(status);
    if (status == 400)
        throw ImageGenerationError::invalidResponse(message);
    throw ImageGenerationError::rejected(message);
}

} // namespace brivel
