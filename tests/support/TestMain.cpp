// SPDX-License-Identifier: MIT
#include "support/TestHome.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

// Every test executable shares this main: a process-wide TestHome is in place before the app
// object exists, so even a test that forgets its own fixture never reaches the real home.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    auto processHome = std::make_unique<brivel::test::TestHome>();
    // Tests that need X carry the label x11 and get the xcb platform; without a display they
    // skip themselves, so the process must still start (offscreen) rather than abort.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        || (qgetenv("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brivel"));
    const int result = RUN_ALL_TESTS();
    return result;
}
