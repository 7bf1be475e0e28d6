// SPDX-License-Identifier: MIT
#include "ai/GeminiVideoClient.h"

#include "ai/ModelServiceHttp.h"
#include "ai/StrictBase64.h"
#include "foundation/Logging.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cmath>

namespace brivel {

namespace {

constexpr auto kVideoRetryPause = std::chrono::seconds(5);
// Storage links may redirect a few times; a longer chain is treated as a failed download.
constexpr int maxDownloadRedirects = 10;
const QString modelName = QStringLiteral("gemini-omni-1.1-flash");
const QString interactionsPath = QStringLiteral("v1beta/interactions");

struct InteractionContent
{
    QString type;
    std::optional<QString> data;
    std::optional<QString> uri;
};

struct InteractionStep
{
    QString type;
    QList<InteractionContent> content;
};

struct InteractionResponse
{
    QList<InteractionStep> steps;
    std::optional<qint64> inputTokens;
    std::optional<qint64> outputTokens;
};

// The answer is read strictly where a key is required and leniently where it is optional: an
// absent or null optional key is none, but a key of the wrong type makes the whole answer
// unreadable, as a typed decoder would.
bool readOptionalString(const QJsonObject &object, const QString &key, std::optional<QString> *out)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    *out = value.toString();
    return true;
}

bool readOptionalInteger(const QJsonObject &object, const QString &key, std::optional<qint64> *out)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isDouble())
        return false;
    // A count with a fraction, or beyond 64 bits, is not a count.
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) >= 9.2e18)
        return false;
    *out = value.toInteger();
    return true;
}

