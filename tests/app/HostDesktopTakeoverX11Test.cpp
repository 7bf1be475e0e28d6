// SPDX-License-Identifier: MIT
#include "app/AppProcess.h"
#include "app/ScreenWaits.h"
#include "app/takeover/SystemTakeover.h"
#include "dock/model/DockPinStore.h"
#include "foundation/Preferences.h"
#include "platform/hostdesktop/SystemHostSettings.h"
#include "platform/preferences/FilePreferenceDomains.h"
#include "support/HostDesktopScreen.h"
#include "support/HostDesktopServices.h"
#include "support/X11TestServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace brivel {
namespace {

const QString kHideMode = QStringLiteral("/net/launchpad/plank/docks/dock1/hide-mode");
const QString kUnhideDelay = QStringLiteral("/net/launchpad/plank/docks/dock1/unhide-delay");
// A user who has turned the Brivel Dock on before.
const QStringList kDockOn{QStringLiteral("brivelDock.enabled"),
                          QStringLiteral("brivelDock.consented"), QStringLiteral("launch.welcomed"),
                          QStringLiteral("permissions.desktopFolderAllowed")};

// Plank, the real program, running on the test's display and session bus beside the real app:
// its hide mode is read back with dconf, and whether it is on screen from a screenshot of the
// bottom of the screen, where its launcher's colour shows while it is there.
class HostDesktopTakeoverX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_services = test::HostDesktopServices::instance();
        if (const QString why = test::HostDesktopScreen::whyNotWith(m_services, m_server,
                                                                    QStringLiteral("plank"));
            !why.isEmpty())
            GTEST_SKIP() << qPrintable(why);
        // Every test starts from a fresh app and a Plank whose hide mode the user chose.
        ASSERT_TRUE(test::HostDesktopScreen::startBrivelAfresh(*m_services, kDockOn));
        dconf({QStringLiteral("reset"), QStringLiteral("-f"),
               QStringLiteral("/net/launchpad/plank/")});
        dconf({QStringLiteral("write"), kHideMode, QStringLiteral("'dodge-maximized'")});
        addLauncher();
        // The Brivel Dock would show Plank's launcher too, in the same colour at the same edge:
        // it starts from pins of its own unless a test asks for the import.
        if (!QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
                 .contains(QLatin1String("Import"))) {
            ASSERT_TRUE(
                DockPinStore(m_services->home() + QStringLiteral("/.local/share/Brivel/dock.json"))
                    .save(DockPinList{}));
        }

        m_plank = m_services->startProgram(QStringLiteral("plank"));
        ASSERT_TRUE(m_plank);
        ASSERT_TRUE(m_services->waitForName(QStringLiteral("net.launchpad.plank")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return plankShows(); }, 15000)) << "Plank never appeared";
        shot(QStringLiteral("1-plank-before"));
    }
    void TearDown() override { test::HostDesktopServices::stop(m_plank); }

    static QString dconf(const QStringList &arguments)
    {
        return test::HostDesktopScreen::dconf(arguments);
    }
    static QString read(const QString &key) { return dconf({QStringLiteral("read"), key}); }

    void addLauncher()
    {
        const QString entry = test::HostDesktopScreen::writeMagentaLauncher(
            m_services->home() + QStringLiteral("/.local/share/applications"));
        test::HostDesktopScreen::writeOnlyPlankLauncher(*m_services, QStringLiteral("magenta"),
                                                        entry);
    }

    static void shot(const QString &name)
    {
        test::HostDesktopScreen::saveScreenshot(QStringLiteral("plank-") + name);
    }
    static bool magentaInBand(const QRect &band)
    {
        return test::HostDesktopScreen::magentaShows(band);
    }
    // Plank's launcher is on screen at the bottom.
    static bool plankShows() { return magentaInBand(QRect(0, 1080 - 120, 1920, 120)); }
    bool waitFor(const std::function<bool()> &condition, int timeoutMs = 30000)
    {
        return QTest::qWaitFor(condition, timeoutMs);
    }
    bool plankHidden()
    {
        return waitFor(
            [&] { return read(kHideMode) == QStringLiteral("'auto'") && !plankShows(); });
    }
    bool plankBack()
    {
        return waitFor([&] {
            return read(kHideMode) == QStringLiteral("'dodge-maximized'")
                   && read(kUnhideDelay).isEmpty() && plankShows();
        });
    }

    test::X11TestServer m_server;
    test::HostDesktopServices *m_services = nullptr;
    QProcess *m_plank = nullptr;
};

