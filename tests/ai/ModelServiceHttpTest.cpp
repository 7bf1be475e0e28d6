// SPDX-License-Identifier: MIT
#include "ai/AnthropicError.h"
#include "ai/ModelServiceHttp.h"
#include "support/Await.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace brivel {
namespace {

using namespace std::chrono_literals;

/// An HTTP server on its own thread that answers every request with `head` and then, when
/// `bodyBytes` is above zero, that many bytes of body as fast as the client takes them, and
/// closes the connection. Counts what the connection took: a client that stops reading stops it.
class StreamingServer final
{
public:
    StreamingServer(QByteArray head, qint64 bodyBytes)
    {
        m_anchor.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_anchor,
            [this, head = std::move(head), bodyBytes] {
                m_server = new QTcpServer(&m_anchor);
                m_server->listen(QHostAddress::LocalHost);
                m_port = m_server->serverPort();
                QObject::connect(m_server, &QTcpServer::newConnection, m_server,
                                 [this, head, bodyBytes] { serve(head, bodyBytes); });
            },
            Qt::BlockingQueuedConnection);
    }
    ~StreamingServer()
    {
        QMetaObject::invokeMethod(
            &m_anchor, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/v1/x").arg(m_port)); }
    /// Body bytes the connection has taken so far.
    qint64 taken() const { return m_taken.load(); }

private:
    void serve(const QByteArray &head, qint64 bodyBytes)
    {
        QTcpSocket *socket = m_server->nextPendingConnection();
        const auto sent = std::make_shared<bool>(false);
        const QByteArray chunk(256 * 1024, 'x');
        const auto feed = [this, socket, chunk, bodyBytes] {
            // Only as fast as the connection takes it: what the kernel holds stays small.
            while (m_queued < bodyBytes && socket->bytesToWrite() < chunk.size()) {
                const qint64 size = std::min<qint64>(chunk.size(), bodyBytes - m_queued);
                socket->write(chunk.constData(), size);
                m_queued += size;
                // The whole body is on its way: the connection closes once it is written, which
                // ends an answer without a length.
                if (m_queued == bodyBytes)
                    socket->disconnectFromHost();
            }
        };
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, head, sent, feed] {
            socket->readAll();
            if (std::exchange(*sent, true))
                return;
            socket->write(head);
            feed();
        });
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, feed](qint64 bytes) {
            m_taken += bytes;
            feed();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QThread m_thread;
    QObject m_anchor; // lives on the thread; the server and its connections are its children
    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
    qint64 m_queued = 0;
    std::atomic<qint64> m_taken{0};
};

QCoro::Task<QByteArray> readAnswer(QNetworkAccessManager &session, QUrl url, ReplyLimits limits)
{
    const ReplyPointer reply(session.get(modelServiceRequest(url, 30s)));
    QByteArray received = co_await replyFinished<AnthropicError>(reply, limits);
    co_return httpAnswer<AnthropicError>(*reply, std::move(received)).body;
}

AnthropicError failureOf(QCoro::Task<QByteArray> task)
{
    try {
        test::await(std::move(task));
    } catch (const AnthropicError &error) {
        return error;
    }
    ADD_FAILURE() << "the answer was read";
    return AnthropicError::invalidResponse(QStringLiteral("no failure"));
}

constexpr qint64 kLimit = 4 * 1024 * 1024;

TEST(ModelServiceHttpTest, AnAnswerAnnouncedLargerThanTheLimitIsRefusedOnItsHeaders)
{
    // The body never comes: only its announced length can end the wait before the deadline.
    StreamingServer server("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                           "Content-Length: 209715200\r\n\r\n",
                           0);
    QNetworkAccessManager session;
    const AnthropicError error = failureOf(readAnswer(session, server.url(), {20s, kLimit}));
    EXPECT_EQ(error.code(), AnthropicError::Code::InvalidResponse) << qPrintable(error.message());
    EXPECT_TRUE(error.message().contains(QStringLiteral("larger than 4 MB")))
        << qPrintable(error.message());
}

TEST(ModelServiceHttpTest, AnAnswerWithoutALengthIsHeldNoFurtherThanTheLimitAndRefused)
{
    StreamingServer server("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                           "Connection: close\r\n\r\n",
                           256 * 1024 * 1024);
    QNetworkAccessManager session;
    // Once the answer flows this thread is busy for a while, and nothing of the answer is taken
    // out meanwhile: a reply that reads on regardless holds all the server can send by then.
    // Looked at every turn of the event loop: over loopback the reply can take in the whole limit
    // within a few milliseconds, and be refused before a slower look ever saw the answer flow.
    std::optional<qint64> takenWhileBusy;
    QTimer busy;
    busy.setInterval(0);
    QObject::connect(&busy, &QTimer::timeout, [&] {
        if (server.taken() == 0 || takenWhileBusy)
            return;
        std::this_thread::sleep_for(2s); // room to read on while busy, which it must not
        takenWhileBusy = server.taken();
    });
    busy.start();
    const AnthropicError error = failureOf(readAnswer(session, server.url(), {60s, kLimit}));
    EXPECT_EQ(error.code(), AnthropicError::Code::InvalidResponse) << qPrintable(error.message());
    ASSERT_TRUE(takenWhileBusy);
    EXPECT_LT(*takenWhileBusy, 4 * kLimit);
    // Once refused the reading stops. What the server counts as sent by then includes what the
    // loopback's two socket buffers hold, which the kernel lets grow to tens of MB while the
    // reply drains its own: a reply that read on would take all 256 MB.
    EXPECT_LT(server.taken(), 16 * kLimit);
}

TEST(ModelServiceHttpTest, AnAnswerWithinTheLimitIsReadWhole)
{
    for (const QByteArray &framing :
         {QByteArray("Content-Length: 3000000\r\n"), QByteArray("Connection: close\r\n")}) {
        StreamingServer server("HTTP/1.1 200 OK\r\n" + framing + "\r\n", 3'000'000);
        QNetworkAccessManager session;
        const QByteArray body = test::await(readAnswer(session, server.url(), {20s, kLimit}));
        EXPECT_EQ(body.size(), 3'000'000) << framing.constData();
        EXPECT_EQ(body.count('x'), 3'000'000);
    }
}

} // namespace
} // namespace brivel
