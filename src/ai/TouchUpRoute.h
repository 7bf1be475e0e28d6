// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AIRouting.h"
#include "ai/ImageGenerating.h"
#include "recipe/TouchUp.h"

#include <QByteArray>
#include <QPointer>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace brivel {

/// Has the account server paint a touch-up of a world's existing art: posts the touch-up's short
/// JSON description (with the request's first reference picture, for the kinds made from one) to
/// the touch-up endpoint the routing names, and answers the painted image with the cost the
/// server reports. The image client runs it first in each attempt of a request that carries a
/// touch-up; retrying is the client's business, not the route's.
///
/// Keeps no state: a cheap value whose copies share the network session and the routing; a
/// running paint() holds what it uses, so the route may be dropped mid-call. Call it on the
/// thread of its QNetworkAccessManager; several touch-ups may be in flight at once.
class TouchUpRoute
{
public:
    /// `session` is not owned; a paint after it is gone, or one in flight when it goes, fails
    /// with `network`. A null `route` means a DirectAIRoute (which offers no touch-up endpoint,
    /// so every paint declines).
    TouchUpRoute(QNetworkAccessManager *session, std::shared_ptr<AIRouting> route);

    const std::shared_ptr<AIRouting> &route() const { return m_route; }

    /// How long the transfer may stay idle before it fails with `timeout` (180 s).
    std::chrono::milliseconds requestTimeout() const { return m_requestTimeout; }
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_requestTimeout = timeout; }

    /// Paints `touchUp` (the touch-up of `request`) on the account server. None means declined:
    /// the routing offers no touch-up endpoint for it, nothing was sent, and the request is to be
    /// painted the ordinary way. Otherwise answers the decoded image bytes exactly as delivered,
    /// 0 tokens, the latency and the server's cost, or fails with ImageGenerationError only:
    /// - missingAPIKey: the routing failed (no account session);
    /// - invalidResponse "Incomplete touch-up": the kind needs a picture and `request` has no
    ///   reference (nothing is sent), or the body cannot be encoded;
    /// - invalidResponse "Bad endpoint": the endpoint is not an https (or loopback http) URL;
    /// - timeout / network(description): the transfer failed;
    /// - invalidResponse "Not an HTTP response";
    /// - invalidResponse "No image in the touch-up": a 2xx answer without a readable image;
    /// - refusals: 500-599 give server(status), 400 gives invalidResponse(message), any other
    ///   status rejected(message); the message is the answer's "error" text, else "HTTP <status>".
    QCoro::Task<std::optional<GeneratedImage>> paint(ArtImageRequest request,
                                                     TouchUp touchUp) const;

private:
    struct Context
    {
        QPointer<QNetworkAccessManager> session;
        std::shared_ptr<AIRouting> route;
        std::chrono::milliseconds requestTimeout;
    };

    static QCoro::Task<std::optional<GeneratedImage>> run(Context context, ArtImageRequest request,
                                                          TouchUp touchUp);

    QPointer<QNetworkAccessManager> m_session;
    std::shared_ptr<AIRouting> m_route;
    std::chrono::milliseconds m_requestTimeout{180'000};
};

} // namespace brivel