// Where the restore agent is registered: an autostart entry that runs the helper at login.
bool restoreAgentRegistered(const QString &configHome)
{
    const QDir autostart(configHome + QStringLiteral("/autostart"));
    for (const QString &name : autostart.entryList({QStringLiteral("*.desktop")}, QDir::Files)) {
        QFile entry(autostart.filePath(name));
        if (entry.open(QIODevice::ReadOnly) && entry.readAll().contains("--restore-after-crash"))
            return true;
    }
    return false;
}

TEST_F(HostDesktopTakeoverX11Test, AfterAKillADefaultsFileLeftEmptyOrCutShortStillGivesPlankBack)
{
    const QString defaultsFile = m_services->configHome() + QStringLiteral("/Brivel/defaults.json");
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty" : "cut short");
        ASSERT_TRUE(test::HostDesktopScreen::startBrivelAfresh(*m_services, kDockOn));
        ASSERT_TRUE(
            DockPinStore(m_services->home() + QStringLiteral("/.local/share/Brivel/dock.json"))
                .save(DockPinList{}));
        test::AppProcess app("xcb", test::AppProcess::Run::Ordinary);
        app.start();
        ASSERT_TRUE(plankHidden()) << qPrintable(app.output());
        app.killHard();
        ASSERT_TRUE(app.waitForExit());
        QFile file(defaultsFile);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(empty ? 0 : file.size() / 2));
        file.close();

        // Started before Plank at the next login: nothing can be given back yet, and the way
        // back stays for the login after.
        test::HostDesktopServices::stop(m_plank);
        m_plank = nullptr;
        test::AppProcess early("offscreen", test::AppProcess::Run::Ordinary);
        early.start({QStringLiteral("--restore-after-crash")});
        ASSERT_TRUE(early.waitForExit());
        EXPECT_FALSE(early.output().contains(QStringLiteral("Restored this computer")))
            << qPrintable(early.output());
        EXPECT_TRUE(restoreAgentRegistered(m_services->configHome())) << qPrintable(early.output());
        EXPECT_EQ(read(kHideMode), QStringLiteral("'auto'"));

        m_plank = m_services->startProgram(QStringLiteral("plank"));
        ASSERT_TRUE(m_services->waitForName(QStringLiteral("net.launchpad.plank")));
        test::AppProcess helper("offscreen", test::AppProcess::Run::Ordinary);
        helper.start({QStringLiteral("--restore-after-crash")});
        ASSERT_TRUE(helper.waitForExit());
        EXPECT_TRUE(helper.output().contains(QStringLiteral("Restored this computer")))
            << qPrintable(helper.output());
        // The user's own mode is lost with the file: Plank gets its defaults, and shows.
        EXPECT_TRUE(waitFor([&] {
            return read(kHideMode).isEmpty() && read(kUnhideDelay).isEmpty() && plankShows();
        })) << qPrintable(helper.output());
        EXPECT_FALSE(restoreAgentRegistered(m_services->configHome()));
        dconf({QStringLiteral("write"), kHideMode, QStringLiteral("'dodge-maximized'")});
    }
}

