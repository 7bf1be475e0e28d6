// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopItemStore.h"
#include "userfiles/DirectoryMonitor.h"
#include "desktop/items/LocalDesktopResources.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

// Longer than one 0.3 s batch and the rescan after it: a pause this long shows that no further
// change comes.
constexpr int kSettleMilliseconds = 900;

class DirectoryMonitorTest : public test::TestHomeTest
{
protected:
    void SetUp() override
    {
        m_desktop = m_home.home() + QStringLiteral("/Desktop");
        ASSERT_TRUE(QDir().mkpath(m_desktop));
    }

    QString m_desktop;
};

TEST_F(DirectoryMonitorTest, ABurstOfFilesIsOneChangeAndSubfoldersDoNotCount)
{
    ASSERT_TRUE(QDir().mkpath(m_desktop + QStringLiteral("/Sub")));
    int changes = 0;
    test::LogCapture log;
    DirectoryMonitor monitor(m_desktop, [&](const DirectoryChanges &) { ++changes; });
    monitor.start();
    ASSERT_TRUE(monitor.isRunning());
    EXPECT_TRUE(log.contains(QStringLiteral("Watching Desktop for changes"),
                             QStringLiteral("DesktopLayer")));

    for (int i = 0; i < 50; ++i)
        test::writeFile(m_desktop + QStringLiteral("/file%1.txt").arg(i), "x");
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes >= 1; }, 3000)) << "the burst went unseen";
    QTest::qWait(kSettleMilliseconds); // room for more changes, which must not come
    // The first file at once and the rest once they stop; one more where a busy machine
    // paused the writing long enough to end the burst early.
    EXPECT_LE(changes, 3);

    changes = 0;
    test::writeFile(m_desktop + QStringLiteral("/Sub/inside.txt"), "x");
    ASSERT_TRUE(QFile::rename(m_desktop + QStringLiteral("/Sub/inside.txt"),
                              m_desktop + QStringLiteral("/Sub/renamed.txt")));
    QTest::qWait(kSettleMilliseconds); // room for a change, which must not come
    EXPECT_EQ(changes, 0);

    monitor.stop();
    test::writeFile(m_desktop + QStringLiteral("/after.txt"), "x");
    QTest::qWait(kSettleMilliseconds); // room for a change, which must not come
    EXPECT_EQ(changes, 0);
}

TEST_F(DirectoryMonitorTest, ChangesNameTheirEntriesAndLostEventsAskForAFreshListing)
{
    test::writeFile(m_desktop + QStringLiteral("/old.txt"), "x");
    test::writeFile(m_desktop + QStringLiteral("/gone.txt"), "x");
    DirectoryChanges seen;
    int calls = 0;
    DirectoryMonitor monitor(m_desktop, [&](const DirectoryChanges &changes) {
        seen.add(changes);
        ++calls;
    });
    monitor.start();
    test::writeFile(m_desktop + QStringLiteral("/made.txt"), "x");
    ASSERT_TRUE(QFile::rename(m_desktop + QStringLiteral("/old.txt"),
                              m_desktop + QStringLiteral("/new.txt")));
    ASSERT_TRUE(QFile::remove(m_desktop + QStringLiteral("/gone.txt")));
    const QSet<QString> want{QStringLiteral("made.txt"), QStringLiteral("old.txt"),
                             QStringLiteral("new.txt"), QStringLiteral("gone.txt")};
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.names == want; }))
        << QStringList(seen.names.values()).join(u',').toStdString();
    EXPECT_TRUE(seen.isComplete);

    // More events than the kernel queues while the loop is busy: some are lost.
    QFile limit(QStringLiteral("/proc/sys/fs/inotify/max_queued_events"));
    const int queued = limit.open(QIODevice::ReadOnly) ? limit.readAll().trimmed().toInt() : 0;
    if (queued <= 0 || queued > 100000)
        GTEST_SKIP() << "the kernel's event queue is too long to fill here";
    calls = 0;
    for (int i = 0; i <= queued; ++i) {
        QFile file(m_desktop + QStringLiteral("/many %1").arg(i));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }));
    EXPECT_FALSE(seen.isComplete);
    EXPECT_TRUE(seen.names.isEmpty());
}

