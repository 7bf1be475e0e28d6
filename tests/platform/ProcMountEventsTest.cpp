// SPDX-License-Identifier: MIT
#include "platform/mounts/ProcMountEvents.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

// A shell in a mount namespace of its own (as an unprivileged user) mounts a tmpfs when told to:
// the watcher sees that namespace's table change.
TEST(ProcMountEvents, AMountInTheWatchedNamespaceIsReportedAndNothingElse)
{
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    QProcess shell;
    shell.start(QStringLiteral("unshare"),
                {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral(
                     "echo ready; read go; mount -t tmpfs none \"$0\" && echo mounted; read done"),
                 mountPoint.path()});
    if (!shell.waitForStarted(5000) || !shell.waitForReadyRead(5000)
        || !shell.readLine().startsWith("ready"))
        GTEST_SKIP() << "no user mount namespaces here";
    {
        ProcMountEvents events(QStringLiteral("/proc/%1/mountinfo").arg(shell.processId()));
        ASSERT_TRUE(events.isWatching());
        QSignalSpy changes(&events, &MountEvents::mountsChanged);
        QTest::qWait(300); // room for a report, which must not come
        EXPECT_EQ(changes.size(), 0) << "an unchanged table reports nothing";

        shell.write("go\n");
        ASSERT_TRUE(shell.waitForReadyRead(5000));
        if (!shell.readLine().startsWith("mounted"))
            GTEST_SKIP() << "tmpfs cannot be mounted here";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !changes.isEmpty(); }, 5000));
        const qsizetype reported = changes.size();
        QTest::qWait(300); // room for repeats, which must not come
        EXPECT_EQ(changes.size(), reported) << "one change is reported, not again and again";
    }
    shell.write("done\n");
    shell.waitForFinished(5000);

    EXPECT_FALSE(ProcMountEvents(mountPoint.path() + "/missing").isWatching());
}

} // namespace
} // namespace brivel
