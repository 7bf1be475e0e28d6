// SPDX-License-Identifier: MIT
#include "app/AppProcess.h"
#include "support/TestHome.h"

#include <QFile>

namespace brivel {
namespace {

using AppProcessTest = test::TestHomeTest;

TEST_F(AppProcessTest, ASecondStartEndsWhileTheFirstKeepsRunningAndTerminationIsOrderly)
{
    test::AppProcess first("offscreen");
    first.start();
    ASSERT_TRUE(first.waitForOutput(QStringLiteral("launched, version"))) << qPrintable(first.output());
    EXPECT_TRUE(QFile::exists(m_home.runtimeDir() + QStringLiteral("/com.quillforge.brivel.lock")));

    test::AppProcess second("offscreen");
    second.start();
    ASSERT_TRUE(second.waitForExit());
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.output().contains(QStringLiteral("already running"))) << qPrintable(second.output());
    EXPECT_FALSE(second.output().contains(QStringLiteral("launched")));
    EXPECT_TRUE(first.isRunning());

    first.terminate();
    ASSERT_TRUE(first.waitForExit());
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(first.output().contains(QStringLiteral("Brivel quit")));
    EXPECT_FALSE(QFile::exists(m_home.runtimeDir() + QStringLiteral("/com.quillforge.brivel.lock")));
}

} // namespace
} // namespace brivel
