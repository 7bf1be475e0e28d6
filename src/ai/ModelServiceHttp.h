// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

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
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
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
    explicit ReplyPointer(QNetworkReply *reply) : m_reply(reply) {}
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

/// Awaits the end of a reply: `co_await replyFinished<E>(reply)` resumes once the reply has
/// finished, with or without an error. When its session is destroyed first (the reply goes with
/// it and never finishes) the wait ends on the next turn of the event loop by throwing
/// E::network(sessionEndedText()).
template<typename E>
class ReplyFinished final
{
public:
    explicit ReplyFinished(QNetworkReply *reply) : m_reply(reply) {}

    bool await_ready() const noexcept { return !m_reply || m_reply->isFinished(); }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        // Whichever comes first resumes the caller, once; the other is cut off with it.
        const auto watches = std::make_shared<std::array<QMetaObject::Connection, 2>>();
        const auto stopWatching = [watches] {
            for (const QMetaObject::Connection &watch : *watches)
                QObject::disconnect(watch);
        };
        const auto finished = [stopWatching, awaiting] {
            stopWatching();
            awaiting.resume();
        };
        (*watches)[0] = QObject::connect(m_reply, &QNetworkReply::finished, finished);
        (*watches)[1] = QObject::connect(m_reply, &QObject::destroyed, [stopWatching, awaiting] {
            stopWatching();
            // Not from inside the destruction: the session is still being torn down there, and
            // the caller would see it alive (a retry would send through it).
            QTimer::singleShot(0, [awaiting] { awaiting.resume(); });
        });
    }

    void await_resume() const
    {
        if (!m_reply)
            throw E::network(sessionEndedText());
    }

private:
    QPointer<QNetworkReply> m_reply;
};

template<typename E>
ReplyFinished<E> replyFinished(const ReplyPointer &reply)
{
    return ReplyFinished<E>(reply.get());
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

/// The status and body of a finished reply. A transfer that timed out, failed, or brought no
/// HTTP answer throws the client's own error: E::timeout(), E::network(text) or
/// E::invalidResponse("Not an HTTP response").
template<typename E>
HttpAnswer httpAnswer(QNetworkReply &reply)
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
    return {status.toInt(), reply.readAll()};
}

} // namespace brivel
