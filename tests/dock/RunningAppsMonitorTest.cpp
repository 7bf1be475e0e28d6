// SPDX-License-Identifier: MIT
#include "dock/services/RunningAppsMonitor.h"

#include "dock/model/DockContents.h"

#include "support/FakeSleeper.h"
#include "platform/workspace/FakeRunningApplicationSource.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

RunningApplication runningApplication(qint32 pid, const QString &path, bool isFinished = true,
                                      bool isRegular = true)
{
    RunningApplication application;
    application.processIdentifier = pid;
    application.bundlePath = path;
    application.bundleIdentifier = QFileInfo(path).completeBaseName();
    application.localizedName = QStringLiteral("App %1").arg(pid);
    application.isFinishedLaunching = isFinished;
    application.isRegular = isRegular;
    return application;
}

QList<qint32> pidsOf(const QList<RunningApp> &apps)
{
    QList<qint32> pids;
    for (const RunningApp &app : apps)
        pids.append(app.processIdentifier);
    return pids;
}

struct RunningAppsRig
{
    FakeRunningApplicationSource workspace;
    std::shared_ptr<FakeSleeper> sleeper = std::make_shared<FakeSleeper>();
    RunningAppsMonitor monitor{&workspace, sleeper};

    RunningAppsRig()
    {
        sleeper->setHolding(true);
        workspace.running = {runningApplication(10, "/a/one.desktop"),
                             runningApplication(11, "/a/agent.desktop", true, false),
                             runningApplication(12, "/a/two.desktop")};
    }
    // Pending expiries end before the monitor goes, as they would in a running app.
    ~RunningAppsRig() { sleeper->releaseAll(); }
};

TEST(RunningAppsMonitor, StartsOnceListsRegularAppsAndFollowsLaunchesAndTerminations)
{
    RunningAppsRig rig;
    rig.monitor.start();
    rig.monitor.start();
    EXPECT_EQ(rig.workspace.observerCount(), 3);
    EXPECT_EQ(pidsOf(rig.monitor.apps()), (QList<qint32>{10, 12}));
    EXPECT_EQ(rig.monitor.apps()[0].name, "App 10");
    EXPECT_EQ(rig.monitor.apps()[0].bundleIdentifier, "one");

    // Will-launch appends, did-launch updates in place with the same launch order.
    rig.workspace.sendWillLaunch(runningApplication(20, "/a/new.desktop", false));
    ASSERT_EQ(pidsOf(rig.monitor.apps()), (QList<qint32>{10, 12, 20}));
    EXPECT_FALSE(rig.monitor.apps()[2].isFinishedLaunching);
    const qint64 order = rig.monitor.apps()[2].launchOrder;
    EXPECT_GT(order, rig.monitor.apps()[1].launchOrder);
    rig.workspace.sendDidLaunch(runningApplication(20, "/a/new.desktop"));
    EXPECT_TRUE(rig.monitor.apps()[2].isFinishedLaunching);
    EXPECT_EQ(rig.monitor.apps()[2].launchOrder, order);

    // An agent launching later is never listed; a termination keeps the others' order.
    rig.workspace.sendDidLaunch(runningApplication(30, "/a/agent2.desktop", true, false));
    rig.workspace.sendDidTerminate(runningApplication(12, "/a/two.desktop"));
    EXPECT_EQ(pidsOf(rig.monitor.apps()), (QList<qint32>{10, 20}));

    // A relaunch under a new pid is a new entry at the end with a higher order.
    rig.workspace.sendDidLaunch(runningApplication(21, "/a/two.desktop"));
    EXPECT_EQ(pidsOf(rig.monitor.apps()), (QList<qint32>{10, 20, 21}));
    EXPECT_GT(rig.monitor.apps()[2].launchOrder, order);
}

TEST(RunningAppsMonitor, BrivelsOwnWindowsWithoutADesktopEntryAreBrivelAndHiddenByDefault)
{
    // Run from the build folder, the window list finds no desktop entry for Brivel's windows:
    // only the window class names them.
    RunningApplication own;
    own.processIdentifier = qint32(QCoreApplication::applicationPid());
    own.localizedName = QStringLiteral("brivel");
    RunningAppsRig rig;
    rig.workspace.running.append(own);
    rig.monitor.start();
    ASSERT_EQ(rig.monitor.apps().size(), 3);
    const RunningApp listed = rig.monitor.apps().last();
    const DockContents::HiddenApp &brivel = DockContents::application();
    EXPECT_EQ(listed.bundleIdentifier, brivel.bundleIdentifier);
    EXPECT_EQ(listed.bundlePath, brivel.bundlePath);
    EXPECT_EQ(listed.name, QCoreApplication::applicationName());

    DockContents::Input input;
    input.running = rig.monitor.apps();
    input.hiddenApp = brivel;
    EXPECT_EQ(DockContents::build(input).size(), 2) << "the Dock leaves Brivel out by default";
    input.hiddenApp.reset();
    const QList<DockTile> shown = DockContents::build(input);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.last().path, DockPin::standardizedPath(brivel.bundlePath))
        << "shown, its tile is Brivel's, whose icon the provider resolves";
}

