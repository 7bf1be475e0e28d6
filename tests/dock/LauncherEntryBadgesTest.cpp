// SPDX-License-Identifier: MIT
#include "dock/shelf/LauncherEntryBadges.h"

#include "dock/model/DockPin.h"
#include "dock/shelf/DockBadgeBoard.h"
#include "platform/badges/LauncherEntrySignals.h"
#include "support/FakeSleeper.h"
#include "support/LogCapture.h"
#include "support/PrivateSessionBus.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDBusMessage>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace brivel::test {
namespace {

class LauncherEntryBadgesTest : public TestHomeTest
{
protected:
    void SetUp() override
    {
        const QString failure = m_daemon.start();
        if (failure.startsWith(u"dbus-daemon is not installed"_s))
            GTEST_SKIP() << failure.toStdString();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        m_readerBus = m_daemon.connect(u"badges-reader"_s);
        m_senderBus = m_daemon.connect(u"badges-sender"_s);
        ASSERT_TRUE(m_readerBus->isConnected());
        ASSERT_TRUE(m_senderBus->isConnected());
        m_sleeper.setHolding(true);
        m_board.setAfterUpdate([this] { ++m_reads; });
    }

    QString installEntry(const QString &id)
    {
        const QString path = m_home.dataHome() + u"/applications/"_s + id + u".desktop"_s;
        writeFile(path, "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=true\n");
        return DockPin::standardizedPath(path);
    }

    void announce(const QString &uri, const QVariantMap &properties,
                  std::optional<QDBusConnection> from = std::nullopt)
    {
        QDBusMessage update = QDBusMessage::createSignal(u"/com/canonical/unity/launcherentry/1"_s,
                                                         u"com.canonical.Unity.LauncherEntry"_s,
                                                         u"Update"_s);
        update << uri << properties;
        ASSERT_TRUE((from ? *from : *m_senderBus).send(update));
    }

    PrivateSessionBus m_daemon;
    std::optional<QDBusConnection> m_readerBus;
    std::optional<QDBusConnection> m_senderBus;
    FakeSleeper m_sleeper;
    DockBadgeBoard m_board;
    int m_reads = 0;
    LauncherEntryBadges::PowerState m_power;
    LauncherEntryBadges::Power power()
    {
        return [this] { return m_power; };
    }
};

TEST_F(LauncherEntryBadgesTest, MirrorsAnnouncedCountsUntilTheSenderLeaves)
{
    const QString foo = installEntry(u"foo"_s);
    const QString bar = installEntry(u"bar"_s);
    LauncherEntryBadges reader(m_board, *m_readerBus, power(), m_sleeper);
    LogCapture log;
    reader.refresh();
    EXPECT_TRUE(log.contains(u"Dock badges: following the Dock"_s, u"Dock"_s));
    EXPECT_EQ(m_reads, 1);

    announce(u"application://foo.desktop"_s,
             {{u"count"_s, qint64(12)}, {u"count-visible"_s, true}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_board.badges().isEmpty(); }, 5000));
    EXPECT_EQ(m_board.badges(), (DockBadgeBoard::Labels{{foo, DockBadge{u"12"_s}}}));
    EXPECT_EQ(m_board.bundleIDs().value(foo), u"foo"_s);
    EXPECT_TRUE(log.contains(u"Dock badges: 1 apps badged"_s));