TEST_F(HostDesktopTakeoverX11Test, ASecondBrivelOnTheSameHomeInAnotherSessionSaysSoAndLeavesItAlone)
{
    test::AppProcess app("xcb", test::AppProcess::Run::Ordinary);
    app.start();
    ASSERT_TRUE(plankHidden()) << qPrintable(app.output());

    // The same user's other session: another runtime folder, the same home.
    QTemporaryDir otherRuntime;
    ASSERT_TRUE(otherRuntime.isValid());
    test::AppProcess second("xcb", test::AppProcess::Run::Ordinary);
    second.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime.path());
    second.start();
    EXPECT_TRUE(second.waitForOutput(
        QStringLiteral("Brivel is already running for this home in another session")))
        << qPrintable(second.output());
    QTest::qWait(2000); // room for a start that went on, which must not
    shot(QStringLiteral("6-second-session"));
    second.terminate();
    ASSERT_TRUE(second.waitForExit());
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_FALSE(second.output().contains(QStringLiteral("Restored")))
        << qPrintable(second.output());
    EXPECT_EQ(read(kHideMode), QStringLiteral("'auto'")) << "still the running Brivel's";
    EXPECT_TRUE(Preferences().contains(QStringLiteral("systemDock.record")));

    // Nor does its restore helper touch anything while the first one runs.
    test::AppProcess helper("offscreen", test::AppProcess::Run::Ordinary);
    helper.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime.path());
    helper.start({QStringLiteral("--restore-after-crash")});
    ASSERT_TRUE(helper.waitForExit());
    EXPECT_EQ(read(kHideMode), QStringLiteral("'auto'")) << qPrintable(helper.output());

    app.terminate();
    ASSERT_TRUE(app.waitForExit());
    EXPECT_TRUE(plankBack()) << qPrintable(app.output());
}

TEST_F(HostDesktopTakeoverX11Test, PlankSlidesAwayWhileBrivelRunsAndReturnsWhenItQuits)
{
    test::AppProcess app("xcb", test::AppProcess::Run::Ordinary);
    app.start();
    ASSERT_TRUE(plankHidden()) << qPrintable(app.output());
    EXPECT_EQ(read(kUnhideDelay), QStringLiteral("1000000"));
    // The log line follows the write Plank reacts to, so it may reach us a moment later.
    EXPECT_TRUE(app.waitForOutput(QStringLiteral("Hid the desktop's own dock: Plank's auto-hide")))
        << qPrintable(app.output());
    shot(QStringLiteral("2-brivel-running"));

    app.terminate();
    ASSERT_TRUE(app.waitForExit());
    EXPECT_TRUE(plankBack()) << qPrintable(app.output());
    shot(QStringLiteral("3-brivel-quit"));
}

TEST_F(HostDesktopTakeoverX11Test, AfterAKillTheRestoreHelperGivesPlankBack)
{
    test::AppProcess app("xcb", test::AppProcess::Run::Ordinary);
    app.start();
    ASSERT_TRUE(plankHidden()) << qPrintable(app.output());
    app.killHard();
    ASSERT_TRUE(app.waitForExit());
    QTest::qWait(500); // room for a giving back, which must not come
    EXPECT_EQ(read(kHideMode), QStringLiteral("'auto'")) << "nothing gave it back yet";

    // What the restore agent runs at the next login.
    test::AppProcess helper("offscreen", test::AppProcess::Run::Ordinary);
    helper.start({QStringLiteral("--restore-after-crash")});
    ASSERT_TRUE(helper.waitForExit());
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_TRUE(plankBack()) << qPrintable(helper.output());
    EXPECT_FALSE(Preferences().contains(QStringLiteral("systemDock.record")));
}

TEST_F(HostDesktopTakeoverX11Test, WhileBrivelRunsTheRestoreHelperChangesNothing)
{
    test::AppProcess app("xcb", test::AppProcess::Run::Ordinary);
    app.start();
    ASSERT_TRUE(plankHidden()) << qPrintable(app.output());

    // A helper started meanwhile (a second login, a slow autostart) finds the app alive.
    test::AppProcess helper("offscreen", test::AppProcess::Run::Ordinary);
    helper.start({QStringLiteral("--restore-after-crash")});
    ASSERT_TRUE(helper.waitForExit());
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_EQ(read(kHideMode), QStringLiteral("'auto'")) << qPrintable(helper.output());
    EXPECT_TRUE(Preferences().contains(QStringLiteral("systemDock.record")));

    app.terminate();
    ASSERT_TRUE(app.waitForExit());
    EXPECT_TRUE(plankBack()) << qPrintable(app.output());
    EXPECT_FALSE(Preferences().contains(QStringLiteral("systemDock.record")));
}

