// SPDX-License-Identifier: MIT
#include "app/AppProcess.h"
#include "app/ScreenWaits.h"
#include "app/takeover/SystemTakeover.h"
#include "dock/hostdock/SystemDockPin.h"
#include "foundation/Preferences.h"
#include "platform/hostdesktop/SystemHostSettings.h"
#include "platform/preferences/FilePreferenceDomains.h"
#include "support/HostDesktopScreen.h"
#include "support/HostDesktopServices.h"
#include "support/X11Input.h"
#include "support/X11TestServer.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

const QString kFavourites = QStringLiteral("/org/gnome/shell/favorite-apps");
const QString kEntryName = QStringLiteral("com.quillforge.brivel.desktop");
const QColor kCyan(0, 255, 255);

// A new user's first launch of the real app, whose desktop entry is installed, in a session of
// the test's own: the welcome is answered as a person would, with the keyboard, and what the
// desktop's own dock then keeps is read from its files and settings and seen on the screen.
class HostDockPinX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_services = test::HostDesktopServices::instance();
        if (const QString why = test::HostDesktopScreen::whyNotWith(m_services, m_server,
                                                                    QStringLiteral("plank"));
            !why.isEmpty())
            GTEST_SKIP() << qPrintable(why);
        if (!m_input.isOpen())
            GTEST_SKIP() << "needs the XTest extension";
        // The Desktop folder may be read: no question waits in front of the rest of the welcome.
        ASSERT_TRUE(test::HostDesktopScreen::startBrivelAfresh(
            *m_services, {QStringLiteral("permissions.desktopFolderAllowed")}));
        dconf({QStringLiteral("reset"), QStringLiteral("-f"),
               QStringLiteral("/net/launchpad/plank/")});
        dconf({QStringLiteral("reset"), kFavourites});
        // Plank shows whatever else is on screen.
        dconf({QStringLiteral("write"),
               QStringLiteral("/net/launchpad/plank/docks/dock1/hide-mode"),
               QStringLiteral("'none'")});
        QDir(m_services->configHome() + QStringLiteral("/plank")).removeRecursively();
        QFile::remove(applications() + QLatin1Char('/') + kEntryName);
        m_magenta = test::HostDesktopScreen::writeMagentaLauncher(applications());
    }
    void TearDown() override
    {
        test::HostDesktopServices::stop(m_plank);
        if (m_services) {
            dconf({QStringLiteral("reset"), kFavourites});
            QFile::remove(applications() + QLatin1Char('/') + kEntryName);
        }
    }

    QString applications() const
    {
        return m_services->home() + QStringLiteral("/.local/share/applications");
    }
    QString launchers() const
    {
        return m_services->configHome() + QStringLiteral("/plank/dock1/launchers");
    }
    // Brivel installed among the applications, with an icon of a colour only it has here.
    QString installBrivel() const
    {
        return test::HostDesktopScreen::writeColouredLauncher(applications(), kEntryName,
                                                              QStringLiteral("Brivel"), kCyan,
                                                              test::AppProcess::executable());
    }
    void startPlank()
    {
        test::HostDesktopScreen::writeOnlyPlankLauncher(*m_services, QStringLiteral("magenta"),
                                                        m_magenta);
        m_plank = m_services->startProgram(QStringLiteral("plank"));
        ASSERT_TRUE(m_plank);
        ASSERT_TRUE(m_services->waitForName(QStringLiteral("net.launchpad.plank")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shows(QColor(255, 0, 255)); }, 15000))
            << "Plank never appeared";
    }

    static QString dconf(const QStringList &arguments)
    {
        return test::HostDesktopScreen::dconf(arguments);
    }
    // A launcher of `colour` is on screen at the bottom, where Plank stands.
    static bool shows(const QColor &colour)
    {
        return test::HostDesktopScreen::colourShows(colour, QRect(0, 1080 - 120, 1920, 120));
    }
    static void shot(const QString &name)
    {
        test::HostDesktopScreen::saveScreenshot(QStringLiteral("dock-pin-") + name);
    }

    // Starts Brivel for the first time and answers its welcome with Return, its prominent button.
    void answerTheWelcome(test::AppProcess &app)
    {
        app.start();
        const auto welcomeActive = [&] {
            for (const xcb_window_t window : m_server.clientsNamed("Welcome")) {
                if (m_server.isViewable(window) && m_server.activeWindow() == window)
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(QTest::qWaitFor(welcomeActive, 30000)) << qPrintable(app.output());
        // Return reaches its button once the welcome has the keys.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return test::focusWindow() == m_server.activeWindow(); }, 10000))
            << "the welcome does not take the keys; " << qPrintable(m_server.keyboardState());
        m_input.press(QStringLiteral("Return"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !welcomeActive(); }, 10000))
            << "the welcome stays";
        ASSERT_TRUE(Preferences().boolValue(QStringLiteral("launch.welcomed")));
    }

    QStringList items() const { return QDir(launchers()).entryList(QDir::Files, QDir::Name); }

    test::X11TestServer m_server;
    test::X11Input m_input;
    test::HostDesktopServices *m_services = nullptr;
    QProcess *m_plank = nullptr;
    QString m_magenta;
};