TEST_F(DirectoryMonitorTest, AFolderThatCannotBeWatchedIsLoggedAndNeverCalls)
{
    test::writeFile(m_home.home() + QStringLiteral("/NotAFolder"), "x");
    test::LogCapture log;
    DirectoryMonitor monitor(m_home.home() + QStringLiteral("/NotAFolder"),
                             [](const DirectoryChanges &) { FAIL(); });
    monitor.start();
    EXPECT_FALSE(monitor.isRunning());
    EXPECT_TRUE(
        log.contains(QStringLiteral("Could not start the file-system event stream for NotAFolder"),
                     QStringLiteral("DesktopLayer")));
}

// The Trash's folders are made by whoever trashes first, maybe after the monitor started: a
// folder two levels below what exists is watched once made, whether one level at a time or all
// at once.
TEST_F(DirectoryMonitorTest, AFolderNotMadeYetIsWatchedOnceMade)
{
    for (const bool allAtOnce : {false, true}) {
        SCOPED_TRACE(allAtOnce ? "made at once" : "made one level at a time");
        const QString base = m_home.home()
                             + (allAtOnce ? QStringLiteral("/b") : QStringLiteral("/a"));
        const QString folder = base + QStringLiteral("/Trash/files");
        int changes = 0;
        bool trashedSeen = false;
        DirectoryMonitor monitor(folder, [&](const DirectoryChanges &change) {
            ++changes;
            // A fresh listing asked for after the write would find the file too.
            trashedSeen = trashedSeen || change.names.contains(QStringLiteral("trashed.txt"))
                          || (!change.isComplete
                              && QFile::exists(folder + QStringLiteral("/trashed.txt")));
        });
        monitor.start();
        ASSERT_TRUE(monitor.isRunning());
        if (allAtOnce) {
            ASSERT_TRUE(QDir().mkpath(folder));
        } else {
            // Apart in time, so that the monitor sees each level come on its own: the pauses are
            // the case under test, and nothing outside the monitor shows a level was seen.
            ASSERT_TRUE(QDir().mkdir(base));
            QTest::qWait(50);
            ASSERT_TRUE(QDir().mkdir(base + QStringLiteral("/Trash")));
            QTest::qWait(50);
            ASSERT_TRUE(QDir().mkdir(folder));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return changes > 0; }, 3000))
            << "the folder's making went unseen";
        test::writeFile(folder + QStringLiteral("/trashed.txt"), "x");
        EXPECT_TRUE(QTest::qWaitFor([&] { return trashedSeen; }, 3000))
            << "an item in the made folder went unseen";
    }
}

TEST_F(DirectoryMonitorTest, TheStoreFollowsTheFolderAwayAndBack)
{
    test::writeFile(m_desktop + QStringLiteral("/a.txt"), "x");
    DesktopItemStore store(m_desktop, std::make_shared<LocalDesktopResources>());
    QList<DesktopReadOutcome> outcomes;
    store.setOnReadResult([&](DesktopReadOutcome outcome) { outcomes.append(outcome); });
    store.start();
    store.start(); // one monitor, one first read
    ASSERT_TRUE(QTest::qWaitFor([&] { return !outcomes.isEmpty(); }));
    QTest::qWait(kSettleMilliseconds); // room for a second read, which must not come
    EXPECT_EQ(outcomes, QList{DesktopReadOutcome::Read});

    outcomes.clear();
    ASSERT_TRUE(QDir().rename(m_desktop, m_home.home() + QStringLiteral("/Moved")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !outcomes.isEmpty(); }));
    EXPECT_EQ(outcomes.front(), DesktopReadOutcome::Failed);
    EXPECT_EQ(store.items().size(), 1);

    outcomes.clear();
    ASSERT_TRUE(QDir().mkpath(m_desktop));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !outcomes.isEmpty(); }));
    EXPECT_EQ(outcomes.front(), DesktopReadOutcome::Read);
    EXPECT_TRUE(store.items().isEmpty());

    // Watched again: a file made in the new folder is seen.
    outcomes.clear();
    test::writeFile(m_desktop + QStringLiteral("/b.txt"), "x");
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.items().size() == 1; }));

    store.stop();
    store.stop();
}

} // namespace
} // namespace brivel
