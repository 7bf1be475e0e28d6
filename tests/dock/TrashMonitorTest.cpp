// SPDX-License-Identifier: MIT
#include "dock/services/TrashMonitor.h"

#include "userfiles/DirectoryMonitor.h"
#include "dock/services/TrashCounter.h"
#include "foundation/OneShotEvent.h"
#include "platform/mounts/FakeMountEvents.h"
#include "platform/screens/FakeScreenSource.h"
#include "platform/workspace/FakeRunningApplicationSource.h"
#include "support/Await.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

class FakeTrashInspector final : public TrashInspecting
{
public:
    bool full = false;
    mutable int looks = 0;
    bool hasItems() const override
    {
        ++looks;
        return full;
    }
};

// Answers each count with the next of `answers`; a held count waits for its own event.
class FakeTrashCounter final : public TrashCounting
{
public:
    QList<TrashCount> answers;
    bool holds = false;
    QList<OneShotEvent> releases;

    QCoro::Task<TrashCount> count() override
    {
        const TrashCount answer = answers.takeFirst();
        if (holds) {
            releases.append(OneShotEvent());
            const OneShotEvent release = releases.last();
            co_await release;
        }
        co_return answer;
    }
};

TrashCount trashItems(qint64 n)
{
    return {TrashCount::Kind::Items, n};
}

TEST(TrashMonitor, TheCountDecidesElseTheFolderLook)
{
    const TrashCount notPermitted{TrashCount::Kind::NotPermitted, 0};
    const TrashCount unavailable{TrashCount::Kind::Unavailable, 0};
    struct Case
    {
        const char *what;
        bool folderFull;
        std::optional<TrashCount> answer; // none: no counter
        TrashState expected;
    };
    const Case cases[] = {
        {"items(0) with a full folder", true, trashItems(0), TrashState::Empty},
        {"items(5) with an empty folder", false, trashItems(5), TrashState::Full},
        {"not permitted", false, notPermitted, TrashState::Full},
        {"unavailable, full folder", true, unavailable, TrashState::Full},
        {"unavailable, empty folder", false, unavailable, TrashState::Empty},
        {"no counter, full folder", true, std::nullopt, TrashState::Full},
    };
    for (const Case &c : cases) {
        auto inspector = std::make_shared<FakeTrashInspector>();
        inspector->full = c.folderFull;
        std::shared_ptr<FakeTrashCounter> counter;
        if (c.answer) {
            counter = std::make_shared<FakeTrashCounter>();
            counter->answers = {*c.answer};
        }
        TrashMonitor monitor({QStringLiteral("/nonexistent"), {}, inspector, counter});
        await(monitor.refresh());
        EXPECT_EQ(monitor.state(), c.expected) << c.what;
    }
}

TEST(TrashMonitor, OfTwoRefreshesAnsweredInReverseTheSecondWins)
{
    auto counter = std::make_shared<FakeTrashCounter>();
    counter->answers = {trashItems(3), trashItems(0)};
    counter->holds = true;
    TrashMonitor monitor(
        {QStringLiteral("/nonexistent"), {}, std::make_shared<FakeTrashInspector>(), counter});
    QSignalSpy changes(&monitor, &TrashStateProviding::stateChanged);
    auto first = monitor.refresh();
    auto second = monitor.refresh();
    counter->releases[1].fire();
    await(std::move(second));
    counter->releases[0].fire();
    await(std::move(first));
    EXPECT_EQ(monitor.state(), TrashState::Empty);
    EXPECT_EQ(changes.size(), 0);
}

TEST(TrashMonitor, FollowsTheTrashFolderOnDiskWhileStarted)
{
    TestHome home;
    const QString files = home.dataHome() + "/Trash/files";
    ASSERT_TRUE(QDir().mkpath(files));
    ASSERT_TRUE(QDir().mkpath(home.dataHome() + "/Trash/info"));
    TrashMonitor monitor({files,
                          {home.dataHome() + "/Trash/info"},
                          std::make_shared<TrashInspector>(files),
                          nullptr});
    monitor.start();
    monitor.start();
    EXPECT_EQ(monitor.findChildren<DirectoryMonitor *>().size(), 2)
        << "one directory monitor per folder";

    QFile item(files + "/.hidden");
    ASSERT_TRUE(item.open(QIODevice::WriteOnly));
    item.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return monitor.state() == TrashState::Full; }, 5000));

    monitor.stop();
    ASSERT_TRUE(QFile::remove(files + "/.hidden"));
    QTest::qWait(600); // room for a refresh, which must not come
    EXPECT_EQ(monitor.state(), TrashState::Full) << "stopped: no refresh";
    monitor.recheck();
    EXPECT_EQ(monitor.state(), TrashState::Empty);
}