    // Later updates are merged key by key; a count of another width reads the same.
    log.clear();
    announce(u"application://foo.desktop"_s, {{u"count"_s, quint32(13)}});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_board.badgeForPath(foo) == DockBadge{u"13"_s}; }, 5000));
    EXPECT_FALSE(log.contains(u"apps badged"_s)) << "the number of badged apps did not change";

    announce(u"application://foo.desktop"_s, {{u"count-visible"_s, false}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_board.badges().isEmpty(); }, 5000));
    EXPECT_TRUE(log.contains(u"Dock badges: 0 apps badged"_s));

    // Ids that are no safe entry name, or name no entry, change nothing; nor does a count that
    // is no integer.
    const int readsBefore = m_reads;
    announce(u"application://../x.desktop"_s, {{u"count"_s, 1}, {u"count-visible"_s, true}});
    announce(u"application://missing.desktop"_s, {{u"count"_s, 1}, {u"count-visible"_s, true}});
    announce(u"file:///foo.desktop"_s, {{u"count"_s, 1}, {u"count-visible"_s, true}});
    announce(u"application://bar.desktop"_s, {{u"count"_s, 2.5}, {u"count-visible"_s, true}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_reads > readsBefore; }, 5000));
    EXPECT_EQ(m_reads, readsBefore + 1) << "only the entry that exists caused a read";
    EXPECT_TRUE(m_board.badges().isEmpty());
    EXPECT_EQ(m_board.bundleIDs().value(bar), u"bar"_s);

    announce(u"application://foo.desktop"_s, {{u"count-visible"_s, true}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_board.badgeForPath(foo).has_value(); }, 5000));
    const QString sender = m_senderBus->name();
    m_senderBus.reset();
    QDBusConnection::disconnectFromBus(sender);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_board.badges().isEmpty(); }, 5000));
}

TEST_F(LauncherEntryBadgesTest, CountsBelowOneShowNoBadge)
{
    const QString foo = installEntry(u"foo"_s);
    LauncherEntryBadges reader(m_board, *m_readerBus, power(), m_sleeper);
    reader.refresh();
    announce(u"application://foo.desktop"_s, {{u"count"_s, qint64(4)}, {u"count-visible"_s, true}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_board.badgeForPath(foo).has_value(); }, 5000));
    for (const qint64 count :
         {qint64(0), qint64(-3), std::numeric_limits<qint64>::min(), qint64(1)}) {
        SCOPED_TRACE(count);
        const int readsBefore = m_reads;
        announce(u"application://foo.desktop"_s, {{u"count"_s, count}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_reads > readsBefore; }, 5000));
        EXPECT_EQ(m_board.badgeForPath(foo),
                  count >= 1 ? std::optional(DockBadge{u"1"_s}) : std::nullopt);
    }
}

TEST_F(LauncherEntryBadgesTest, KeepsOnlyTheCountOfEachAnnouncement)
{
    installEntry(u"foo"_s);
    LauncherEntrySignals listener(*m_readerBus);
    ASSERT_TRUE(listener.subscribe());
    QVariantMap announced{{u"count"_s, 3}, {u"count-visible"_s, true}, {u"progress"_s, 0.5}};
    for (int i = 0; i < 100; ++i)
        announced.insert(u"junk-%1"_s.arg(i), QString(1000, u'x'));
    announce(u"application://foo.desktop"_s, announced);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !listener.entries().isEmpty(); }, 5000));
    EXPECT_EQ(listener.entries().first().properties,
              (QVariantMap{{u"count"_s, 3}, {u"count-visible"_s, true}}));
}

TEST_F(LauncherEntryBadgesTest, KeepsAtMost256Apps)
{
    LauncherEntryBadges reader(m_board, *m_readerBus, power(), m_sleeper);
    reader.refresh();
    const int kept = LauncherEntrySignals::maximumEntries;
    for (int i = 0; i <= kept; ++i) {
        const QString id = u"app%1"_s.arg(i);
        installEntry(id);
        announce(u"application://%1.desktop"_s.arg(id),
                 {{u"count"_s, i + 1}, {u"count-visible"_s, true}});
    }
    const auto missing = [&] {
        QStringList ids;
        for (int i = 0; i < kept; ++i) {
            if (!m_board.badgeForPath(m_home.dataHome() + u"/applications/app%1.desktop"_s.arg(i)))
                ids.append(QString::number(i));
        }
        return ids.join(u' ').toStdString();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_board.badges().size() == kept; }, 30000))
        << missing();
    // An app already kept is still followed.
    const QString first = DockPin::standardizedPath(m_home.dataHome()
                                                    + u"/applications/app0.desktop"_s);
    announce(u"application://app0.desktop"_s, {{u"count"_s, 99}});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_board.badgeForPath(first) == DockBadge{u"99"_s}; }, 5000));
    EXPECT_EQ(m_board.badges().size(), kept);
    EXPECT_FALSE(m_board.badgeForPath(m_home.dataHome() + u"/applications/app256.desktop"_s));
}

