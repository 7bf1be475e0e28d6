// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <functional>

class QTcpServer;

namespace brivel::test {

/// A scripted HTTP/1.1 server on 127.0.0.1 (port chosen by the OS) standing in for an outside
/// service in tests. Every request is recorded; each is answered by the first response queued for
/// its path, else the first queued for any path, else the handler, else a 500 saying nothing was
/// scripted. Keep-alive connections, pipelined requests, Content-Length and chunked request bodies
/// are understood. Lives on the thread that created it; answers only while its event loop runs.
class FakeHttpServer final : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;  // "GET", "POST", ... as sent
        QByteArray target;  // the request target as sent, e.g. "/v1/items?limit=5"
        QString path;       // the target's path, percent-decoded, without the query
        QUrlQuery query;    // the target's query (empty when there is none)
        QByteArray version; // "HTTP/1.1"
        QList<QPair<QByteArray, QByteArray>> headers; // in arrival order, names as sent
        QByteArray body;                              // whole, after removing any chunked framing
        int connection = 0; // 1-based number of the TCP connection it came on, in accept order

        /// The first value of the header named `name` (any letter case); empty when absent.
        QByteArray header(QByteArrayView name) const;
        bool hasHeader(QByteArrayView name) const;
        /// The body parsed as a JSON object; an empty object when it is not one.
        QJsonObject jsonBody() const;
    };

    struct Response
    {
        int status = 200;
        /// Sent as given, except Content-Length and Transfer-Encoding, which the server writes
        /// itself: every response carries a Content-Length of its body. A "Connection: close"
        /// here closes the connection after the answer.
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        /// The answer is sent this long after the request arrived, without blocking the event loop.
        std::chrono::milliseconds delay{0};
        /// Close the connection (after `delay`) without a byte of an answer, as a failing network
        /// would. QNetworkAccessManager quietly resends a request whose connection closed before
        /// any answer (twice, in Qt 6.4) and each resend arrives here as a new request, so to
        /// make it report the failure let every attempt drop, e.g. a handler answering dropped().
        bool dropConnection = false;
        /// When set, the body follows the head one byte at a time, this long apart: an answer
        /// that never ends for a client with an idle time-out shorter than the whole.
        std::chrono::milliseconds trickle{0};

        /// A body of the compact JSON of `value` with "Content-Type: application/json".
        static Response json(const QJsonValue &value, int status = 200);
        /// A UTF-8 body with "Content-Type: text/plain; charset=utf-8".
        static Response text(const QString &text, int status = 200);
        /// A response that closes the connection without answering.
        static Response dropped();

        Response &withHeader(const QByteArray &name, const QByteArray &value);
        Response &withDelay(std::chrono::milliseconds value);
        Response &withTrickle(std::chrono::milliseconds interval);
    };

    using Handler = std::function<Response(const Request &)>;

    /// Starts listening at once; isListening() says whether that worked.
    explicit FakeHttpServer(QObject *parent = nullptr);
    ~FakeHttpServer() override;

    bool isListening() const;
    quint16 port() const;
    /// http://127.0.0.1:<port><path>; `path` may carry a query ("/items?limit=5").
    QUrl url(const QString &path = QStringLiteral("/")) const;

    /// Queues an answer for the next request, in order.
    void enqueue(Response response);
    /// Queues an answer for the next request whose path is `path` (exact, without the query);
    /// these are used before the answers queued for any path.
    void enqueue(const QString &path, Response response);
    /// Answers whatever arrives while no queued response fits. An empty handler removes it.
    void setHandler(Handler handler);
    /// Queued answers not yet used, over every path.
    int pendingResponseCount() const;

    /// Every request received so far, in arrival order (also those answered with the
    /// "nothing scripted" 500 and those whose connection was dropped).
    QList<Request> requests() const { return m_requests; }
    int requestCount() const { return int(m_requests.size()); }
    /// TCP connections accepted so far.
    int connectionCount() const { return m_connectionCount; }

Q_SIGNALS:
    /// Emitted once a request is wholly read and recorded, before its answer is sent.
    void requestReceived(const brivel::test::FakeHttpServer::Request &request);

private:
    class Connection;

    void onNewConnection();
    /// Records `request`, tells listeners and picks its answer.
    Response answer(const Request &request);

    QTcpServer *m_server = nullptr;
    QList<Response> m_queue;
    QHash<QString, QList<Response>> m_pathQueues;
    Handler m_handler;
    QList<Request> m_requests;
    int m_connectionCount = 0;
};

} // namespace brivel::test

Q_DECLARE_METATYPE(brivel::test::FakeHttpServer::Request)
