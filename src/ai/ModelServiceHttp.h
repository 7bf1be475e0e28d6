// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <chrono>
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

/// deleteLater, not delete: a coroutine resumes from inside the reply's own signals (an aborted,
/// timed-out transfer especially), and deleting it there crashes.
struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};
using ReplyPointer = std::unique_ptr<QNetworkReply, ReplyDeleter>;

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
