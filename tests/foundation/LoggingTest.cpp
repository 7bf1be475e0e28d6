// SPDX-License-Identifier: MIT
#include "foundation/Logging.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

namespace brivel {
namespace {

using LoggingTest = test::TestHomeTest;

TEST_F(LoggingTest, PrivateValuesAreHiddenUnlessAskedForAndInfoLinesAreRecorded)
{
    m_home.setEnv("BRIVEL_LOG_PRIVATE", std::nullopt);
    EXPECT_EQ(privateValue(QStringLiteral("/home/me/Desktop")), QStringLiteral("<private>"));
    m_home.setEnv("BRIVEL_LOG_PRIVATE", "1");
    EXPECT_EQ(privateValue(QStringLiteral("/home/me/Desktop")), QStringLiteral("/home/me/Desktop"));

    test::LogCapture capture;
    qCInfo(lcSafety) << "asked before changing";
    qCDebug(lcSafety) << "debug is off by default";
    EXPECT_TRUE(
        capture.contains(QStringLiteral("asked before changing"), QStringLiteral(".Safety")));
    EXPECT_FALSE(capture.contains(QStringLiteral("debug is off")));
    EXPECT_EQ(capture.lines().first().category, QStringLiteral("com.quillforge.brivel.Safety"));
}

} // namespace
} // namespace brivel
