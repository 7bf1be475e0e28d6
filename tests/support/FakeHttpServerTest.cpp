// SPDX-License-Identifier: MIT
#include "support/FakeHttpServer.h"

#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace brivel::test {
namespace {

using namespace std::chrono_literals;
using Response = FakeHttpServer::Response;

// Sends one request and resumes once the reply has finished, successfully or not.
QCoro::Task<std::unique_ptr<QNetworkReply>>
send(QNetworkAccessManager *manager, QNetworkRequest request, QByteArray verb, QByteArray body = {})
{
    std::unique_ptr<QNetworkReply> reply(manager->sendCustomRequest(request, verb, body));
    co_await reply.get();
    co_return reply;
}

int statusOf(const std::unique_ptr<QNetworkReply> &reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

class FakeHttpServerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_server.isListening()); }

    std::unique_ptr<QNetworkReply> get(const QString &path)
    {
        return QCoro::waitFor(send(&m_manager, QNetworkRequest(m_server.url(path)), "GET"));
    }

    FakeHttpServer m_server;
    QNetworkAccessManager m_manager;
};

TEST_F(FakeHttpServerTest, ScriptedJsonReachesTheClientAndTheRequestIsRecorded)
{
    m_server.enqueue(Response::json(QJsonObject{{"id", "a1"}}, 201).withHeader("X-Trace", "t-9"));
    QSignalSpy received(&m_server, &FakeHttpServer::requestReceived);

    QNetworkRequest request(m_server.url(QStringLiteral("/v1/items?limit=5&q=a%20b")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Authorization", "Bearer secret");
    const auto reply = QCoro::waitFor(
        send(&m_manager, request, "POST", QJsonDocument(QJsonObject{{"name", "Moss"}}).toJson()));

    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(statusOf(reply), 201);
    EXPECT_EQ(reply->rawHeader("x-trace"), "t-9");
    EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(), "application/json");
    EXPECT_EQ(QJsonDocument::fromJson(reply->readAll()).object().value("id").toString(), "a1");

    ASSERT_EQ(m_server.requestCount(), 1);
    ASSERT_EQ(received.count(), 1);
    const FakeHttpServer::Request recorded = m_server.requests().first();
    EXPECT_EQ(received.first().first().value<FakeHttpServer::Request>().target, recorded.target);
    EXPECT_EQ(recorded.method, "POST");
    EXPECT_EQ(recorded.path, "/v1/items");
    EXPECT_EQ(recorded.query.queryItemValue("limit"), "5");
    EXPECT_EQ(recorded.query.queryItemValue("q", QUrl::FullyDecoded), "a b");
    EXPECT_EQ(recorded.header("AUTHORIZATION"), "Bearer secret");
    EXPECT_FALSE(recorded.hasHeader("X-Absent"));
    EXPECT_EQ(recorded.jsonBody().value("name").toString(), "Moss");
}

TEST_F(FakeHttpServerTest, QueuedAnswersComeInOrderOverOneKeepAliveConnection)
{
    m_server.enqueue(Response::text(QStringLiteral("first")));
    m_server.enqueue(Response::text(QStringLiteral("second"), 404));
    m_server.enqueue(QStringLiteral("/health"), Response::text(QStringLiteral("healthy")));

    const auto one = get(QStringLiteral("/a"));
    const auto health = get(QStringLiteral("/health")); // its own queue goes first
    const auto two = get(QStringLiteral("/b"));
    const auto unscripted = get(QStringLiteral("/c"));

    EXPECT_EQ(one->readAll(), "first");
    EXPECT_EQ(health->readAll(), "healthy");
    EXPECT_EQ(statusOf(two), 404);
    EXPECT_EQ(two->readAll(), "second");
    EXPECT_EQ(statusOf(unscripted), 500);
    EXPECT_TRUE(unscripted->readAll().contains("no response was scripted for GET /c"));

    EXPECT_EQ(m_server.pendingResponseCount(), 0);
    ASSERT_EQ(m_server.requestCount(), 4);
    EXPECT_EQ(m_server.connectionCount(), 1);
    for (const FakeHttpServer::Request &request : m_server.requests())
        EXPECT_EQ(request.connection, 1) << request.path.toStdString();
}

TEST_F(FakeHttpServerTest, HandlerAnswersOnlyWhenTheQueueIsEmpty)
{
    m_server.setHandler([](const FakeHttpServer::Request &request) {
        return Response::json(QJsonObject{{"echo", request.path}});
    });
    m_server.enqueue(Response::text(QStringLiteral("queued")));

    EXPECT_EQ(get(QStringLiteral("/x"))->readAll(), "queued");
    EXPECT_EQ(get(QStringLiteral("/y"))->readAll(), R"({"echo":"/y"})");
}

TEST_F(FakeHttpServerTest, DelayedAnswerArrivesLaterWhileTheEventLoopKeepsRunning)
{
    m_server.enqueue(Response::text(QStringLiteral("late")).withDelay(300ms));
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(10ms);
    QElapsedTimer clock;
    clock.start();

    const auto reply = get(QStringLiteral("/slow"));

    EXPECT_EQ(reply->readAll(), "late");
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_GE(ticks, 5); // other timers fired while the answer was held back
}

TEST_F(FakeHttpServerTest, DroppedConnectionGivesTheClientANetworkError)
{
    // One drop alone is hidden by the client's own resend, which takes the next answer.
    m_server.enqueue(Response::dropped());
    m_server.enqueue(Response::text(QStringLiteral("recovered")));
    EXPECT_EQ(get(QStringLiteral("/once"))->readAll(), "recovered");
    EXPECT_EQ(m_server.requestCount(), 2);

    m_server.setHandler([](const FakeHttpServer::Request &) { return Response::dropped(); });
    const auto reply = get(QStringLiteral("/down"));

    EXPECT_NE(reply->error(), QNetworkReply::NoError);
    EXPECT_FALSE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
    EXPECT_GT(m_server.requestCount(), 2);
    EXPECT_EQ(m_server.requests().last().path, "/down");
}

// A raw socket controls the framing: the request arrives a few bytes at a time, with a chunked body
// (extension and trailer included) and a second request pipelined behind it.
TEST_F(FakeHttpServerTest, ChunkedBodyArrivingInPiecesIsRecordedWhole)
{
    m_server.enqueue(Response::text(QStringLiteral("stored"), 201));
    m_server.enqueue(Response::text(QStringLiteral("next")));
    const QByteArray wire = "POST /upload HTTP/1.1\r\nHost: localhost\r\n"
                            "Transfer-Encoding: chunked\r\n\r\n"
                            "5;name=value\r\nhello\r\n"
                            "C\r\n, chunked wo\r\n"
                            "3\r\nrld\r\n"
                            "0\r\nX-Checksum: 7\r\n\r\n"
                            "GET /after HTTP/1.1\r\nHost: localhost\r\n\r\n";
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_server.port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    for (qsizetype at = 0; at < wire.size(); at += 3) {
        socket.write(wire.mid(at, 3));
        socket.flush();
        QTest::qWait(1); // each piece arrives on its own
    }

    QByteArray answers;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        answers += socket.readAll();
        return answers.endsWith("next");
    }));

    ASSERT_EQ(m_server.requestCount(), 2);
    const FakeHttpServer::Request upload = m_server.requests().at(0);
    EXPECT_EQ(upload.body, "hello, chunked world");
    EXPECT_EQ(upload.header("x-checksum"), "7");
    EXPECT_EQ(m_server.requests().at(1).path, "/after");
    EXPECT_TRUE(answers.startsWith("HTTP/1.1 201 Created\r\n"));
    EXPECT_TRUE(answers.contains("Content-Length: 6\r\n\r\nstored"));
    EXPECT_TRUE(answers.contains("Content-Length: 4\r\n\r\nnext"));
}

} // namespace
} // namespace brivel::test