std::optional<QJsonObject> jsonObject(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<InteractionResponse> decodeResponse(const QByteArray &body)
{
    const std::optional<QJsonObject> root = jsonObject(body);
    if (!root || !root->value(QLatin1String("steps")).isArray())
        return std::nullopt;

    InteractionResponse response;
    for (const QJsonValue &stepValue : root->value(QLatin1String("steps")).toArray()) {
        if (!stepValue.isObject())
            return std::nullopt;
        const QJsonObject stepObject = stepValue.toObject();
        if (!stepObject.value(QLatin1String("type")).isString())
            return std::nullopt;
        InteractionStep step{stepObject.value(QLatin1String("type")).toString(), {}};
        const QJsonValue contents = stepObject.value(QLatin1String("content"));
        if (!contents.isUndefined() && !contents.isNull()) {
            if (!contents.isArray())
                return std::nullopt;
            for (const QJsonValue &contentValue : contents.toArray()) {
                const QJsonObject contentObject = contentValue.toObject();
                if (!contentValue.isObject()
                    || !contentObject.value(QLatin1String("type")).isString())
                    return std::nullopt;
                InteractionContent content{
                    contentObject.value(QLatin1String("type")).toString(), {}, {}};
                if (!readOptionalString(contentObject, QStringLiteral("data"), &content.data)
                    || !readOptionalString(contentObject, QStringLiteral("uri"), &content.uri))
                    return std::nullopt;
                step.content.append(std::move(content));
            }
        }
        response.steps.append(std::move(step));
    }

    const QJsonValue usage = root->value(QLatin1String("usage"));
    if (!usage.isUndefined() && !usage.isNull()) {
        if (!usage.isObject())
            return std::nullopt;
        const QJsonObject usageObject = usage.toObject();
        if (!readOptionalInteger(usageObject, QStringLiteral("total_input_tokens"),
                                 &response.inputTokens)
            || !readOptionalInteger(usageObject, QStringLiteral("total_output_tokens"),
                                    &response.outputTokens))
            return std::nullopt;
    }
    return response;
}

struct GoogleErrorBody
{
    QString message;
    std::optional<QString> code;
};

std::optional<GoogleErrorBody> decodeErrorEnvelope(const QByteArray &body)
{
    const std::optional<QJsonObject> root = jsonObject(body);
    if (!root)
        return std::nullopt;
    const QJsonValue error = root->value(QLatin1String("error"));
    const QJsonValue message = error.toObject().value(QLatin1String("message"));
    if (!error.isObject() || !message.isString())
        return std::nullopt;
    GoogleErrorBody decoded{message.toString(), std::nullopt};
    const QJsonValue code = error.toObject().value(QLatin1String("code"));
    if (code.isString()) {
        decoded.code = code.toString();
    } else if (code.isDouble()) {
        const double number = code.toDouble();
        decoded.code = (std::trunc(number) == number && std::fabs(number) < 9.2e18)
                           ? QString::number(code.toInteger())
                           : QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    return decoded;
}

QByteArray encodeRequest(const QByteArray &image, const QString &prompt)
{
    // Absent item fields are left out rather than written as null, which QJsonObject does by
    // simply not holding them.
    const QJsonObject imageItem{
        {QStringLiteral("type"), QStringLiteral("image")},
        {QStringLiteral("data"), QString::fromLatin1(image.toBase64())},
        {QStringLiteral("mime_type"), QStringLiteral("image/jpeg")},
    };
    const QJsonObject textItem{
        {QStringLiteral("type"), QStringLiteral("text")},
        {QStringLiteral("text"), prompt},
    };
    const QJsonObject request{
        {QStringLiteral("model"), modelName},
        {QStringLiteral("input"), QJsonArray{imageItem, textItem}},
        {QStringLiteral("generation_config"),
         QJsonObject{{QStringLiteral("video_config"),
                      QJsonObject{{QStringLiteral("task"), QStringLiteral("image_to_video")}}}}},
        {QStringLiteral("response_format"),
         QJsonObject{{QStringLiteral("type"), QStringLiteral("video")},
                     {QStringLiteral("aspect_ratio"), QStringLiteral("16:9")},
                     {QStringLiteral("resolution"), QStringLiteral("720p")}}},
    };
    return QJsonDocument(request).toJson(QJsonDocument::Compact);
}

LivingVideoError downloadFailed()
{
    return LivingVideoError::invalidResponse(QStringLiteral("Download failed"));
}

} // namespace

GeminiVideoClient::GeminiVideoClient(QNetworkAccessManager *session,
                                     std::shared_ptr<AIRouting> route,
                                     std::shared_ptr<Sleeper> sleeper)
    : m_session(session)
    , m_route(std::move(route))
    , m_sleeper(std::move(sleeper))
{
}

QCoro::Task<GeneratedVideo> GeminiVideoClient::generateVideo(QByteArray image, QString prompt)
{
    // Everything the call needs is copied out first, so the client may go away while it runs.
    return generateWithRetry(
        Context{m_session, m_route, m_sleeper, m_requestTimeout, m_maxDownloadBytes},
        std::move(image), std::move(prompt));
}

LivingVideoError GeminiVideoClient::errorForStatus(int status, const QString &message)
{
    if (status == 401 || status == 403)
        return LivingVideoError::unauthorized();
    if (status == 429) {
        // A spent quota does not come back within a retry's pause; only a momentary limit does.
        static const char *const quotaPhrases[] = {"limit: 0", "free tier", "billing",
                                                   "quota exceeded", "exceeded your current quota"};
        const QString lowered = message.toLower();
        for (const char *phrase : quotaPhrases) {
            if (lowered.contains(QLatin1String(phrase)))
                return LivingVideoError::quotaExhausted();
        }
        return LivingVideoError::rateLimited();
    }
    if (status == 503)
        return LivingVideoError::unavailable();
    if (status >= 500 && status <= 599)
        return LivingVideoError::server(status);
    return LivingVideoError::rejected(message);
}

QCoro::Task<GeneratedVideo> GeminiVideoClient::generateWithRetry(Context context, QByteArray image,
                                                                 QString prompt)
{
    std::optional<LivingVideoError> failure;
    try {
        co_return co_await sendOnce(context, image, prompt);
    } catch (const LivingVideoError &error) {
        if (!error.isRetryable())
            throw;
        failure = error;
    }

    qCInfo(lcLivingWorlds, "Video request failed (%s); retrying",
           qUtf8Printable(failure->description()));
    if (context.sleeper) {
        try {
            co_await context.sleeper->sleep(kVideoRetryPause);
        } catch (const Error &) {
            // A cancelled pause only ends the wait early; the second attempt still follows.
        }
    }
    co_return co_await sendOnce(context, std::move(image), std::move(prompt));
}

QCoro::Task<GeneratedVideo> GeminiVideoClient::sendOnce(Context context, QByteArray image,
                                                        QString prompt)
{
    if (!context.route)
        throw LivingVideoError::unavailable();
    std::optional<AIProxyEndpoint> endpoint;
    try {
        endpoint = co_await context.route->endpoint(AIProvider::Google, interactionsPath);
    } catch (const AIRouteError &) {
        throw LivingVideoError::unavailable();
    }
    // The proxy's headers carry the account's token, so they go only over https (or to a
    // loopback test server); any other endpoint counts as no endpoint.
    if (!endpoint || !isSendableURL(endpoint->url))
        throw LivingVideoError::unavailable();

    QNetworkRequest http = modelServiceRequest(endpoint->url, context.requestTimeout);
    for (auto it = endpoint->headers.cbegin(); it != endpoint->headers.cend(); ++it)
        http.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    // Set last, so it replaces a header of that name from the endpoint.
    http.setRawHeader("Content-Type", "application/json");

    const QByteArray body = encodeRequest(image, prompt);
    if (body.isEmpty())
        throw LivingVideoError::invalidResponse(QStringLiteral("Could not encode the request"));

    if (!context.session)
        throw LivingVideoError::network(sessionEndedText());
    QElapsedTimer clock;
    clock.start();
    const ReplyPointer reply(context.session->post(http, body));
    QByteArray received = co_await replyFinished<LivingVideoError>(
        reply, paintingAnswerLimits(context.requestTimeout, maxPaintingAnswerBytes));
    const double latencySeconds = double(clock.nsecsElapsed()) / 1e9;
    const auto [status, answer] = httpAnswer<LivingVideoError>(*reply, std::move(received));

    if (status < 200 || status > 299) {
        const std::optional<GoogleErrorBody> envelope = decodeErrorEnvelope(answer);
        const QString message = envelope ? envelope->message
                                         : QStringLiteral("HTTP %1").arg(status);
        const QString code = envelope && envelope->code ? *envelope->code : QStringLiteral("-");
        qCWarning(lcLivingWorlds, "Video request failed: HTTP %d %s %s", status,
                  qUtf8Printable(code), qUtf8Printable(privateValue(message)));
        throw errorForStatus(status, message);
    }

    const std::optional<InteractionResponse> response = decodeResponse(answer);
    if (!response)
        throw LivingVideoError::invalidResponse(QStringLiteral("Unreadable response"));

    // Only what the model itself produced counts; the first video found is the clip.
    const InteractionContent *video = nullptr;
    for (const InteractionStep &step : response->steps) {
        if (step.type != QLatin1String("model_output"))
            continue;
        for (const InteractionContent &content : step.content) {
            if (content.type == QLatin1String("video")) {
                video = &content;
                break;
            }
        }
        if (video)
            break;
    }
    if (!video)
        throw LivingVideoError::invalidResponse(QStringLiteral("No video in the response"));

    GeneratedVideo result;
    result.latencySeconds = latencySeconds;
    result.inputTokens = response->inputTokens;
    result.outputTokens = response->outputTokens;

    std::optional<QByteArray> clip;
    if (video->data) {
        // Strict: line breaks or stray characters make the inline data unusable, so the link
        // (when there is one) is tried instead.
        clip = decodeStrictBase64(*video->data);
    }
    if (!clip && video->uri) {
        const QUrl url(*video->uri, QUrl::StrictMode);
        if (!video->uri->isEmpty() && url.isValid())
            clip = co_await download(context, url);
    }
    if (!clip)
        throw LivingVideoError::invalidResponse(QStringLiteral("No video data"));
    result.data = std::move(*clip);

    qCInfo(lcLivingWorlds, "Video generated in %fs, %lld bytes, %lld output tokens",
           result.latencySeconds, qint64(result.data.size()),
           qint64(result.outputTokens.value_or(0)));
    co_return result;
}

QCoro::Task<QByteArray> GeminiVideoClient::download(Context context, QUrl url)
{
    const qint64 cap = context.maxDownloadBytes;
    for (int hop = 0;; ++hop) {
        // The link comes from the service's answer, so it is outside input: a "file:" or "data:"
        // link would make the session read a local file or hand back bytes of the answer's own
        // choosing, and plain http could be altered on the way. Only https (and loopback http,
        // which only tests use) is fetched, each redirect hop included; anything else fails
        // before a request exists.
        if (!isSendableURL(url))
            throw downloadFailed();
        if (!context.session)
            throw LivingVideoError::network(sessionEndedText());

        // Redirects are followed here rather than by Qt, so that every hop passes the check
        // above; Qt 6.4 following a redirect on a kept-alive connection also sometimes resent
        // the first request and glued that answer's body in front of the clip.
        const QNetworkRequest http = modelServiceRequest(url, context.requestTimeout);
        const ReplyPointer reply(context.session->get(http));
        QNetworkReply *raw = reply.get();
        // A clip is held whole in memory, so a body larger than the cap (announced or actual)
        // is abandoned as soon as it shows, rather than read to the end. The flag is shared
        // with the handler, which may outlive this frame until the reply is deleted.
        const auto tooLarge = std::make_shared<bool>(false);
        QObject::connect(raw, &QNetworkReply::downloadProgress, raw,
                         [raw, tooLarge, cap](qint64 received, qint64 total) {
                             if (!*tooLarge && (received > cap || total > cap)) {
                                 *tooLarge = true;
                                 raw->abort();
                             }
                         });
        co_await replyFinished<LivingVideoError>(reply, {2 * context.requestTimeout, 0});

        if (*tooLarge)
            throw downloadFailed();
        const QNetworkReply::NetworkError error = raw->error();
        // A time-out of the download is a network failure too.
        if (isTransportFailure(error))
            throw LivingVideoError::network(raw->errorString());
        const QVariant statusAttribute = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!statusAttribute.isValid())
            throw downloadFailed();
        const int status = statusAttribute.toInt();
        const QUrl target = raw->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (status >= 300 && status <= 399 && target.isValid() && !target.isEmpty()
            && hop < maxDownloadRedirects) {
            url = url.resolved(target);
            continue;
        }
        if (status < 200 || status > 299)
            throw downloadFailed();
        QByteArray body = raw->readAll();
        if (body.size() > cap)
            throw downloadFailed();
        co_return body;
    }
}

} // namespace brivel
