// SPDX-License-Identifier: MIT
#include "app/AppProcess.h"
#include "support/TestHome.h"

#include <QRegularExpression>
#include <QStandardPaths>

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

// DISPLAY names a server that is not there (a display left over from an ended session): Brivel
// says so and ends, instead of Qt's abort.
TEST_F(AppDisplayTest, ADisplayThatDoesNotAnswerIsNamedAndTheAppEnds)
{
    test::AppProcess app("");
    app.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), std::nullopt);
    app.setEnvironment(QStringLiteral("WAYLAND_DISPLAY"), std::nullopt);
    app.setEnvironment(QStringLiteral("DISPLAY"), QStringLiteral(":4711"));
    app.start();
    ASSERT_TRUE(app.waitForExit());
    EXPECT_EQ(app.exitCode(), 1) << qPrintable(app.output());
    EXPECT_TRUE(app.output().contains(QStringLiteral("Brivel can't reach the X server at :4711")))
        << qPrintable(app.output());
    EXPECT_FALSE(app.output().contains(QStringLiteral("Reinstalling"))) << qPrintable(app.output());
}

// A Wayland session as most distributions start one: a compositor (weston, headless) whose
// Xwayland serves X11 clients. Qt would pick its Wayland platform there, where none of Brivel's
// X11 code does anything.
TEST_F(AppDisplayTest, InAWaylandSessionRunsOnXwaylandAndWithoutAnXServerSaysWhyItCannotStart)
{
    if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("Xwayland")).isEmpty())
        GTEST_SKIP() << "needs weston and Xwayland (scripts/setup)";
    const QString socket = QStringLiteral("brivel-test-%1").arg(QCoreApplication::applicationPid());
    QProcess weston;
    weston.setProcessChannelMode(QProcess::MergedChannels);
    weston.start(QStringLiteral("weston"),
                 {QStringLiteral("--backend=headless-backend.so"),
                  QStringLiteral("--socket=") + socket, QStringLiteral("--xwayland"),
                  QStringLiteral("--idle-time=0")});
    QString log;
    QString display;
    const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            log += QString::fromUtf8(weston.readAll());
            display = listening.match(log).captured(1);
            return !display.isEmpty() || weston.state() == QProcess::NotRunning;
        },
        15000));
    ASSERT_FALSE(display.isEmpty()) << qPrintable(log);
    const auto inSession = [&](test::AppProcess &app, const std::optional<QString> &x) {
        app.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), std::nullopt);
        app.setEnvironment(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        app.setEnvironment(QStringLiteral("WAYLAND_DISPLAY"), socket);
        app.setEnvironment(QStringLiteral("DISPLAY"), x);
    };

    {
        SCOPED_TRACE("with Xwayland");
        test::AppProcess app("");
        inSession(app, display);
        app.start();
        ASSERT_TRUE(app.waitForOutput(QStringLiteral("launched, version"), 30000))
            << qPrintable(app.output());
        EXPECT_TRUE(app.waitForOutput(QStringLiteral("Running on Xwayland in a Wayland session")))
            << qPrintable(app.output());
        app.terminate();
        ASSERT_TRUE(app.waitForExit());
        EXPECT_EQ(app.exitCode(), 0) << qPrintable(app.output());
        EXPECT_FALSE(app.output().contains(QStringLiteral("status -"))) << qPrintable(app.output());
    }
    {
        SCOPED_TRACE("without an X server");
        test::AppProcess app("");
        inSession(app, std::nullopt);
        app.start();
        ASSERT_TRUE(app.waitForExit());
        EXPECT_NE(app.exitCode(), 0);
        EXPECT_TRUE(app.output().contains(QStringLiteral("Brivel needs an X server")))
            << qPrintable(app.output());
    }
    weston.terminate();
    weston.waitForFinished(5000);
}

} // namespace
} // namespace brivel