TEST_F(LauncherEntryBadgesTest, WithoutABusTheBoardKeepsItsBadges)
{
    m_board.update({{u"/apps/a.desktop"_s, DockBadge{u"1"_s}}});
    const int reads = m_reads;
    LauncherEntryBadges reader(m_board, QDBusConnection(u"badges-no-bus"_s), power(), m_sleeper);
    reader.refresh();
    EXPECT_EQ(m_reads, reads);
    EXPECT_EQ(m_board.badges().size(), 1);
}

// The poll reads until the reader follows the bus; from then on only announcements read, and the
// app is not woken every 3 s to read again what it knows (issue 77).
TEST_F(LauncherEntryBadgesTest, PollsOnlyUntilTheReaderFollowsTheBus)
{
    const struct
    {
        const char *name;
        LauncherEntryBadges::PowerState power;
    } cases[] = {
        {"mains", {}},
        {"battery", {true, false, false}},
        {"low_power", {false, true, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeSleeper sleeper;
        sleeper.setHolding(true);
        m_reads = 0;
        m_power = c.power;
        LauncherEntryBadges reader(m_board, *m_readerBus, power(), sleeper);
        reader.start();
        reader.start(); // one poll
        EXPECT_EQ(m_reads, 1);
        EXPECT_FALSE(reader.needsPolling());
        EXPECT_TRUE(sleeper.requested().isEmpty()) << "the poll ended after its first read";
        EXPECT_EQ(sleeper.pendingCount(), 0);

        installEntry(u"%1"_s.arg(QLatin1StringView(c.name)));
        announce(u"application://%1.desktop"_s.arg(QLatin1StringView(c.name)), {{u"count"_s, 1}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_reads == 2; }, 5000));
    }
}

TEST_F(LauncherEntryBadgesTest, WhileTheDisplaysSleepThePollWaitsLongerAndReadsNothing)
{
    FakeSleeper sleeper;
    sleeper.setHolding(true);
    m_power = {false, false, true};
    {
        LauncherEntryBadges reader(m_board, *m_readerBus, power(), sleeper);
        reader.start();
        sleeper.advance(31s);
        EXPECT_EQ(m_reads, 0);
        EXPECT_EQ(sleeper.requested(), (QList<std::chrono::milliseconds>{15s, 15s, 15s}));
        EXPECT_EQ(sleeper.pendingCount(), 1);

        m_power = {true, false, false}; // the displays wake, on battery
        sleeper.advance(15s);
        EXPECT_EQ(m_reads, 1);
        EXPECT_EQ(sleeper.pendingCount(), 0) << "following the bus now: no more rounds";
    }

    FakeSleeper held;
    held.setHolding(true);
    {
        LauncherEntryBadges reader(m_board, *m_readerBus, power(), held);
        m_power = {false, false, true};
        reader.start();
        EXPECT_EQ(held.pendingCount(), 1);
    }
    EXPECT_EQ(held.pendingCount(), 0) << "the poll ends with the reader";
}

TEST_F(LauncherEntryBadgesTest, WithoutABusThePollStopsAtOnce)
{
    FakeSleeper sleeper;
    sleeper.setHolding(true);
    LauncherEntryBadges reader(m_board, QDBusConnection(u"badges-no-bus-poll"_s), power(), sleeper);
    reader.start();
    EXPECT_FALSE(reader.needsPolling());
    EXPECT_EQ(sleeper.pendingCount(), 0);
    EXPECT_EQ(m_reads, 0);
}

} // namespace
} // namespace brivel::test
