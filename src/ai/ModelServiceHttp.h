// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <array>
#include <chrono>
#include <coroutine>
#include <memory>

namespace brivel {

/// A request to a model service or its proxy. Nothing about a wish or a painting is kept: no
/// cookies either way, nothing in a cache. Redirects are not followed, so keys and bearer tokens
/// go to exactly the URL the route chose.
inline QNetworkRequest modelServiceRequest(const QUrl &url, std::chrono::milliseconds timeout)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(int(timeout.count()));
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    return request;
}

/// The provider's own address for `operation` ("v1/messages"): `base` (scheme, host, port and
/// perhaps a gateway's path) with the operation's path appended after one "/".
inline QUrl directServiceURL(QUrl base, const QString &operation)
{
    QString path = base.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    base.setPath(path + operation);
    return base;
}

/// What a client's call fails with, as a network failure, when its session is gone: before
/// sending, or while the request was in flight.
inline QString sessionEndedText()
{
    return QStringLiteral("The network session has ended");
}

/// Owns the reply of a model request. A session takes its replies along when it is destroyed,
/// so the reply is watched rather than owned outright: one already gone is left alone.
class ReplyPointer final
{
public:
    explicit ReplyPointer(QNetworkReply *reply)
        : m_reply(reply)
    {
    }
    ~ReplyPointer()
    {
        // deleteLater, not delete: a coroutine resumes from inside the reply's own signals (an
        // aborted, timed-out transfer especially), and deleting it there crashes.
        if (m_reply)
            m_reply->deleteLater();
    }
    ReplyPointer(const ReplyPointer &) = delete;
    ReplyPointer &operator=(const ReplyPointer &) = delete;

    /// Null once the reply's session destroyed it.
    QNetworkReply *get() const { return m_reply.data(); }
    QNetworkReply &operator*() const { return *m_reply; }
    QNetworkReply *operator->() const { return m_reply.data(); }

private:
    QPointer<QNetworkReply> m_reply;
};

/// What a reply may take, over the idle time-out of its request: an overall deadline, however
/// steadily its bytes trickle in, and a size past which it is not read further. Zero: no limit.
struct ReplyLimits
{
    std::chrono::milliseconds deadline{0};
    qint64 maxBytes = 0;
};

/// How much of a size-limited answer the reply itself may hold before it stops reading from the
/// network: the rest waits in the connection until it is taken out.
constexpr qint64 replyReadBufferBytes = 1024 * 1024;

/// Awaits the end of a reply: `co_await replyFinished<E>(reply, limits)` resumes once the reply
/// has finished, with or without an error. A reply still running at its deadline is aborted and
/// the wait throws E::timeout(). With a size limit the body is taken out as it arrives, so the
/// reply never holds more than `replyReadBufferBytes` of it, and handed back whole; one that
/// announces more than the limit is aborted on its headers, before any of its body is read, and
/// one that grows past it as soon as it does: both throw E::invalidResponse, saying so. Without a
/// size limit the body stays in the reply and the wait gives back nothing. When its session is
/// destroyed first (the reply goes with it and never finishes) the wait ends on the next turn of
/// the event loop by throwing E::network(sessionEndedText()).
template<typename E>
class ReplyFinished final
{
public:
    ReplyFinished(QNetworkReply *reply, ReplyLimits limits)
        : m_reply(reply)
        , m_limits(limits)
    {
    }

