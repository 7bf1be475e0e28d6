// SPDX-License-Identifier: MIT
#include "app/AppProcess.h"
#include "platform/instance/InstanceChannel.h"
#include "platform/instance/SingleInstanceLock.h"
#include "platform/workspace/DesktopEntry.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QFile>

namespace brivel {
namespace {

using AppProcessTest = test::TestHomeTest;

TEST_F(AppProcessTest, ASecondStartEndsWhileTheFirstKeepsRunningAndTerminationIsOrderly)
{
    test::AppProcess first("offscreen");
    first.start();
    ASSERT_TRUE(first.waitForOutput(QStringLiteral("launched, version")))
        << qPrintable(first.output());
    EXPECT_TRUE(QFile::exists(m_home.runtimeDir() + QStringLiteral("/com.quillforge.brivel.lock")));

    test::AppProcess second("offscreen");
    second.start();
    ASSERT_TRUE(second.waitForExit());
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.output().contains(QStringLiteral("already running")))
        << qPrintable(second.output());
    EXPECT_FALSE(second.output().contains(QStringLiteral("launched")));
    EXPECT_TRUE(first.isRunning());

    first.terminate();
    ASSERT_TRUE(first.waitForExit());
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(first.output().contains(QStringLiteral("Brivel quit")));
    EXPECT_FALSE(
        QFile::exists(m_home.runtimeDir() + QStringLiteral("/com.quillforge.brivel.lock")));
}

TEST_F(AppProcessTest, ASecondStartHandsItsLinkOrAReopenToTheRunningOneAndLogsNoLink)
{
    // This process stands in for the running app: it holds the lock and reads the channel.
    SingleInstanceLock running;
    ASSERT_TRUE(running.tryLock());
    InstanceChannel channel(InstanceChannel::pathBeside(running));
    ASSERT_TRUE(channel.listen());
    QStringList received;
    QObject::connect(
        &channel, &InstanceChannel::urlReceived, &channel,
        [&received](const QUrl &url) { received.append(url.toString(QUrl::FullyEncoded)); });
    QObject::connect(&channel, &InstanceChannel::reopenRequested, &channel,
                     [&received] { received.append(QStringLiteral("<reopen>")); });
    test::LogCapture logs;

    const QString link = QStringLiteral("brivel://auth-callback?token_hash=abc");
    test::AppProcess withLink("offscreen");
    withLink.start({link});
    ASSERT_TRUE(withLink.waitForExit());
    EXPECT_EQ(withLink.exitCode(), 0) << qPrintable(withLink.output());
    ASSERT_TRUE(QTest::qWaitFor([&received] { return !received.isEmpty(); }, 5000));
    EXPECT_EQ(received, QStringList{link});

    test::AppProcess bare("offscreen");
    bare.start();
    ASSERT_TRUE(bare.waitForExit());
    EXPECT_EQ(bare.exitCode(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&received] { return received.size() == 2; }, 5000));
    EXPECT_EQ(received.last(), QStringLiteral("<reopen>"));

    const QString output = withLink.output() + bare.output();
    EXPECT_TRUE(output.contains(QStringLiteral("already running")));
    for (const QString &secret : {QStringLiteral("token_hash"), QStringLiteral("abc")}) {
        EXPECT_FALSE(output.contains(secret)) << qPrintable(output);
        EXPECT_FALSE(logs.contains(secret));
    }
}

TEST_F(AppProcessTest, TheDesktopEntryMakesTheAppTheHandlerOfItsLinks)
{
    // The entry's program is looked up on PATH, as the desktop does.
    m_home.setEnv("PATH",
                  qEnvironmentVariable("BRIVEL_TEST_BIN_DIR").toLocal8Bit() + ":/usr/bin:/bin");
    const QString path = QStringLiteral(BRIVEL_RESOURCES_DIR "/com.quillforge.brivel.desktop");
    const std::optional<DesktopEntry> entry = DesktopEntry::read(path);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->id, QStringLiteral("com.quillforge.brivel"));
    EXPECT_EQ(entry->name, QStringLiteral("Brivel"));
    EXPECT_TRUE(entry->mimeTypes.contains(QStringLiteral("x-scheme-handler/brivel")));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One link per start, passed as it is.
    EXPECT_TRUE(QString::fromUtf8(file.readAll())
                    .split(QLatin1Char('\n'))
                    .contains(QStringLiteral("Exec=brivel %u")));
}

} // namespace
} // namespace brivel
