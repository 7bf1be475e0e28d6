// SPDX-License-Identifier: MIT
#include "app/AppProcess.h"
#include "support/HostDesktopScreen.h"
#include "support/HostDesktopServices.h"
#include "support/X11TestServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace brivel {
namespace {

// The real app on the test's display and session bus, its global shortcuts registered at launch,
// against the desktops' key bindings in the real dconf-service and xfconfd. The window managers
// that act on those bindings (Marco, xfwm4) cannot run beside the test's openbox: a program of
// theirs name stands in for each, so that the app finds that desktop running as it would.
class DesktopShortcutsX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_services = test::HostDesktopServices::instance();
        if (const QString why = test::HostDesktopScreen::whyNotWith(m_services, m_server,
                                                                    QStringLiteral("dconf"));
            !why.isEmpty())
            GTEST_SKIP() << qPrintable(why);
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(test::HostDesktopScreen::startBrivelAfresh(
            *m_services, {QStringLiteral("launch.welcomed")}));
        resetBindings();
    }
    void TearDown() override
    {
        test::HostDesktopServices::stop(m_standIn);
        if (m_services)
            resetBindings();
    }

    static void resetBindings()
    {
        test::HostDesktopScreen::dconf(
            {QStringLiteral("reset"), QStringLiteral("-f"), QStringLiteral("/org/mate/")});
        xfconf({QStringLiteral("-p"), QStringLiteral("/xfwm4"), QStringLiteral("-r"),
                QStringLiteral("-R")});
    }
    static void xfconf(QStringList arguments)
    {
        arguments.prepend(QStringLiteral("xfce4-keyboard-shortcuts"));
        arguments.prepend(QStringLiteral("-c"));
        QProcess::execute(QStringLiteral("xfconf-query"), arguments);
    }
    // A long-running program by the window manager's name, in the session.
    void runStandIn(const QString &name)
    {
        const QString path = m_folder.filePath(name);
        ASSERT_TRUE(QFile::link(QStringLiteral("/bin/sleep"), path));
        m_standIn = m_services->startProgram(path, {QStringLiteral("600")});
        ASSERT_TRUE(m_standIn);
    }

    // Runs the app until its four shortcuts have been tried, and answers its log.
    static QString launchLog()
    {
        test::AppProcess app("xcb", test::AppProcess::Run::Ordinary);
        app.start();
        const bool tried = QTest::qWaitFor(
            [&] {
                const QString log = app.output();
                return std::all_of(kKeys.cbegin(), kKeys.cend(), [&](const QString &key) {
                    return log.contains(QStringLiteral("Ctrl+Alt+") + key);
                });
            },
            40000);
        app.terminate();
        app.waitForExit();
        EXPECT_TRUE(tried) << qPrintable(app.output());
        return app.output();
    }
    static void expectAllRegistered(const QString &log)
    {
        for (const char *line :
             {"Registered Ctrl+Alt+G for the Zuda Rur", "Registered Ctrl+Alt+D for the Brivel Dock",
              "Registered Ctrl+Alt+A for Animated / Still",
              "Registered Ctrl+Alt+P for Hide File Previews"})
            EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line << "\n" << qPrintable(log);
        EXPECT_FALSE(log.contains(QStringLiteral("not registering"))) << qPrintable(log);
    }
    // One of Marco's bindings, as MATE's settings write it.
    static void bindMarco(const QString &key, const QString &value)
    {
        test::HostDesktopScreen::dconf({QStringLiteral("write"),
                                        QStringLiteral("/org/mate/marco/global-keybindings/") + key,
                                        value});
    }
    // The keys of the app's four default shortcuts, each with Ctrl+Alt.
    static inline const QStringList kKeys{QStringLiteral("G"), QStringLiteral("D"),
                                          QStringLiteral("A"), QStringLiteral("P")};

    test::X11TestServer m_server;
    test::HostDesktopServices *m_services = nullptr;
    QTemporaryDir m_folder;
    QProcess *m_standIn = nullptr;
};

TEST_F(DesktopShortcutsX11Test, UnderABareWindowManagerNothingIsReadAndNothingClaimed)
{
    // Marco's bindings are there, but no MATE runs: they are nobody's.
    bindMarco(QStringLiteral("run-command-terminal"), QStringLiteral("'<Primary><Alt>g'"));
    const QString log = launchLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Found no desktop whose key bindings Brivel can read")))
        << qPrintable(log);
    expectAllRegistered(log);
}

TEST_F(DesktopShortcutsX11Test, UnderMateMarcosSwitchedOnBindingsAreLeftToIt)
{
    runStandIn(QStringLiteral("marco"));
    // Marco's own default Show Desktop key is Ctrl+Alt+D; the user gave it Ctrl+Alt+G to open a
    // terminal, and switched nothing else on.
    bindMarco(QStringLiteral("run-command-terminal"), QStringLiteral("'<Primary><Alt>g'"));
    QString log = launchLog();
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Ctrl+Alt+G is MATE's \u201cRun a terminal\u201d shortcut; not registering")))
        << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("Ctrl+Alt+D is MATE's \u201cHide all normal windows "
                                            "and set focus to the desktop\u201d shortcut; not "
                                            "registering")))
        << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("Registered Ctrl+Alt+A for Animated / Still")))
        << qPrintable(log);

    // Switched off in MATE's settings, both are free again.
    bindMarco(QStringLiteral("run-command-terminal"), QStringLiteral("'disabled'"));
    bindMarco(QStringLiteral("show-desktop"), QStringLiteral("'disabled'"));
    log = launchLog();
    expectAllRegistered(log);
}

TEST_F(DesktopShortcutsX11Test, UnderXfceXfwm4sSetInForceIsLeftToIt)
{
    runStandIn(QStringLiteral("xfwm4"));
    // The user's set replaces the default one: its Ctrl+Alt+D is gone, Ctrl+Alt+P is theirs.
    xfconf({QStringLiteral("-p"), QStringLiteral("/xfwm4/default/<Primary><Alt>d"),
            QStringLiteral("-n"), QStringLiteral("-t"), QStringLiteral("string"),
            QStringLiteral("-s"), QStringLiteral("show_desktop_key")});
    xfconf({QStringLiteral("-p"), QStringLiteral("/xfwm4/custom/<Primary><Alt>p"),
            QStringLiteral("-n"), QStringLiteral("-t"), QStringLiteral("string"),
            QStringLiteral("-s"), QStringLiteral("maximize_window_key")});
    const QString log = launchLog();
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Ctrl+Alt+P is Xfce's \u201cmaximize window\u201d shortcut; not registering")))
        << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("Registered Ctrl+Alt+D for the Brivel Dock")))
        << qPrintable(log);
}

} // namespace
} // namespace brivel
