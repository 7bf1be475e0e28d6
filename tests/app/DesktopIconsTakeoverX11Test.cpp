// SPDX-License-Identifier: MIT
#include "app/AppProcess.h"
#include "app/takeover/SystemTakeover.h"
#include "foundation/Preferences.h"
#include "platform/hostdesktop/HostDesktop.h"
#include "platform/hostdesktop/SystemHostSettings.h"
#include "platform/preferences/FilePreferenceDomains.h"
#include "support/HostDesktopScreen.h"
#include "support/HostDesktopServices.h"
#include "support/X11TestServer.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace brivel {
namespace {

// A file manager that draws the desktop's icons, as a user runs it: Nemo, Caja and xfdesktop.
struct IconsProgram
{
    const char *name;
    QString program;
    QStringList arguments;
    QString busName;
    QString desktop; // the session's XDG_CURRENT_DESKTOP
    QString planName;
    std::function<QString()>
        read;      // the setting Brivel turns the icons off with, as its tool prints it
    QString taken; // its value then
    std::function<void()> reset; // back to unset
};

QString dconfRead(const QString &key)
{
    return test::HostDesktopScreen::dconf({QStringLiteral("read"), key});
}

QString xfconfDesktop(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xfconf-query"),
                  QStringList{QStringLiteral("-c"), QStringLiteral("xfce4-desktop")} + arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void PrintTo(const IconsProgram &program, std::ostream *out)
{
    *out << program.name;
}

const QList<IconsProgram> kPrograms{
    {"Nemo",
     QStringLiteral("nemo-desktop"),
     {},
     QStringLiteral("org.NemoDesktop"),
     QStringLiteral("X-Cinnamon"),
     QStringLiteral("Nemo's desktop icons"),
     [] { return dconfRead(QStringLiteral("/org/nemo/desktop/desktop-layout")); },
     QStringLiteral("'false::false'"),
     [] {
         test::HostDesktopScreen::dconf(
             {QStringLiteral("reset"), QStringLiteral("/org/nemo/desktop/desktop-layout")});
     }},
    {"Caja",
     QStringLiteral("caja"),
     {QStringLiteral("--force-desktop"), QStringLiteral("-n")},
     QStringLiteral("org.mate.Caja"),
     QStringLiteral("MATE"),
     QStringLiteral("Caja's desktop icons"),
     [] { return dconfRead(QStringLiteral("/org/mate/desktop/background/show-desktop-icons")); },
     QStringLiteral("false"),
     [] {
         test::HostDesktopScreen::dconf(
             {QStringLiteral("reset"),
              QStringLiteral("/org/mate/desktop/background/show-desktop-icons")});
     }},
    {"Xfce",
     QStringLiteral("xfdesktop"),
     {},
     QStringLiteral("org.xfce.xfdesktop"),
     QStringLiteral("XFCE"),
     QStringLiteral("Xfce's desktop icons"),
     [] {
         return xfconfDesktop({QStringLiteral("-p"), QStringLiteral("/desktop-icons/style")});
     },
     QStringLiteral("0"),
     [] {
         xfconfDesktop({QStringLiteral("-p"), QStringLiteral("/desktop-icons"),
                        QStringLiteral("-r"), QStringLiteral("-R")});
     }},
};

// The real program on the test's display and session bus, with one magenta launcher on the
// Desktop: whether its icons are on screen is read from a screenshot (nothing else there has
// that colour), its key with dconf.
class DesktopIconsTakeoverX11Test : public ::testing::TestWithParam<IconsProgram>
{
protected:
    void SetUp() override
    {
        m_services = test::HostDesktopServices::instance();
        if (const QString why = test::HostDesktopScreen::whyNotWith(m_services, m_server,
                                                                    GetParam().program);
            !why.isEmpty())
            GTEST_SKIP() << qPrintable(why);
        ASSERT_TRUE(test::HostDesktopScreen::startBrivelAfresh(
            *m_services, {QStringLiteral("launch.welcomed"),
                          QStringLiteral("permissions.desktopFolderAllowed")}));
        GetParam().reset();
        // Nemo treats root as special and will not draw a desktop for it; CI runs as root.
        dconf({QStringLiteral("write"),
               QStringLiteral("/org/nemo/preferences/treat-root-as-normal"),
               QStringLiteral("true")});
        addLauncher();

        m_program = m_services->startProgram(GetParam().program, GetParam().arguments);
        ASSERT_TRUE(m_program);
        ASSERT_TRUE(m_services->waitForName(GetParam().busName));
        ASSERT_TRUE(QTest::qWaitFor([&] { return iconsShow(); }, 20000))
            << "the icons never appeared\n"
            << m_program->readAll().constData();
        shot(QStringLiteral("1-before"));
    }
    void TearDown() override
    {
        test::HostDesktopServices::stop(m_program);
        // Also one started again when the desktop was given back, and one that dropped its name
        // (xfdesktop 4.18). Each is asked to end, as a session ends it: killed outright, xfdesktop
        // leaves its desktop window named on the root window, and the panels' tests that follow
        // on this display then never see their panel hide.
        if (m_services) {
            const QDBusConnection bus = m_services->bus();
            QList<pid_t> left = HostDesktopSession::processes(
                QFileInfo(GetParam().program).fileName());
            if (const uint pid = bus.interface()->servicePid(GetParam().busName).value();
                pid != 0 && !left.contains(pid_t(pid)))
                left.append(pid_t(pid));
            for (const pid_t pid : left)
                ::kill(pid, SIGTERM);
            const auto ended = [&] {
                return std::all_of(left.begin(), left.end(),
                                   [](pid_t pid) { return ::kill(pid, 0) != 0; });
            };
            if (!QTest::qWaitFor(ended, 5000)) {
                for (const pid_t pid : left)
                    ::kill(pid, SIGKILL);
            }
            (void)QTest::qWaitFor(
                [&] { return !bus.interface()->isServiceRegistered(GetParam().busName).value(); },
                5000);
            GetParam().reset();
        }
    }

    static QString dconf(const QStringList &arguments)
    {
        return test::HostDesktopScreen::dconf(arguments);
    }

    void addLauncher()
    {
        const QString desktop = m_services->home() + QStringLiteral("/Desktop");
        QDir(desktop).removeRecursively();
        test::HostDesktopScreen::writeMagentaLauncher(desktop);
    }

    static void shot(const QString &name)
    {
        test::HostDesktopScreen::saveScreenshot(
            QStringLiteral("icons-%1-%2").arg(QString::fromLatin1(GetParam().name), name));
    }
    static bool iconsShow() { return test::HostDesktopScreen::magentaShows(); }
    bool waitFor(const std::function<bool()> &condition, int timeoutMs = 30000)
    {
        return QTest::qWaitFor(condition, timeoutMs);
    }
    bool iconsBack()
    {
        return waitFor([&] {
            return GetParam().read().isEmpty() && iconsShow()
                   && m_services->bus()
                          .interface()
                          ->isServiceRegistered(GetParam().busName)
                          .value();
        });
    }

    test::X11TestServer m_server;
    test::HostDesktopServices *m_services = nullptr;
    QProcess *m_program = nullptr;
};

TEST_P(DesktopIconsTakeoverX11Test, TheIconsGoWithTheirKeyAndComeBackExactly)
{
    FilePreferenceDomains domains;
    Preferences defaults;
    SystemTakeover takeover(defaults, std::make_unique<SystemHostSettings>(m_services->bus()),
                            HostDesktopSession::current(m_services->bus()));
    EXPECT_EQ(takeover.hostIconsPlan().name, GetParam().planName);
    takeover.fileManager().hide();
    ASSERT_TRUE(takeover.fileManager().isHiddenByBrivel());
    // Nothing of Brivel's is on screen here: the icons are gone because the program hid them.
    EXPECT_TRUE(waitFor([&] { return GetParam().read() == GetParam().taken && !iconsShow(); }));
    shot(QStringLiteral("2-taken-over"));
    takeover.fileManager().restore();
    EXPECT_FALSE(takeover.fileManager().isHiddenByBrivel());
    EXPECT_TRUE(iconsBack()) << "never set, so unset again, and drawn";
    shot(QStringLiteral("3-given-back"));
}

TEST_P(DesktopIconsTakeoverX11Test, AfterACrashTheRestoreHelperGivesTheIconsBack)
{
    {
        // Hidden as the running app hides them, then never given back: the app was killed.
        FilePreferenceDomains domains;
        Preferences defaults;
        SystemTakeover takeover(defaults, std::make_unique<SystemHostSettings>(m_services->bus()),
                                HostDesktopSession::current(m_services->bus()));
        takeover.fileManager().hide();
        ASSERT_TRUE(waitFor([&] { return GetParam().read() == GetParam().taken && !iconsShow(); }));
    }
    // What the restore agent runs at the next login: the real app, in its restore-only mode.
    test::AppProcess helper("offscreen", test::AppProcess::Run::Ordinary);
    helper.start({QStringLiteral("--restore-after-crash")});
    ASSERT_TRUE(helper.waitForExit());
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_TRUE(iconsBack()) << qPrintable(helper.output());
    EXPECT_FALSE(Preferences().contains(QStringLiteral("finderDesktop.record")));
    shot(QStringLiteral("4-after-crash"));
}

TEST_P(DesktopIconsTakeoverX11Test, AnUnreadableRecordStillGivesTheIconsTheirDefaultBack)
{
    {
        FilePreferenceDomains domains;
        Preferences defaults;
        SystemTakeover takeover(defaults, std::make_unique<SystemHostSettings>(m_services->bus()),
                                HostDesktopSession::current(m_services->bus()));
        takeover.fileManager().hide();
        ASSERT_TRUE(waitFor([&] { return GetParam().read() == GetParam().taken && !iconsShow(); }));
        // Then the record is garbage: the user's value is lost, and (Caja quits with its
        // desktop off) nothing that runs now shows what was turned off.
        defaults.set(QStringLiteral("finderDesktop.record"), QByteArray("{\"host\":[{\"back"));
        ASSERT_TRUE(defaults.synchronize());
    }
    test::AppProcess helper("offscreen", test::AppProcess::Run::Ordinary);
    helper.setEnvironment(QStringLiteral("XDG_CURRENT_DESKTOP"), GetParam().desktop);
    helper.start({QStringLiteral("--restore-after-crash")});
    ASSERT_TRUE(helper.waitForExit());
    EXPECT_TRUE(iconsBack()) << qPrintable(helper.output());
    EXPECT_TRUE(
        helper.output().contains(QStringLiteral("Restored the file manager's desktop icons")))
        << qPrintable(helper.output());
    EXPECT_FALSE(Preferences().contains(QStringLiteral("finderDesktop.record")));
    shot(QStringLiteral("5-after-garbage"));
}

TEST_P(DesktopIconsTakeoverX11Test, AKillAtAnyMomentWhileTheIconsGoIsUndone)
{
    // The icons go off and come back as a killed run and its restore helper leave them, at
    // moments a few seconds apart: the program still runs afterwards, and draws them. (xfdesktop
    // 4.18 drops its name and its icons the second time they come back in one run: the restore
    // helper starts it again.)
    for (const int afterMs : {0, 50, 300, 1000, 3000}) {
        SCOPED_TRACE(afterMs);
        {
            FilePreferenceDomains domains;
            Preferences defaults;
            SystemTakeover takeover(defaults,
                                    std::make_unique<SystemHostSettings>(m_services->bus()),
                                    HostDesktopSession::current(m_services->bus()));
            takeover.fileManager().hide();
            QTest::qWait(afterMs); // the moment of the kill, which is what the case varies
        }
        test::AppProcess helper("offscreen", test::AppProcess::Run::Ordinary);
        helper.start({QStringLiteral("--restore-after-crash")});
        ASSERT_TRUE(helper.waitForExit());
        ASSERT_TRUE(iconsBack()) << qPrintable(helper.output());
        QTest::qWait(2000); // room for the icons to go again, which they must not
        EXPECT_TRUE(iconsBack()) << "still there a moment later";
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, DesktopIconsTakeoverX11Test, ::testing::ValuesIn(kPrograms),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brivel
