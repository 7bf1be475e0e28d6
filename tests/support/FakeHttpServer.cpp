// SPDX-License-Identifier: MIT
#include "support/FakeHttpServer.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

namespace brivel::test {

namespace {

Q_LOGGING_CATEGORY(lcFakeHttp, "com.quillforge.brivel.FakeHttpServer", QtWarningMsg)

const QByteArray kCrlf = QByteArrayLiteral("\r\n");

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// True when a comma-separated header value such as "keep-alive, Upgrade" lists `token`.
bool listsToken(const QByteArray &value, QByteArrayView token)
{
    const QList<QByteArray> parts = value.split(',');
    for (const QByteArray &part : parts) {
        if (sameName(part.trimmed(), token))
            return true;
    }
    return false;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 413:
        return "Content Too Large";
    case 415:
        return "Unsupported Media Type";
    case 422:
        return "Unprocessable Content";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}

} // namespace

// ---- Request / Response ------------------------------------------------------------------------

QByteArray FakeHttpServer::Request::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (sameName(key, name))
            return value;
    }
    return {};
}

bool FakeHttpServer::Request::hasHeader(QByteArrayView name) const
{
    for (const auto &entry : headers) {
        if (sameName(entry.first, name))
            return true;
    }
    return false;
}

QJsonObject FakeHttpServer::Request::jsonBody() const
{
    return QJsonDocument::fromJson(body).object();
}

