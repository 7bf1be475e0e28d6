// SPDX-License-Identifier: MIT
#include "app/AppProcess.h"
#include "app/takeover/SystemTakeover.h"
#include "foundation/UserDefaults.h"
#include "platform/hostdesktop/SystemHostSettings.h"
#include "platform/preferences/FilePreferenceDomains.h"
#include "support/HostDesktopServices.h"
#include "support/X11TestServer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

const QString kHideMode = QStringLiteral("/net/launchpad/plank/docks/dock1/hide-mode");
const QString kUnhideDelay = QStringLiteral("/net/launchpad/plank/docks/dock1/unhide-delay");
// The colour of the one launcher in Plank's dock: nothing else on the screen has it.
const QColor kLauncherColour(255, 0, 255);

// Plank, the real program, running on the test's display and session bus beside the real app:
// its hide mode is read back with dconf, and whether it is on screen from a screenshot of the
// bottom of the screen, where its launcher's colour shows while it is there.
class HostDesktopTakeoverX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_services = test::HostDesktopServices::instance();
        if (!m_services)
            GTEST_SKIP() << qPrintable(test::HostDesktopServices::whyNot());
        if (!m_server.waitForWindowManager())
            GTEST_SKIP() << "needs an X server with a window manager";
        if (QStandardPaths::findExecutable(QStringLiteral("plank")).isEmpty())
            GTEST_SKIP() << "needs plank (scripts/setup)";
        // Every test starts from a fresh app and a Plank whose hide mode the user chose.
        QDir(m_services->configHome() + QStringLiteral("/Brivel")).removeRecursively();
        QDir(m_services->home() + QStringLiteral("/.local/share/Brivel")).removeRecursively();
        QDir(m_services->configHome() + QStringLiteral("/autostart")).removeRecursively();
        dconf({QStringLiteral("reset"), QStringLiteral("-f"), QStringLiteral("/net/launchpad/plank/")});
        dconf({QStringLiteral("write"), kHideMode, QStringLiteral("'dodge-maximized'")});
        addLauncher();
        UserDefaults defaults;
        defaults.set(QStringLiteral("brivelDock.enabled"), true);
        defaults.set(QStringLiteral("brivelDock.consented"), true);
        defaults.set(QStringLiteral("launch.welcomed"), true);
        defaults.set(QStringLiteral("permissions.desktopFolderAllowed"), true);
        ASSERT_TRUE(defaults.synchronize());

        m_plank = m_services->startProgram(QStringLiteral("plank"));
        ASSERT_TRUE(m_plank);
        ASSERT_TRUE(m_services->waitForName(QStringLiteral("net.launchpad.plank")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return plankShows(); }, 15000)) << "Plank never appeared";
        shot(QStringLiteral("1-plank-before"));
    }
    void TearDown() override
    {
        test::HostDesktopServices::stop(m_plank);
    }

    static QString dconf(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral("dconf"), arguments);
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    static QString read(const QString &key) { return dconf({QStringLiteral("read"), key}); }

    void addLauncher()
    {
        const QString applications = m_services->home() + QStringLiteral("/.local/share/applications");
        QDir().mkpath(applications);
        QImage icon(128, 128, QImage::Format_ARGB32);
        icon.fill(kLauncherColour);
        icon.save(applications + QStringLiteral("/magenta.png"));
        QFile entry(applications + QStringLiteral("/magenta.desktop"));
        entry.open(QIODevice::WriteOnly);
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Magenta\nExec=true\nIcon=%1\n")
                        .arg(applications + QStringLiteral("/magenta.png"))
                        .toUtf8());
        const QString launchers = m_services->configHome() + QStringLiteral("/plank/dock1/launchers");
        QDir(launchers).removeRecursively();
        QDir().mkpath(launchers);
        QFile item(launchers + QStringLiteral("/magenta.dockitem"));
        item.open(QIODevice::WriteOnly);
        item.write(QStringLiteral("[PlankDockItemPreferences]\nLauncher=file://%1/magenta.desktop\n")
                       .arg(applications)
                       .toUtf8());
    }

    QImage screenshot() const { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }
    void shot(const QString &name) const
    {
        if (const QByteArray folder = qgetenv("BRIVEL_TEST_SCREENSHOTS"); !folder.isEmpty())
            screenshot().save(QString::fromLocal8Bit(folder) + QStringLiteral("/plank-%1.png").arg(name));
    }
    // Plank's launcher is on screen: its colour fills a good part of a tile at the bottom.
    bool plankShows() const
    {
        const QImage image = screenshot();
        int count = 0;
        for (int y = image.height() - 120; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); x += 2) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 220 && c.green() < 40 && c.blue() > 220;
            }
        }
        return count > 200;
    }
    bool waitFor(const std::function<bool()> &condition, int timeoutMs = 30000)
    {
        return QTest::qWaitFor(condition, timeoutMs);
    }
    bool plankHidden()
    {
        return waitFor([&] { return read(kHideMode) == QStringLiteral("'auto'") && !plankShows(); });
    }
    bool plankBack()
    {
        return waitFor([&] {
            return read(kHideMode) == QStringLiteral("'dodge-maximized'") && read(kUnhideDelay).isEmpty()
                && plankShows();
        });
    }

    test::X11TestServer m_server;
    test::HostDesktopServices *m_services = nullptr;
    QProcess *m_plank = nullptr;
};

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
    QTest::qWait(500);
    EXPECT_EQ(read(kHideMode), QStringLiteral("'auto'")) << "nothing gave it back yet";

    // What the restore agent runs at the next login.
    test::AppProcess helper("offscreen", test::AppProcess::Run::Ordinary);
    helper.start({QStringLiteral("--restore-after-crash")});
    ASSERT_TRUE(helper.waitForExit());
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_TRUE(plankBack()) << qPrintable(helper.output());
    EXPECT_FALSE(UserDefaults().contains(QStringLiteral("systemDock.record")));
}

TEST_F(HostDesktopTakeoverX11Test, RestoreGivesPlankBack)
{
    FilePreferenceDomains domains;
    UserDefaults defaults;
    SystemTakeover takeover(domains, defaults, std::make_unique<SystemHostSettings>(m_services->bus()),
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