    bool await_ready() const noexcept { return !m_reply || m_reply->isFinished(); }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        // Whichever comes first resumes the caller, once; the others are cut off with it.
        const auto watches = std::make_shared<std::array<QMetaObject::Connection, 5>>();
        const auto stopWatching = [watches] {
            for (const QMetaObject::Connection &watch : *watches)
                QObject::disconnect(watch);
        };
        const auto finished = [stopWatching, awaiting] {
            stopWatching();
            awaiting.resume();
        };
        // Aborting finishes the reply, which resumes the caller through this watch. The body's
        // last bytes are taken out first: Qt signals readyRead before finished.
        QPointer<QNetworkReply> reply = m_reply;
        const std::shared_ptr<State> state = m_state;
        const qint64 max = m_limits.maxBytes;
        if (max > 0) {
            // Set before the request starts (it starts on the next turn of the event loop), so
            // the network thread never reads further ahead than this.
            m_reply->setReadBufferSize(std::min(max, replyReadBufferBytes));
            const auto refuse = [reply, state] {
                state->outcome = Outcome::TooLarge;
                state->body.clear();
                reply->abort();
            };
            (*watches)[2] = QObject::connect(
                m_reply, &QNetworkReply::metaDataChanged, [reply, state, max, refuse] {
                    if (!reply || state->outcome != Outcome::Finished)
                        return;
                    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
                    if (announced.isValid() && announced.toLongLong() > max)
                        refuse();
                });
            (*watches)[4] = QObject::connect(m_reply, &QNetworkReply::readyRead,
                                             [reply, state, max, refuse] {
                                                 if (!reply || state->outcome != Outcome::Finished)
                                                     return;
                                                 state->body += reply->readAll();
                                                 if (state->body.size() > max)
                                                     refuse();
                                             });
        }
        (*watches)[0] = QObject::connect(m_reply, &QNetworkReply::finished, finished);
        (*watches)[1] = QObject::connect(m_reply, &QObject::destroyed, [stopWatching, awaiting] {
            stopWatching();
            // Not from inside the destruction: the session is still being torn down there, and
            // the caller would see it alive (a retry would send through it).
            QTimer::singleShot(0, [awaiting] { awaiting.resume(); });
        });
        if (m_limits.deadline.count() > 0) {
            auto *deadline = new QTimer(m_reply);
            deadline->setSingleShot(true);
            (*watches)[3] = QObject::connect(deadline, &QTimer::timeout, [reply, state] {
                if (reply && !reply->isFinished()) {
                    state->outcome = Outcome::PastDeadline;
                    reply->abort();
                }
            });
            deadline->start(m_limits.deadline);
        }
    }

    /// The body when the limits bound its size; otherwise empty, the body left in the reply.
    QByteArray await_resume() const
    {
        if (!m_reply)
            throw E::network(sessionEndedText());
        if (m_state->outcome == Outcome::PastDeadline)
            throw E::timeout();
        if (m_limits.maxBytes <= 0)
            return {};
        if (m_state->outcome == Outcome::Finished && m_reply->isOpen())
            m_state->body += m_reply->readAll();
        if (m_state->outcome == Outcome::TooLarge || m_state->body.size() > m_limits.maxBytes)
            throw E::invalidResponse(
                QStringLiteral("The answer was larger than %1 MB; it was not read further")
                    .arg(m_limits.maxBytes / (1024 * 1024)));
        return std::move(m_state->body);
    }

private:
    enum class Outcome {
        Finished,
        PastDeadline,
        TooLarge
    };
    // Shared with the watches, which may outlive this awaiter until the reply is deleted.
    struct State
    {
        Outcome outcome = Outcome::Finished;
        QByteArray body;
    };

    QPointer<QNetworkReply> m_reply;
    ReplyLimits m_limits;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

/// The limits of one exchange with a painting or video service, whose answers take minutes: twice
/// its idle time-out in all, and `maxBytes`.
inline ReplyLimits paintingAnswerLimits(std::chrono::milliseconds idleTimeout, qint64 maxBytes)
{
    return {2 * idleTimeout, maxBytes};
}

/// The largest answer of an images or video service read: a JSON body carrying the painted
/// pictures as base64 (a 4K PNG is some 30 MB so).
constexpr qint64 maxPaintingAnswerBytes = 64 * 1024 * 1024;

template<typename E>
ReplyFinished<E> replyFinished(const ReplyPointer &reply, ReplyLimits limits = {})
{
    return ReplyFinished<E>(reply.get(), limits);
}

/// Qt folds transport failures and HTTP error statuses into one enumeration; only its
/// network-layer (1-99) and proxy (101-199) ranges say the exchange itself failed (an HTTP 400 is
/// reported as a protocol error, with its status).
inline bool isTransportFailure(QNetworkReply::NetworkError error)
{
    return int(error) >= 1 && int(error) <= 199;
}

/// The transfer time-out aborts the transfer; Qt 6.4 reports that as a cancelled operation (our
/// clients cancel nothing otherwise), newer versions as a time-out.
inline bool isTransferTimeout(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError;
}

struct HttpAnswer
{
    int status = 0;
    QByteArray body;
};

/// The status and body of a finished reply, `body` being what its wait took out of it (see
/// ReplyFinished). A transfer that timed out, failed, or brought no HTTP answer throws the
/// client's own error: E::timeout(), E::network(text) or E::invalidResponse("Not an HTTP
/// response").
template<typename E>
HttpAnswer httpAnswer(QNetworkReply &reply, QByteArray body)
{
    const QNetworkReply::NetworkError error = reply.error();
    if (isTransportFailure(error)) {
        if (isTransferTimeout(error))
            throw E::timeout();
        throw E::network(reply.errorString());
    }
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        if (error != QNetworkReply::NoError)
            throw E::network(reply.errorString());
        throw E::invalidResponse(QStringLiteral("Not an HTTP response"));
    }
    if (reply.isOpen())
        body += reply.readAll();
    return {status.toInt(), std::move(body)};
}

} // namespace brivel
