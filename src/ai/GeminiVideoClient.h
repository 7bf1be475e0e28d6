// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AIRouting.h"
#include "ai/VideoGenerating.h"
#include "foundation/Sleeper.h"

#include <QPointer>

#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace brivel {

/// Makes clips with the video model, reached only through the account's AI proxy (there is no
/// direct route with a local key). One call is one JSON POST whose answer carries the clip inline
/// or as a link that is downloaded; a transient failure (server, network, rate limit, time-out)
/// gets one more attempt after 5 s from the injected Sleeper.
///
/// A cheap value: copies share the session, route and sleeper, and a running call keeps what it
/// uses alive. Call it on the thread of its QNetworkAccessManager; several calls may run at once.
class GeminiVideoClient final : public VideoGenerating
{
public:
    /// The most a linked clip may weigh; a larger download fails as invalidResponse.
    static constexpr qint64 defaultMaxDownloadBytes = qint64(512) * 1024 * 1024;

    /// `session` is not owned; a call after it is gone, or one in flight when it goes, fails with
    /// `network`. A null `route` leaves every call `unavailable`.
    GeminiVideoClient(QNetworkAccessManager *session, std::shared_ptr<AIRouting> route,
                      std::shared_ptr<Sleeper> sleeper);

    /// How long the POST and the download may each stay idle (600 s).
    std::chrono::milliseconds requestTimeout() const { return m_requestTimeout; }
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_requestTimeout = timeout; }
    qint64 maxDownloadBytes() const { return m_maxDownloadBytes; }
    void setMaxDownloadBytes(qint64 bytes) { m_maxDownloadBytes = bytes; }

    /// Fails only with LivingVideoError.
    QCoro::Task<GeneratedVideo> generateVideo(QByteArray image, QString prompt) override;

    /// The error of a non-2xx answer with `status` and the error answer's `message`.
    static LivingVideoError errorForStatus(int status, const QString &message);

private:
    struct Context
    {
        QPointer<QNetworkAccessManager> session;
        std::shared_ptr<AIRouting> route;
        std::shared_ptr<Sleeper> sleeper;
        std::chrono::milliseconds requestTimeout;
        qint64 maxDownloadBytes;
    };

    static QCoro::Task<GeneratedVideo> generateWithRetry(Context context, QByteArray image,
                                                         QString prompt);
    static QCoro::Task<GeneratedVideo> sendOnce(Context context, QByteArray image, QString prompt);
    static QCoro::Task<QByteArray> download(Context context, QUrl url);

    QPointer<QNetworkAccessManager> m_session;
    std::shared_ptr<AIRouting> m_route;
    std::shared_ptr<Sleeper> m_sleeper;
    std::chrono::milliseconds m_requestTimeout{600'000};
    qint64 m_maxDownloadBytes = defaultMaxDownloadBytes;
};

} // namespace brivel
