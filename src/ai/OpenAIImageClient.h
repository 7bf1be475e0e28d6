// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AIRouting.h"
#include "ai/ImageGenerating.h"
#include "ai/SecretItem.h"
#include "foundation/Sleeper.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace brivel {

/// Paints pictures with the OpenAI Images API: a request without references is a JSON
/// generation ("/v1/images/generations"), one with references a multipart edit
/// ("/v1/images/edits"). Each attempt asks the route where to go (the account's AI proxy with its
/// headers, or the service directly with the user's own key); a request that carries a touch-up
/// first goes to the account's touch-up route (TouchUpRoute), which may paint it or decline.
/// Network failures, time-outs, rate
/// limits and server errors get one more attempt after a 2 s pause from the injected Sleeper;
/// nothing else is retried. Fails only with ImageGenerationError. Every prompt is sent through
/// ArtPromptBuilder::withStandingRules.
///
/// A cheap value: copies share the network session, key source, route and sleeper, and a running
/// generate() keeps what it uses alive. Call it on the thread of its QNetworkAccessManager;
/// several calls may run at once and share no state.
class OpenAIImageClient final : public ImageGenerating
{
public:
    /// The request and content type of one attempt's body.
    struct Body
    {
        QByteArray contentType;
        QByteArray data;
    };

    /// `session` is not owned; a call after it is gone, or one in flight when it goes, fails with
    /// `network`. `keys` is read on the direct route only (null: no key). A null `route` means a
    /// DirectAIRoute.
    OpenAIImageClient(QNetworkAccessManager *session, std::shared_ptr<APIKeyProviding> keys,
                      std::shared_ptr<AIRouting> route, std::shared_ptr<Sleeper> sleeper);

    const std::shared_ptr<AIRouting> &route() const { return m_route; }
    void setRoute(std::shared_ptr<AIRouting> route);
    /// How long one attempt's transfer may stay idle before it fails with `timeout` (180 s).
    std::chrono::milliseconds requestTimeout() const { return m_requestTimeout; }
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_requestTimeout = timeout; }

    /// Scheme and host of the Images API for direct calls ("https://api.openai.com"); the
    /// operation's path is appended.
    const QUrl &directBaseURL() const { return m_directBaseURL; }
    void setDirectBaseURL(const QUrl &url) { m_directBaseURL = url; }

    /// The model used when a request names none: "gpt-image-2.5-flare".
    static QString defaultModel();
    /// US dollars for the token counts: output $30, input $8 for an edit and $5 for a
    /// generation, per million tokens.
    static double costUSD(int inputTokens, int outputTokens, bool isEdit);
    /// "BrivelBoundary-" and a fresh upper-case UUID.
    static QString newBoundary();
    /// The JSON body of a generation, keys in the service's documented order.
    static Body generationBody(const ArtImageRequest &request);
    /// The multipart body of an edit; none when a reference's file name or MIME type would break
    /// out of its header line.
    static std::optional<Body> editBody(const ArtImageRequest &request, const QString &boundary);

    QCoro::Task<GeneratedImage> generate(ArtImageRequest request) override;

private:
    struct Context
    {
        QPointer<QNetworkAccessManager> session;
        std::shared_ptr<APIKeyProviding> keys;
        std::shared_ptr<AIRouting> route;
        std::shared_ptr<Sleeper> sleeper;
        std::chrono::milliseconds requestTimeout;
        QUrl directBaseURL;
    };

    static QCoro::Task<GeneratedImage> generateWithRetry(Context context, ArtImageRequest request);
    static QCoro::Task<GeneratedImage> attempt(Context context, ArtImageRequest request);

    QPointer<QNetworkAccessManager> m_session;
    std::shared_ptr<APIKeyProviding> m_keys;
    std::shared_ptr<AIRouting> m_route;
    std::shared_ptr<Sleeper> m_sleeper;
    std::chrono::milliseconds m_requestTimeout{180'000};
    QUrl m_directBaseURL{QStringLiteral("https://api.openai.com")};
};

} // namespace brivel