FakeHttpServer::Response FakeHttpServer::Response::json(const QJsonValue &value, int status)
{
    Response response;
    response.status = status;
    response.headers.append(
        {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    // QJsonDocument holds only arrays and objects; a scalar is written through a one-element array
    // with the brackets cut off, so a test can also answer `true` or `"text"`.
    if (value.isObject()) {
        response.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    } else if (value.isArray()) {
        response.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    } else {
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        response.body = wrapped.mid(1, wrapped.size() - 2);
    }
    return response;
}

FakeHttpServer::Response FakeHttpServer::Response::text(const QString &text, int status)
{
    Response response;
    response.status = status;
    response.headers.append(
        {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/plain; charset=utf-8")});
    response.body = text.toUtf8();
    return response;
}

FakeHttpServer::Response FakeHttpServer::Response::dropped()
{
    Response response;
    response.dropConnection = true;
    return response;
}

FakeHttpServer::Response &FakeHttpServer::Response::withHeader(const QByteArray &name,
                                                               const QByteArray &value)
{
    headers.append({name, value});
    return *this;
}

FakeHttpServer::Response &FakeHttpServer::Response::withTrickle(std::chrono::milliseconds interval)
{
    trickle = interval;
    return *this;
}

FakeHttpServer::Response &FakeHttpServer::Response::withDelay(std::chrono::milliseconds value)
{
    delay = value;
    return *this;
}

// ---- Connection --------------------------------------------------------------------------------

// One accepted socket: reads requests as bytes arrive (in any split), answers them strictly one
// after another, and keeps the connection open between them unless either side asks to close.
// It is a child of its socket, so it goes when the socket goes.
class FakeHttpServer::Connection final : public QObject
{
public:
    Connection(FakeHttpServer *owner, QTcpSocket *socket, int number)
        : QObject(socket)
        , m_owner(owner)
        , m_socket(socket)
        , m_number(number)
    {
        connect(socket, &QTcpSocket::readyRead, this, [this] {
            m_in += m_socket->readAll();
            process();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    enum class Stage {
        Head,
        FixedBody,
        ChunkSize,
        ChunkData,
        ChunkEnd,
        Trailers
    };
    enum class Parse {
        NeedMore,
        Complete,
        Malformed
    };

    void process()
    {
        // m_busy also keeps a test that spins the event loop inside requestReceived from
        // re-entering here and answering out of order.
        while (!m_busy && !m_closing) {
            const Parse result = parse();
            if (result == Parse::NeedMore)
                return;
            if (result == Parse::Malformed) {
                reject();
                return;
            }
            const Request request = std::exchange(m_request, Request{});
            m_stage = Stage::Head;
            m_busy = true;
            QPointer<Connection> self = this;
            const Response response = m_owner->answer(request);
            if (!self)
                return;
            if (response.delay > std::chrono::milliseconds::zero()) {
                QTimer::singleShot(response.delay, this, [this, request, response] {
                    m_busy = false;
                    respond(request, response);
                    process();
                });
                return;
            }
            m_busy = false;
            respond(request, response);
        }
    }

    Parse parse()
    {
        for (;;) {
            switch (m_stage) {
            case Stage::Head: {
                // A client may send a stray CRLF after a body; it is not a request.
                while (m_in.startsWith(kCrlf))
                    m_in.remove(0, 2);
                const qsizetype end = m_in.indexOf("\r\n\r\n");
                if (end < 0)
                    return Parse::NeedMore;
                const QByteArray head = m_in.left(end);
                m_in.remove(0, end + 4);
                if (!parseHead(head))
                    return Parse::Malformed;
                if (m_stage == Stage::Head)
                    return Parse::Complete;
                break;
            }
            case Stage::FixedBody:
            case Stage::ChunkData: {
                const qsizetype take = qMin(m_remaining, m_in.size());
                m_request.body += m_in.left(take);
                m_in.remove(0, take);
                m_remaining -= take;
                if (m_remaining > 0)
                    return Parse::NeedMore;
                if (m_stage == Stage::FixedBody)
                    return Parse::Complete;
                m_stage = Stage::ChunkEnd;
                break;
            }
            case Stage::ChunkEnd:
                if (m_in.size() < 2)
                    return Parse::NeedMore;
                if (!m_in.startsWith(kCrlf))
                    return Parse::Malformed;
                m_in.remove(0, 2);
                m_stage = Stage::ChunkSize;
                break;
            case Stage::ChunkSize: {
                const qsizetype end = m_in.indexOf(kCrlf);
                if (end < 0)
                    return Parse::NeedMore;
                // Chunk extensions (";name=value") carry nothing we record.
                const QByteArray digits = m_in.left(end).split(';').first().trimmed();
                m_in.remove(0, end + 2);
                bool ok = false;
                const qulonglong size = digits.toULongLong(&ok, 16);
                if (!ok || digits.isEmpty() || digits.startsWith('+') || digits.startsWith('-'))
                    return Parse::Malformed;
                m_remaining = qsizetype(size);
                m_stage = size == 0 ? Stage::Trailers : Stage::ChunkData;
                break;
            }
            case Stage::Trailers: {
                const qsizetype end = m_in.indexOf(kCrlf);
                if (end < 0)
                    return Parse::NeedMore;
                const QByteArray line = m_in.left(end);
                m_in.remove(0, end + 2);
                if (line.isEmpty())
                    return Parse::Complete;
                if (!appendHeader(line))
                    return Parse::Malformed;
                break;
            }
            }
        }
    }

    // Reads the request line and headers into m_request and picks how the body is framed.
    bool parseHead(const QByteArray &head)
    {
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        if (requestLine.size() != 3 || requestLine[0].isEmpty() || requestLine[1].isEmpty()
            || !requestLine[2].startsWith("HTTP/1.")) {
            return false;
        }
        m_request.connection = m_number;
        m_request.method = requestLine[0];
        m_request.target = requestLine[1];
        m_request.version = requestLine[2];
        const qsizetype queryAt = m_request.target.indexOf('?');
        if (queryAt < 0) {
            m_request.path = QUrl::fromPercentEncoding(m_request.target);
        } else {
            m_request.path = QUrl::fromPercentEncoding(m_request.target.left(queryAt));
            m_request.query = QUrlQuery(QString::fromUtf8(m_request.target.mid(queryAt + 1)));
        }
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (!appendHeader(lines[i].trimmed()))
                return false;
        }

        // Transfer-Encoding overrides Content-Length; only chunked framing is understood.
        if (m_request.hasHeader("Transfer-Encoding")) {
            const QList<QByteArray> codings = m_request.header("Transfer-Encoding").split(',');
            if (!sameName(codings.last().trimmed(), "chunked"))
                return false;
            m_stage = Stage::ChunkSize;
            return true;
        }
        qsizetype length = -1;
        for (const auto &[name, value] : std::as_const(m_request.headers)) {
            if (!sameName(name, "Content-Length"))
                continue;
            bool ok = false;
            const qlonglong parsed = value.toLongLong(&ok);
            if (!ok || parsed < 0 || (length >= 0 && parsed != length))
                return false;
            length = qsizetype(parsed);
        }
        m_remaining = qMax<qsizetype>(length, 0);
        m_stage = m_remaining > 0 ? Stage::FixedBody : Stage::Head;
        return true;
    }

    bool appendHeader(const QByteArray &line)
    {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return false;
        const QByteArray name = line.left(colon);
        if (name.contains(' ') || name.contains('\t'))
            return false;
        m_request.headers.append({name, line.mid(colon + 1).trimmed()});
        return true;
    }

    void respond(const Request &request, const Response &response)
    {
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            return;
        if (response.dropConnection) {
            // No bytes of an answer: the client sees the connection end while waiting for one.
            close();
            return;
        }
        const bool http10 = request.version == "HTTP/1.0";
        const QByteArray asked = request.header("Connection");
        bool closeAfter = listsToken(asked, "close")
                          || (http10 && !listsToken(asked, "keep-alive"));

        QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
                         + reasonPhrase(response.status) + kCrlf;
        for (const auto &[name, value] : response.headers) {
            if (sameName(name, "Content-Length") || sameName(name, "Transfer-Encoding"))
                continue;
            if (sameName(name, "Connection") && listsToken(value, "close"))
                closeAfter = true;
            out += name + ": " + value + kCrlf;
        }
        out += "Content-Length: " + QByteArray::number(response.body.size()) + kCrlf;
        if (closeAfter)
            out += "Connection: close" + kCrlf;
        out += kCrlf;
        if (request.method != "HEAD" && response.trickle > std::chrono::milliseconds::zero()) {
            m_socket->write(out);
            auto *drip = new QTimer(this);
            auto sent = std::make_shared<qsizetype>(0);
            connect(drip, &QTimer::timeout, this,
                    [this, drip, sent, body = response.body, closeAfter] {
                        if (*sent >= body.size()
                            || m_socket->state() != QAbstractSocket::ConnectedState) {
                            drip->deleteLater();
                            if (closeAfter)
                                close();
                            return;
                        }
                        m_socket->write(body.mid((*sent)++, 1));
                    });
            drip->start(response.trickle);
            return;
        }
        if (request.method != "HEAD")
            out += response.body;
        m_socket->write(out);
        if (closeAfter)
            close();
    }

    void reject()
    {
        qCWarning(lcFakeHttp) << "malformed request on connection" << m_number
                              << "- answering 400 and closing";
        const QByteArray body = "FakeHttpServer: malformed request";
        m_socket->write("HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain\r\nContent-Length: "
                        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        close();
    }

    // Whatever was already written still goes out; nothing more is read or answered.
    void close()
    {
        m_closing = true;
        m_in.clear();
        m_socket->disconnectFromHost();
    }

    FakeHttpServer *m_owner;
    QTcpSocket *m_socket;
    int m_number;
    QByteArray m_in;
    Stage m_stage = Stage::Head;
    qsizetype m_remaining = 0;
    Request m_request;
    bool m_busy = false;
    bool m_closing = false;
};

// ---- FakeHttpServer ----------------------------------------------------------------------------

FakeHttpServer::FakeHttpServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &FakeHttpServer::onNewConnection);
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qCWarning(lcFakeHttp) << "cannot listen on 127.0.0.1:" << m_server->errorString();
}

FakeHttpServer::~FakeHttpServer()
{
    // Sockets would otherwise die with the QTcpServer child, after this object is half gone, and
    // their disconnect signals would reach a Connection calling back into it.
    m_server->close();
    const QList<QTcpSocket *> sockets = m_server->findChildren<QTcpSocket *>();
    for (QTcpSocket *socket : sockets) {
        socket->disconnect();
        socket->abort();
        delete socket;
    }
}

bool FakeHttpServer::isListening() const
{
    return m_server->isListening();
}

quint16 FakeHttpServer::port() const
{
    return m_server->serverPort();
}

QUrl FakeHttpServer::url(const QString &path) const
{
    const QString rooted = path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
    return QUrl(QStringLiteral("http://127.0.0.1:") + QString::number(port()) + rooted);
}

void FakeHttpServer::enqueue(Response response)
{
    m_queue.append(std::move(response));
}

void FakeHttpServer::enqueue(const QString &path, Response response)
{
    m_pathQueues[path].append(std::move(response));
}

void FakeHttpServer::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

int FakeHttpServer::pendingResponseCount() const
{
    qsizetype count = m_queue.size();
    for (const QList<Response> &queue : m_pathQueues)
        count += queue.size();
    return int(count);
}

void FakeHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection())
        new Connection(this, socket, ++m_connectionCount);
}

FakeHttpServer::Response FakeHttpServer::answer(const Request &request)
{
    m_requests.append(request);
    // Told before the answer is picked, so a listener may still script one for this request.
    Q_EMIT requestReceived(request);

    if (auto it = m_pathQueues.find(request.path); it != m_pathQueues.end() && !it->isEmpty()) {
        Response response = it->takeFirst();
        if (it->isEmpty())
            m_pathQueues.erase(it);
        return response;
    }
    if (!m_queue.isEmpty())
        return m_queue.takeFirst();
    if (m_handler)
        return m_handler(request);
    qCWarning(lcFakeHttp) << "no response scripted for" << request.method << request.path;
    return Response::text(QStringLiteral("FakeHttpServer: no response was scripted for %1 %2")
                              .arg(QString::fromLatin1(request.method), request.path),
                          500);
}

} // namespace brivel::test