TEST_F(HostDesktopTakeoverX11Test, AKillBetweenTheRecordAndTheFirstWriteStillFindsTheWayBack)
{
    // dconf paused, as a busy machine leaves it: Brivel can read Plank's settings and record
    // them, and its first write then waits for the service.
    QProcess *dconf = m_services->started(QStringLiteral("dconf-service"));
    ASSERT_TRUE(dconf);
    const pid_t dconfPid = pid_t(dconf->processId());
    ::kill(dconfPid, SIGSTOP);
    test::AppProcess app("xcb", test::AppProcess::Run::Ordinary);
    app.start();
    const bool registered = waitFor(
        [&] { return restoreAgentRegistered(m_services->configHome()); }, 20000);
    app.killHard();
    ::kill(dconfPid, SIGCONT);
    ASSERT_TRUE(app.waitForExit());
    ASSERT_TRUE(registered) << "the way back was not registered before the first write\n"
                            << qPrintable(app.output());
    // A write Brivel had sent before the kill lands now that the service runs again (Plank
    // slides away), or none was sent yet: either way only the restore agent can tell. The service
    // answers a write of its own only once it has handled every one sent before it.
    HostDesktopTakeoverX11Test::dconf({QStringLiteral("write"),
                                       QStringLiteral("/org/brivel-test/handled"),
                                       QStringLiteral("true")});
    HostDesktopTakeoverX11Test::dconf(
        {QStringLiteral("reset"), QStringLiteral("/org/brivel-test/handled")});

    test::AppProcess helper("offscreen", test::AppProcess::Run::Ordinary);
    helper.start({QStringLiteral("--restore-after-crash")});
    ASSERT_TRUE(helper.waitForExit());
    EXPECT_TRUE(plankBack()) << qPrintable(helper.output());
    EXPECT_FALSE(restoreAgentRegistered(m_services->configHome()));
}

TEST_F(HostDesktopTakeoverX11Test, AHostileOrUnreadableRecordNeverChangesWhatItDoesNotName)
{
    // Plank hidden by a run whose record was then replaced: by one naming a place Brivel never
    // writes (through a path that climbs, and a key with a NUL that would name hide-mode), and
    // then by garbage.
    dconf({QStringLiteral("write"), kHideMode, QStringLiteral("'auto'")});
    dconf({QStringLiteral("write"), kUnhideDelay, QStringLiteral("1000000")});
    ASSERT_TRUE(plankHidden());
    const QByteArray hostile = R"({"host":[
        {"backend":"gsettings","schema":"net.launchpad.plank.dock.settings",
         "path":"/net/launchpad/plank/docks/../../x/","key":"hide-mode","set":true,"value":"'window-dodge'"},
        {"backend":"gsettings","schema":"net.launchpad.plank.dock.settings",
         "path":"/net/launchpad/plank/docks/dock1/","key":"hide-mode\u0000-not-this-key","set":true,
         "value":"'window-dodge'"}]})";
    {
        Preferences defaults;
        defaults.set(QStringLiteral("systemDock.record"), hostile);
        ASSERT_TRUE(defaults.synchronize());
    }
    test::AppProcess helper("offscreen", test::AppProcess::Run::Ordinary);
    helper.start({QStringLiteral("--restore-after-crash")});
    ASSERT_TRUE(helper.waitForExit());
    EXPECT_TRUE(helper.output().contains(QStringLiteral("Refused to give back")))
        << qPrintable(helper.output());
    EXPECT_EQ(dconf({QStringLiteral("list"), QStringLiteral("/net/launchpad/")}),
              QStringLiteral("plank/"));
    EXPECT_EQ(read(kHideMode), QStringLiteral("'auto'")) << "a key the record does not name";

    {
        Preferences defaults;
        defaults.set(QStringLiteral("systemDock.record"), QByteArray("{\"host\":[{\"backend\""));
        ASSERT_TRUE(defaults.synchronize());
    }
    test::AppProcess again("offscreen", test::AppProcess::Run::Ordinary);
    again.start({QStringLiteral("--restore-after-crash")});
    ASSERT_TRUE(again.waitForExit());
    EXPECT_FALSE(again.output().contains(QStringLiteral("macOS"))) << qPrintable(again.output());
    // The user's values are lost with the record: Plank gets its own defaults, and shows.
    EXPECT_TRUE(waitFor([&] {
        return read(kHideMode).isEmpty() && read(kUnhideDelay).isEmpty() && plankShows();
    })) << qPrintable(again.output());
}

