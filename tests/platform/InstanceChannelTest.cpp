// SPDX-License-Identifier: MIT
#include "platform/instance/InstanceChannel.h"

#include "platform/instance/SingleInstanceLock.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>

#include <future>
#include <tuple>

namespace brivel {
namespace {

using namespace std::chrono_literals;

class InstanceChannelTest : public test::TestHomeTest
{
protected:
    InstanceChannelTest()
    {
        QObject::connect(&m_channel, &InstanceChannel::urlReceived, &m_channel,
                         [this](const QUrl &url) { m_received.append(url.toEncoded()); });
        QObject::connect(&m_channel, &InstanceChannel::reopenRequested, &m_channel,
                         [this] { m_received.append(QByteArrayLiteral("<reopen>")); });
    }

    /// Sends from another thread, as a second process would, while this one reads.
    bool sendAndWait(const QStringList &messages, qsizetype expected)
    {
        auto sent = std::async(std::launch::async, [this, messages] {
            return InstanceChannel::send(m_channel.path(), messages);
        });
        // The callers check what arrived; a wait that runs out shows there as missing messages.
        std::ignore = QTest::qWaitFor(
            [&] { return sent.wait_for(0s) == std::future_status::ready; }, 10000);
        const bool ok = sent.get();
        std::ignore = QTest::qWaitFor([&] { return m_received.size() >= expected; }, 5000);
        return ok;
    }

    SingleInstanceLock m_lock{QStringLiteral("brivel-channel-test")};
    InstanceChannel m_channel{InstanceChannel::pathBeside(m_lock)};
    QByteArrayList m_received;
};

TEST(InstanceChannelMessages, EachUrlArgumentOrAReopen)
{
    struct Case
    {
        const char *name;
        QStringList arguments;
        QStringList messages;
    };
    const QString link = QStringLiteral("brivel://auth-callback?token_hash=abc&type=magiclink");
    const QList<Case> cases{
        {"bare start", {QStringLiteral("brivel")}, {QString()}},
        {"a link", {QStringLiteral("brivel"), link}, {link}},
        {"flags only",
         {QStringLiteral("brivel"), QStringLiteral("--launched-as-login-item")},
         {QString()}},
        {"an option's value is no URL",
         {QStringLiteral("brivel"), QStringLiteral("-BrivelLaunchWish"),
          QStringLiteral("file:///x")},
         {QString()}},
        {"URLs in order among options and names",
         {QStringLiteral("brivel"), QStringLiteral("-platform"), QStringLiteral("offscreen"), link,
          QStringLiteral("notes.txt"), QStringLiteral("file:///x"), QStringLiteral("brivel://a b")},
         {link, QStringLiteral("file:///x")}},
        {"a line break never passes",
         {QStringLiteral("brivel"), QStringLiteral("brivel://a\nb")},
         {QString()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InstanceChannel::messagesFor(c.arguments), c.messages);
    }
}

TEST_F(InstanceChannelTest, LinksArriveIntactInOrderAndAreNeverLogged)
{
    EXPECT_EQ(m_channel.path(),
              m_home.runtimeDir() + QStringLiteral("/brivel-channel-test.socket"));
    // A socket left behind by a process that died does not stop the next holder of the lock.
    QFile leftOver(m_channel.path());
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();
    ASSERT_TRUE(m_channel.listen());
    EXPECT_TRUE(QFile::permissions(m_channel.path()) & QFile::WriteOwner);
    EXPECT_FALSE(QFile::permissions(m_channel.path()) & (QFile::WriteGroup | QFile::WriteOther));

    test::LogCapture logs;
    const QString link = QStringLiteral(
        "brivel://auth-callback?token_hash=abc%2Bdef&type=magiclink#x");
    ASSERT_TRUE(sendAndWait(
        {link, QString(), QStringLiteral("file:///x"), QStringLiteral("not a url")}, 3));
    EXPECT_EQ(m_received, QByteArrayList({link.toUtf8(), QByteArrayLiteral("<reopen>"),
                                          QByteArrayLiteral("file:///x")}));
    for (const test::LogCapture::Line &line : logs.lines()) {
        EXPECT_FALSE(line.message.contains(QStringLiteral("token_hash")));
        EXPECT_FALSE(line.message.contains(QStringLiteral("abc")));
    }
}

TEST_F(InstanceChannelTest, DropsOverLongLinesAndLinesCutOffByTheEnd)
{
    ASSERT_TRUE(m_channel.listen());
    test::LogCapture logs;
    const QByteArray scheme = QByteArrayLiteral("brivel://x?p=");
    const QByteArray longest = scheme
                               + QByteArray(InstanceChannel::maxLineBytes - scheme.size(), 'a');
    const QByteArray tooLong = longest + 'a';

    QLocalSocket socket;
    socket.connectToServer(m_channel.path());
    ASSERT_TRUE(socket.waitForConnected(5000));
    // The over-long line arrives in pieces, as a large write does.
    socket.write(tooLong.left(5000));
    socket.flush();
    QTest::qWait(50); // the first piece is read alone: the channel shows nothing of a part line
    socket.write(tooLong.mid(5000) + "\nbrivel://after\n" + longest + "\nbrivel://cut-off");
    socket.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_received.size() == 2; }, 5000));
    socket.disconnectFromServer();
    QTest::qWait(100); // room for the unended last line, which must not be taken at the hang-up

    EXPECT_EQ(m_received, QByteArrayList({QByteArrayLiteral("brivel://after"), longest}));
    EXPECT_TRUE(logs.contains(QStringLiteral("over-long"), QStringLiteral("Platform")));
}

TEST_F(InstanceChannelTest, SendingFailsWhenNobodyListens)
{
    EXPECT_FALSE(InstanceChannel::send(m_channel.path(), {QString()}, 200ms));
}

} // namespace
} // namespace brivel
