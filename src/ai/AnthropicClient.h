// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AIRouting.h"
#include "ai/AnthropicError.h"
#include "ai/MessagesSending.h"
#include "foundation/Sleeper.h"

#include <QPointer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace brivel {

/// Sends one Messages request and answers the decoded response; the only component that talks
/// to the Messages API. Each attempt asks the route where to go (the account's AI proxy, or the
/// service directly with the user's own key), adds the protocol headers, and every failure
/// becomes one AnthropicError. Network failures, time-outs, 429, 5xx and 529 are retried, at most
/// three requests in all, with pauses from the injected Sleeper.
///
/// A cheap value: copies share the network session, key source, route and sleeper, and a running
/// send() keeps what it uses alive, so a copy may be dropped mid-call. Call it on the thread of
/// its QNetworkAccessManager; several sends may run at once.
class AnthropicClient final : public MessagesSending
{
public:
    /// The user's own key, read on the direct route only; none when there is no key.
    using KeyProvider = std::function<std::optional<QString>()>;

    /// `session` is not owned (the composition root owns it); a send after it is gone, or one
    /// in flight when it goes, fails with `network`. A null `route` means a DirectAIRoute.
    AnthropicClient(QNetworkAccessManager *session, KeyProvider keyProvider,
                    std::shared_ptr<AIRouting> route, std::shared_ptr<Sleeper> sleeper);

    const std::shared_ptr<AIRouting> &route() const { return m_route; }
    void setRoute(std::shared_ptr<AIRouting> route);

    /// How long one attempt's transfer may stay idle before it fails with `timeout` (45 s).
    std::chrono::milliseconds requestTimeout() const { return m_requestTimeout; }
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_requestTimeout = timeout; }

    /// How long one call may take in all, its retries and their pauses included, however
    /// steadily an answer trickles in (2 minutes): past it the call fails with `timeout`.
    std::chrono::milliseconds answerDeadline() const { return m_answerDeadline; }
    void setAnswerDeadline(std::chrono::milliseconds deadline) { m_answerDeadline = deadline; }
    /// The largest answer read (16 MB); a larger one fails with `invalidResponse`.
    static constexpr qint64 maxAnswerBytes = 16 * 1024 * 1024;

    /// Scheme and host of the Messages API for direct calls ("https://api.anthropic.com"); the
    /// path "/v1/messages" is appended.
    const QUrl &directBaseURL() const { return m_directBaseURL; }
    void setDirectBaseURL(const QUrl &url) { m_directBaseURL = url; }
    /// The Messages API itself, used when the route answers no endpoint.
    QUrl directMessagesURL() const;

    using MessagesSending::send;
    /// Fails only with AnthropicError.
    QCoro::Task<AnthropicMessagesResponse> send(AnthropicMessagesRequest request,
                                                QDeadlineTimer deadline) override;

private:
    struct Context
    {
        QPointer<QNetworkAccessManager> session;
        KeyProvider keyProvider;
        std::shared_ptr<AIRouting> route;
        std::shared_ptr<Sleeper> sleeper;
        std::chrono::milliseconds requestTimeout;
        std::chrono::milliseconds answerDeadline;
        QUrl directBaseURL;
    };

    static QCoro::Task<AnthropicMessagesResponse>
    sendWithRetries(Context context, AnthropicMessagesRequest request, QDeadlineTimer deadline);
    static QCoro::Task<AnthropicMessagesResponse>
    attempt(Context context, AnthropicMessagesRequest request, std::chrono::milliseconds timeLeft);

    QPointer<QNetworkAccessManager> m_session;
    KeyProvider m_keyProvider;
    std::shared_ptr<AIRouting> m_route;
    std::shared_ptr<Sleeper> m_sleeper;
    std::chrono::milliseconds m_requestTimeout{45'000};
    std::chrono::milliseconds m_answerDeadline{120'000};
    QUrl m_directBaseURL{QStringLiteral("https://api.anthropic.com")};
};

} // namespace brivel