TEST_F(HostDockPinX11Test, AfterTheWelcomePlankShowsBrivelAndUninstallTakesItOutAgain)
{
    const QString entry = installBrivel();
    ASSERT_NO_FATAL_FAILURE(startPlank());
    ASSERT_FALSE(shows(kCyan));
    shot(QStringLiteral("1-plank-before"));

    test::AppProcess app("xcb", test::AppProcess::Run::Ordinary);
    ASSERT_NO_FATAL_FAILURE(answerTheWelcome(app));
    EXPECT_TRUE(app.waitForOutput(
        QStringLiteral("Pinned Brivel in the desktop's own dock: Plank's dock items")))
        << qPrintable(app.output());
    EXPECT_EQ(items(), (QStringList{QStringLiteral("com.quillforge.brivel.dockitem"),
                                    QStringLiteral("magenta.dockitem")}));
    // Plank took the new launcher in: its icon shows beside the user's.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(kCyan); }, 15000));
    EXPECT_TRUE(shows(QColor(255, 0, 255)));
    shot(QStringLiteral("2-pinned"));
    app.terminate();
    ASSERT_TRUE(app.waitForExit());

    // "Uninstall Brivel…" takes it out: the step the uninstall runs, on the session as it is.
    FilePreferenceDomains domains;
    Preferences defaults;
    SystemTakeover takeover(defaults, std::make_unique<SystemHostSettings>(m_services->bus()),
                            HostDesktopSession::current(m_services->bus()));
    SystemDockPin::removeFromSystemDock(takeover.dockLaunchers(), entry,
                                        QStringLiteral("com.quillforge.brivel"));
    EXPECT_EQ(items(), QStringList{QStringLiteral("magenta.dockitem")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shows(kCyan); }, 15000));
    EXPECT_TRUE(shows(QColor(255, 0, 255))) << "the user's own launcher stays";
    shot(QStringLiteral("3-uninstalled"));
}

TEST_F(HostDockPinX11Test, UnderGnomeItsFavouritesEndWithBrivel)
{
    installBrivel();
    dconf({QStringLiteral("write"), kFavourites,
           QStringLiteral("['org.gnome.Nautilus.desktop', 'magenta.desktop']")});
    // The Shell's name on the session's bus is what tells that GNOME runs; the Shell itself,
    // which would show the list, cannot run on this display.
    QDBusConnection bus = m_services->bus();
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.gnome.Shell")));

    test::AppProcess app("xcb", test::AppProcess::Run::Ordinary);
    ASSERT_NO_FATAL_FAILURE(answerTheWelcome(app));
    bus.unregisterService(QStringLiteral("org.gnome.Shell"));
    EXPECT_TRUE(app.waitForOutput(
        QStringLiteral("Pinned Brivel in the desktop's own dock: GNOME's favourite apps")))
        << qPrintable(app.output());
    EXPECT_EQ(dconf({QStringLiteral("read"), kFavourites}),
              QStringLiteral("['org.gnome.Nautilus.desktop', 'magenta.desktop', "
                             "'com.quillforge.brivel.desktop']"));
    app.terminate();
    ASSERT_TRUE(app.waitForExit());
}

TEST_F(HostDockPinX11Test, WithNoDockThatKeepsALauncherListNothingIsWrittenAndTheLogSaysSo)
{
    installBrivel();
    test::AppProcess app("xcb", test::AppProcess::Run::Ordinary);
    ASSERT_NO_FATAL_FAILURE(answerTheWelcome(app));
    EXPECT_TRUE(app.waitForOutput(QStringLiteral(
        "Found no dock list to pin Brivel in (Plank's dock items or GNOME's favourite apps); "
        "Brivel was not pinned")))
        << qPrintable(app.output());
    EXPECT_FALSE(app.output().contains(QStringLiteral("Pinned Brivel")));
    EXPECT_FALSE(QFileInfo::exists(m_services->configHome() + QStringLiteral("/plank")));
    EXPECT_TRUE(dconf({QStringLiteral("read"), kFavourites}).isEmpty());
    app.terminate();
    ASSERT_TRUE(app.waitForExit());
}

TEST_F(HostDockPinX11Test, WithoutAnInstalledEntryPlankIsLeftAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(startPlank());
    test::AppProcess app("xcb", test::AppProcess::Run::Ordinary);
    ASSERT_NO_FATAL_FAILURE(answerTheWelcome(app));
    EXPECT_TRUE(app.waitForOutput(
        QStringLiteral("Brivel's desktop entry is not installed among the applications")))
        << qPrintable(app.output());
    EXPECT_EQ(items(), QStringList{QStringLiteral("magenta.dockitem")});
    app.terminate();
    ASSERT_TRUE(app.waitForExit());
}

} // namespace
} // namespace brivel