TEST_F(HostDesktopTakeoverX11Test, TheBrivelDockImportsPlanksLaunchersAndStandsWherePlankStood)
{
    // Plank on the left edge, with the user's one launcher.
    test::HostDesktopServices::stop(m_plank);
    dconf({QStringLiteral("write"), QStringLiteral("/net/launchpad/plank/docks/dock1/position"),
           QStringLiteral("'left'")});
    m_plank = m_services->startProgram(QStringLiteral("plank"));
    ASSERT_TRUE(m_plank);
    ASSERT_TRUE(waitFor([&] { return magentaInBand(QRect(0, 0, 160, 1080)); }, 15000))
        << "Plank never appeared";

    test::AppProcess app("xcb", test::AppProcess::Run::Ordinary);
    app.start();
    ASSERT_TRUE(app.waitForOutput(QStringLiteral("Imported 2 apps and 0 folders")))
        << qPrintable(app.output());
    ASSERT_TRUE(waitFor([&] { return read(kHideMode) == QStringLiteral("'auto'"); }))
        << qPrintable(app.output());
    QFile pins(m_services->home() + QStringLiteral("/.local/share/Brivel/dock.json"));
    ASSERT_TRUE(pins.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pins.readAll().contains("magenta.desktop"));
    // Plank has slid away; the magenta launcher on the left edge now is the Brivel Dock's: the
    // edge stands still again, and shows it.
    const QRect leftEdge(0, 0, 160, 1080);
    EXPECT_TRUE(test::waitUntilStill([&] { return test::screenArea(leftEdge); }, 15000,
                                     [&](const QImage &) { return magentaInBand(leftEdge); }, 500));
    EXPECT_FALSE(magentaInBand(QRect(0, 900, 1920, 180))) << "nothing at the bottom";
    shot(QStringLiteral("5-brivel-dock-where-plank-was"));
    app.terminate();
    ASSERT_TRUE(app.waitForExit());
    dconf({QStringLiteral("reset"), QStringLiteral("/net/launchpad/plank/docks/dock1/position")});
}

TEST_F(HostDesktopTakeoverX11Test, RestoreGivesPlankBack)
{
    FilePreferenceDomains domains;
    Preferences defaults;
    SystemTakeover takeover(defaults, std::make_unique<SystemHostSettings>(m_services->bus()),
                            HostDesktopSession::current(m_services->bus()));
    EXPECT_EQ(takeover.hostDockPlan().name, QStringLiteral("Plank's auto-hide"));
    ASSERT_TRUE(takeover.dock().hide());
    // No window of Brivel's is on screen here: Plank is gone because it slid away.
    ASSERT_TRUE(plankHidden());
    shot(QStringLiteral("4-taken-over-alone"));
    takeover.dock().restore();
    EXPECT_FALSE(takeover.dock().isHiddenByBrivel());
    EXPECT_TRUE(plankBack());
}

} // namespace
} // namespace brivel