// In a fresh home the Trash's folders are made by the first move to the Trash, after the start.
TEST(TrashMonitor, FollowsATrashFolderMadeAfterTheStart)
{
    TestHome home;
    const QString files = home.dataHome() + "/Trash/files";
    ASSERT_FALSE(QFileInfo::exists(home.dataHome() + "/Trash"));
    TrashMonitor monitor({files,
                          {home.dataHome() + "/Trash/info"},
                          std::make_shared<TrashInspector>(files),
                          nullptr});
    monitor.start();
    EXPECT_EQ(monitor.state(), TrashState::Empty);

    ASSERT_TRUE(QDir().mkpath(files));
    ASSERT_TRUE(QDir().mkpath(home.dataHome() + "/Trash/info"));
    QFile item(files + "/notes.txt");
    ASSERT_TRUE(item.open(QIODevice::WriteOnly));
    item.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return monitor.state() == TrashState::Full; }, 5000));
}

TEST(TrashMonitor, WakesMountsAndLeavingTheFileManagerRefreshWhileStarted)
{
    FakeScreenSource screens;
    FakeMountEvents mounts;
    FakeRunningApplicationSource applications;
    auto inspector = std::make_shared<FakeTrashInspector>();
    TrashMonitor::Dependencies deps{QStringLiteral("/nonexistent"), {}, inspector, nullptr};
    deps.screens = &screens;
    deps.mounts = &mounts;
    deps.applications = &applications;
    deps.fileManagerID = QStringLiteral("org.example.Files");
    TrashMonitor monitor(deps);
    RunningApplication fileManager;
    fileManager.bundleIdentifier = QStringLiteral("org.example.Files");
    RunningApplication editor;
    editor.bundleIdentifier = QStringLiteral("org.example.Editor");

    screens.setScreens({});
    mounts.change();
    applications.sendDidDeactivate(fileManager);
    EXPECT_EQ(inspector->looks, 0) << "stopped: no trigger refreshes";

    monitor.start();
    monitor.start();
    EXPECT_EQ(inspector->looks, 1) << "the first start refreshes once";
    const struct
    {
        const char *what;
        std::function<void()> trigger;
        int looks; // refreshes it starts
    } triggers[] = {
        {"a wake", [&] { Q_EMIT screens.screensChanged(); }, 1},
        {"a mount", [&] { mounts.change(); }, 1},
        {"leaving the file manager", [&] { applications.sendDidDeactivate(fileManager); }, 1},
        {"leaving another app", [&] { applications.sendDidDeactivate(editor); }, 0},
    };
    for (const auto &t : triggers) {
        const TrashState before = monitor.state();
        inspector->looks = 0;
        inspector->full = !inspector->full;
        t.trigger();
        EXPECT_EQ(inspector->looks, t.looks) << t.what << ": one refresh, not one per start";
        const TrashState looked = inspector->full ? TrashState::Full : TrashState::Empty;
        EXPECT_EQ(monitor.state(), t.looks ? looked : before) << t.what;
    }

    monitor.stop();
    inspector->looks = 0;
    Q_EMIT screens.screensChanged();
    mounts.change();
    applications.sendDidDeactivate(fileManager);
    EXPECT_EQ(inspector->looks, 0) << "stopped again";
}

TEST(TrashInspector, AFolderHoldsItemsWhenItHasAnyEntry)
{
    TestHome home;
    const QString folder = home.root() + "/t";
    EXPECT_FALSE(TrashInspector(folder).hasItems()) << "a missing folder";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(TrashInspector(folder).hasItems());
    ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
    EXPECT_TRUE(TrashInspector(folder).hasItems());
}

} // namespace
} // namespace brivel::test