TEST(RunningAppsMonitor, StopEmptiesBothNotifyingOnlyWhenNonEmptyAndOrdersContinueAfterRestart)
{
    RunningAppsRig rig;
    QSignalSpy changes(&rig.monitor, &RunningAppsProviding::changed);
    rig.monitor.stop();
    EXPECT_EQ(changes.size(), 0);

    rig.monitor.start();
    rig.monitor.markLaunching("/a/x.desktop");
    const qint64 highest = rig.monitor.apps().last().launchOrder;
    changes.clear();
    rig.monitor.stop();
    EXPECT_EQ(changes.size(), 1);
    EXPECT_TRUE(rig.monitor.apps().isEmpty());
    EXPECT_TRUE(rig.monitor.launching().isEmpty());
    EXPECT_EQ(rig.workspace.observerCount(), 0);

    // Stopped: notices are not followed.
    rig.workspace.sendDidLaunch(runningApplication(40, "/a/late.desktop"));
    EXPECT_TRUE(rig.monitor.apps().isEmpty());

    rig.monitor.start();
    ASSERT_EQ(pidsOf(rig.monitor.apps()), (QList<qint32>{10, 12}));
    EXPECT_GT(rig.monitor.apps().first().launchOrder, highest);
    EXPECT_EQ(rig.workspace.observerCount(), 3);
}

TEST(RunningAppsMonitor, LaunchingMarkEndsAfterThirtySecondsOnClearOrAtTheAppsLaunch)
{
    RunningAppsRig rig;
    rig.monitor.start();

    rig.monitor.markLaunching("/a/x.desktop/");
    EXPECT_EQ(rig.monitor.launching(), QSet<QString>{"/a/x.desktop"});
    ASSERT_EQ(rig.sleeper->requested().size(), 1);
    EXPECT_EQ(rig.sleeper->requested().first(), std::chrono::milliseconds(30000));
    rig.sleeper->advance(std::chrono::milliseconds(29999));
    EXPECT_EQ(rig.monitor.launching().size(), 1);
    rig.sleeper->advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(rig.monitor.launching().isEmpty());

    rig.monitor.markLaunching("/a/x.desktop");
    rig.monitor.clearLaunching("/a/x.desktop/");
    EXPECT_TRUE(rig.monitor.launching().isEmpty());

    // Will-launch of an unfinished app keeps the mark; its finished launch ends it.
    rig.monitor.markLaunching("/a/x.desktop");
    rig.workspace.sendWillLaunch(runningApplication(50, "/a/x.desktop", false));
    EXPECT_EQ(rig.monitor.launching().size(), 1);
    rig.workspace.sendDidLaunch(runningApplication(50, "/a/x.desktop"));
    EXPECT_TRUE(rig.monitor.launching().isEmpty());

    // A termination ends a mark whatever kind of app it was.
    rig.monitor.markLaunching("/a/agent.desktop");
    rig.workspace.sendDidTerminate(runningApplication(11, "/a/agent.desktop", true, false));
    EXPECT_TRUE(rig.monitor.launching().isEmpty());
}

TEST(RunningAppsMonitor, PendingExpiryOutlivingTheMonitorTouchesNothing)
{
    FakeRunningApplicationSource workspace;
    auto sleeper = std::make_shared<FakeSleeper>();
    sleeper->setHolding(true);
    {
        RunningAppsMonitor monitor(&workspace, sleeper);
        monitor.markLaunching("/a/x.desktop");
    }
    sleeper->releaseAll();
    EXPECT_EQ(sleeper->pendingCount(), 0);
}

TEST(RunningAppsMonitor, NamesAnUnnamedAppAfterItsEntryFile)
{
    RunningAppsRig rig;
    RunningApplication unnamed = runningApplication(60, "/a/Some.Tool.desktop");
    unnamed.localizedName.clear();
    RunningApplication bare;
    bare.processIdentifier = 61;
    rig.workspace.running = {unnamed, bare};
    rig.monitor.start();
    ASSERT_EQ(rig.monitor.apps().size(), 2);
    EXPECT_EQ(rig.monitor.apps()[0].name, "Some.Tool");
    EXPECT_EQ(rig.monitor.apps()[1].name, "");
    EXPECT_EQ(rig.monitor.apps()[1].bundlePath, std::nullopt);
}

} // namespace
} // namespace brivel::test
