// SPDX-License-Identifier: MIT
#include "ai/AnthropicClient.h"

#include "ai/ModelServiceHttp.h"
#include "foundation/Logging.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

constexpr int maxAttempts = 3;
constexpr double maxPauseSeconds = 8.0;
constexpr double firstPauseSeconds = 0.75;

const QString signInText = QStringLiteral("Sign in to Brivel to make wishes");

// A rate limit names its delay in seconds; an HTTP date or anything else unreadable counts as
// no delay, so the ordinary back-off applies.
std::optional<double> retryAfterSeconds(const QNetworkReply &reply)
{
    if (!reply.hasRawHeader("retry-after"))
        return std::nullopt;
    bool ok = false;
    const double seconds = reply.rawHeader("retry-after").trimmed().toDouble(&ok);
    if (!ok || std::isnan(seconds))
        return std::nullopt;
    return seconds;
}

double pauseSeconds(const AnthropicError &error, int attempt)
{
    if (error.code() == AnthropicError::Code::RateLimited && error.retryAfter())
        // Clamped at both ends: a negative delay cannot make the pause negative, and the service
        // may not hold a wish back for longer than 8 s.
        return std::clamp(*error.retryAfter(), 0.0, maxPauseSeconds);
    return std::min(firstPauseSeconds * std::pow(2.0, attempt), maxPauseSeconds);
}

AnthropicError errorForStatus(int status, const QByteArray &body, const QNetworkReply &reply)
{
    const std::optional<AnthropicErrorEnvelope> envelope = AnthropicErrorEnvelope::decode(body);
    const QString message = envelope ? envelope->error.message
                                     : QStringLiteral("HTTP %1").arg(status);
    if (status == 401 || status == 403)
        return AnthropicError::authentication(message);
    if (status == 429)
        return AnthropicError::rateLimited(retryAfterSeconds(reply));
    if (status == 529)
        return AnthropicError::overloaded();
    if (status >= 500 && status <= 599)
        return AnthropicError::server(status, message);
    return AnthropicError::invalidRequest(status, message);
}

} // namespace

AnthropicClient::AnthropicClient(QNetworkAccessManager *session, KeyProvider keyProvider,
                                 std::shared_ptr<AIRouting> route, std::shared_ptr<Sleeper> sleeper)
    : m_session(session)
    , m_keyProvider(std::move(keyProvider))
    , m_sleeper(std::move(sleeper))
{
    setRoute(std::move(route));
}

void AnthropicClient::setRoute(std::shared_ptr<AIRouting> route)
{
    m_route = route ? std::move(route) : std::make_shared<DirectAIRoute>();
}

QUrl AnthropicClient::directMessagesURL() const
{
    return directServiceURL(m_directBaseURL, QStringLiteral("v1/messages"));
}

QCoro::Task<AnthropicMessagesResponse> AnthropicClient::send(AnthropicMessagesRequest request,
                                                             QDeadlineTimer deadline)
{
    // Everything the call needs is copied out first, so the client itself may go away while
    // the call runs.
    return sendWithRetries(Context{m_session, m_keyProvider, m_route, m_sleeper, m_requestTimeout,
                                   m_answerDeadline, m_directBaseURL},
                           std::move(request), deadline);
}

QCoro::Task<AnthropicMessagesResponse>
AnthropicClient::sendWithRetries(Context context, AnthropicMessagesRequest request,
                                 QDeadlineTimer callerDeadline)
{
    // One deadline for the whole call: an answer that never ends must not become three. The
    // caller's comes first where it is sooner.
    const QDeadlineTimer deadline = std::min(QDeadlineTimer(context.answerDeadline),
                                             callerDeadline);
    const auto timeLeft = [&deadline] {
        return std::chrono::milliseconds(deadline.remainingTime());
    };
    for (int attemptNumber = 0;; ++attemptNumber) {
        if (deadline.hasExpired())
            throw AnthropicError::timeout();
        std::optional<AnthropicError> failure;
        try {
            co_return co_await attempt(context, request, timeLeft());
        } catch (const AnthropicError &error) {
            if (!error.isRetryable() || attemptNumber + 1 >= maxAttempts || deadline.hasExpired())
                throw;
            failure = error;
        }

        const double pause = pauseSeconds(*failure, attemptNumber);
        if (std::chrono::milliseconds(std::llround(pause * 1000.0)) >= timeLeft())
            throw *failure;
        qCInfo(lcWishInterpreter, "Model request failed (%s); retrying in %fs",
               qUtf8Printable(failure->description()), pause);
        if (context.sleeper) {
            try {
                co_await context.sleeper->sleep(
                    std::chrono::milliseconds(std::llround(pause * 1000.0)));
            } catch (const Error &) {
                // A cancelled pause only ends the wait early; the retry still follows.
            }
        }
    }
}

QCoro::Task<AnthropicMessagesResponse> AnthropicClient::attempt(Context context,
                                                                AnthropicMessagesRequest request,
                                                                std::chrono::milliseconds timeLeft)
{
    // The route is asked again on every attempt, so a retry can take another route.
    std::optional<AIProxyEndpoint> endpoint;
    try {
        endpoint = co_await context.route->endpoint(AIProvider::Anthropic,
                                                    QStringLiteral("v1/messages"));
    } catch (const AIRouteError &) {
        throw AnthropicError::authentication(signInText);
    }

    const QUrl url = endpoint
                         ? endpoint->url
                         : directServiceURL(context.directBaseURL, QStringLiteral("v1/messages"));
    // Keys and bearer tokens go only over https (or to a loopback test server).
    if (!isSendableURL(url))
        throw AnthropicError::invalidRequest(0, QStringLiteral("Bad endpoint"));

    QNetworkRequest http = modelServiceRequest(url, context.requestTimeout);

    if (endpoint) {
        for (auto it = endpoint->headers.cbegin(); it != endpoint->headers.cend(); ++it)
            http.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    } else {
        const std::optional<QString> key = context.keyProvider ? context.keyProvider()
                                                               : std::nullopt;
        if (!key || key->isEmpty())
            throw AnthropicError::missingAPIKey();
        http.setRawHeader("x-api-key", key->toUtf8());
    }
    http.setRawHeader("anthropic-version", "2026-10-21");
    http.setRawHeader("content-type", "application/json");

    QStringList betas;
    if (request.fallbacks)
        betas << QStringLiteral("server-side-fallback-2026-07-01");
    if (request.speed)
        betas << QStringLiteral("fast-mode-2026-02-01");
    if (!betas.isEmpty())
        http.setRawHeader("anthropic-beta", betas.join(QLatin1Char(',')).toUtf8());

    const std::optional<QByteArray> body = request.encoded();
    if (!body)
        throw AnthropicError::invalidRequest(0, QStringLiteral("Could not encode the request"));

    if (!context.session)
        throw AnthropicError::network(sessionEndedText());
    const ReplyPointer reply(context.session->post(http, *body));
    QByteArray received = co_await replyFinished<AnthropicError>(
        reply, {std::max(timeLeft, std::chrono::milliseconds(1)), maxAnswerBytes});
    const auto [status, answer] = httpAnswer<AnthropicError>(*reply, std::move(received));
    if (status < 200 || status > 299)
        throw errorForStatus(status, answer, *reply);
    std::optional<AnthropicMessagesResponse> response = AnthropicMessagesResponse::decode(answer);
    if (!response)
        throw AnthropicError::invalidResponse(QStringLiteral("Could not decode the response"));
    co_return std::move(*response);
}

} // namespace brivel
