// SPDX-License-Identifier: MIT
#include "platform/x11/X11RunningApplications.h"

#include "DesktopEntryFolders.h"
#include "platform/workspace/Workspace.h"
#include "support/X11TestServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class X11RunningApplicationsTest : public test::TestHomeTest
{
protected:
    void SetUp() override
    {
        if (!m_server.waitForWindowManager())
            GTEST_SKIP() << "no X display with a window manager";
        test::DesktopEntryFolders::instance().apply(m_home);
    }

    std::optional<RunningApplication> runningWithPid(const X11RunningApplications &source,
                                                     qint32 pid)
    {
        for (const RunningApplication &application : source.runningApplications()) {
            if (application.processIdentifier == pid)
                return application;
        }
        return std::nullopt;
    }

    test::X11TestServer m_server;
    const qint32 m_pid = qint32(QCoreApplication::applicationPid()) + 3000;
    const qint32 m_skippedPid = m_pid + 1;
};

TEST_F(X11RunningApplicationsTest, AnAppsWindowLaunchesItWithItsEntryAndClosingItTerminatesIt)
{
    X11RunningApplications source;
    QSignalSpy launches(&source, &RunningApplicationSource::didLaunch);
    QSignalSpy terminations(&source, &RunningApplicationSource::didTerminate);

    m_server.openWindow(uint32_t(m_skippedPid), [&](xcb_window_t window) {
        m_server.setProperty(window, "_NET_WM_STATE", XCB_ATOM_ATOM,
                             {m_server.atom("_NET_WM_STATE_SKIP_TASKBAR")});
    });
    const xcb_window_t helper = m_server.openWindow(uint32_t(m_pid), [&](xcb_window_t window) {
        m_server.setWindowClass(window, "brivel-helper", "BrivelHelper");
    });
    ASSERT_TRUE(m_server.isManaged(helper));
    ASSERT_TRUE(QTest::qWaitFor([&] { return runningWithPid(source, m_pid).has_value(); }, 5000));

    const RunningApplication application = *runningWithPid(source, m_pid);
    EXPECT_EQ(application.bundlePath,
              test::DesktopEntryFolders::instance().applications() + "/brivel-helper.desktop");
    EXPECT_EQ(application.bundleIdentifier, "brivel-helper");
    EXPECT_EQ(application.localizedName, "Brivel Helper");
    EXPECT_TRUE(application.isFinishedLaunching);
    EXPECT_FALSE(runningWithPid(source, m_skippedPid)) << "a skip-taskbar client is no app";
    ASSERT_EQ(launches.size(), 1);
    EXPECT_EQ(launches.first().first().value<RunningApplication>(), application);

    m_server.destroyWindow(helper);
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminations.size() == 1; }, 5000));
    const auto terminated = terminations.first().first().value<RunningApplication>();
    EXPECT_EQ(terminated.processIdentifier, m_pid);
    EXPECT_TRUE(terminated.isTerminated);
    EXPECT_FALSE(runningWithPid(source, m_pid));
}

TEST_F(X11RunningApplicationsTest, AWindowIsItsProgramsShownEntryAndTheFolderOpenersIsTheFilesPlace)
{
    // Real processes, so that each window's program is read from /proc: "sleep" has a hidden
    // entry and a shown one; a copy of it named "true" is the program of the folders' default
    // app (the test viewer), the file manager the Files tile opens.
    const QString opener = m_home.root() + QStringLiteral("/true");
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/bin/sleep"), opener));
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::ExeOwner);
    QProcess sleeper, fileManager;
    sleeper.start(QStringLiteral("/usr/bin/sleep"), {QStringLiteral("60")});
    fileManager.start(opener, {QStringLiteral("60")});
    ASSERT_TRUE(sleeper.waitForStarted() && fileManager.waitForStarted());

    X11RunningApplications source;
    for (QProcess *process : {&sleeper, &fileManager}) {
        m_server.openWindow(uint32_t(process->processId()), [&](xcb_window_t window) {
            m_server.setWindowClass(window, "window", "NoEntryOfItsOwn");
        });
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return runningWithPid(source, qint32(sleeper.processId()))
                   && runningWithPid(source, qint32(fileManager.processId()));
        },
        5000));
    const RunningApplication sleeping = *runningWithPid(source, qint32(sleeper.processId()));
    EXPECT_EQ(sleeping.bundleIdentifier, "brivel-test-sleeper")
        << "not the hidden entry of the same program";
    EXPECT_EQ(sleeping.localizedName, "Sleeper");
    const RunningApplication files = *runningWithPid(source, qint32(fileManager.processId()));
    EXPECT_EQ(files.bundlePath, Workspace::fileManagerBundlePath());
    EXPECT_EQ(files.bundleIdentifier, "com.apple.finder");
    EXPECT_EQ(files.localizedName, "Files");
    sleeper.kill();
    fileManager.kill();
    sleeper.waitForFinished();
    fileManager.waitForFinished();
}

TEST_F(X11RunningApplicationsTest, AnAppIsDeactivatedWhenAnotherProcessesWindowBecomesActive)
{
    X11RunningApplications source;
    QSignalSpy deactivations(&source, &RunningApplicationSource::didDeactivate);
    const xcb_window_t helper = m_server.openWindow(uint32_t(m_pid), [&](xcb_window_t window) {
        m_server.setWindowClass(window, "brivel-helper", "BrivelHelper");
    });
    const xcb_window_t other = m_server.openWindow(uint32_t(m_pid + 2));
    ASSERT_TRUE(m_server.isManaged(helper) && m_server.isManaged(other));
    m_server.activate(helper);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.activeWindow() == helper; }, 5000));
    QTest::qWait(200); // the reports of the windows' opening come and are dropped
    deactivations.clear();

    m_server.activate(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return deactivations.size() == 1; }, 5000));
    const auto deactivated = deactivations.first().first().value<RunningApplication>();
    EXPECT_EQ(deactivated.processIdentifier, m_pid);
    EXPECT_EQ(deactivated.bundleIdentifier, "brivel-helper");
    QTest::qWait(200); // room for a second report, which must not come
    EXPECT_EQ(deactivations.size(), 1) << "the newly active app is not deactivated";
}

} // namespace
} // namespace brivel
