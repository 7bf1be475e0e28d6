// SPDX-License-Identifier: MIT
#include "app/AppProcess.h"
#include "support/TestHome.h"

namespace brivel {
namespace {

using AppDisplayTest = test::TestHomeTest;

// Runs against the X server that scripts/test provides (Xvfb with a window manager).
TEST_F(AppDisplayTest, StartsOnARealDisplayAndQuitsOnTermination)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    test::AppProcess app("xcb");
    app.start();
    ASSERT_TRUE(app.waitForOutput(QStringLiteral("launched, version"))) << qPrintable(app.output());
    EXPECT_TRUE(app.isRunning());
    app.terminate();
    ASSERT_TRUE(app.waitForExit());
    EXPECT_EQ(app.exitCode(), 0) << qPrintable(app.output());
}

} // namespace
} // namespace brivel
