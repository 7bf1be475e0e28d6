// SPDX-License-Identifier: MIT
#include "app/AppProcess.h"
#include "app/takeover/SystemTakeover.h"
#include "dock/model/DockPinStore.h"
#include "foundation/Preferences.h"
#include "platform/hostdesktop/SystemHostSettings.h"
#include "platform/preferences/FilePreferenceDomains.h"
#include "support/HostDesktopScreen.h"
#include "support/HostDesktopServices.h"
#include "support/X11TestServer.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace brivel {
namespace {

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A desktop's panel that holds the user's launchers, as its own settings describe it: one panel
// at the bottom with one launcher, the magenta one.
struct PanelProgram
{
    const char *name;
    QString program;
    QString planName;
    std::function<void(const QString &home)> setUp; // writes the panel's settings and launcher
    std::function<QString()>
        readAutohide; // the setting Brivel hides it with, as its tool prints it
    QString taken;
    std::function<void()> reset;
};

void PrintTo(const PanelProgram &program, std::ostream *out)
{
    *out << program.name;
}

QString xfconf(const QStringList &arguments)
{
    return runTool(QStringLiteral("xfconf-query"),
                   QStringList{QStringLiteral("-c"), QStringLiteral("xfce4-panel")} + arguments);
}

const QList<PanelProgram> kPanels{
    {"Xfce", QStringLiteral("xfce4-panel"), QStringLiteral("Xfce's panel auto-hide"),
     [](const QString &home) {
         const QString n = QStringLiteral("-n"), a = QStringLiteral("-a"), t = QStringLiteral("-t"),
                       s = QStringLiteral("-s"), p = QStringLiteral("-p");
         xfconf({p, QStringLiteral("/panels"), n, a, t, QStringLiteral("int"), s,
                 QStringLiteral("1")});
         xfconf({p, QStringLiteral("/panels/panel-1/plugin-ids"), n, a, t, QStringLiteral("int"), s,
                 QStringLiteral("1")});
         xfconf({p, QStringLiteral("/panels/panel-1/position"), n, t, QStringLiteral("string"), s,
                 QStringLiteral("p=8;x=960;y=1060")});
         xfconf({p, QStringLiteral("/panels/panel-1/size"), n, t, QStringLiteral("uint"), s,
                 QStringLiteral("64")});
         xfconf({p, QStringLiteral("/plugins/plugin-1"), n, t, QStringLiteral("string"), s,
                 QStringLiteral("launcher")});
         xfconf({p, QStringLiteral("/plugins/plugin-1/items"), n, a, t, QStringLiteral("string"), s,
                 QStringLiteral("magenta.desktop")});
         test::HostDesktopScreen::writeMagentaLauncher(
             home + QStringLiteral("/.config/xfce4/panel/launcher-1"));
     },
     [] {
         return xfconf({QStringLiteral("-p"), QStringLiteral("/panels/panel-1/autohide-behavior")});
     },
     QStringLiteral("2"),
     [] {
         xfconf({QStringLiteral("-p"), QStringLiteral("/panels"), QStringLiteral("-r"),
                 QStringLiteral("-R")});
         xfconf({QStringLiteral("-p"), QStringLiteral("/plugins"), QStringLiteral("-r"),
                 QStringLiteral("-R")});
     }},
    {"MATE", QStringLiteral("mate-panel"), QStringLiteral("MATE's panel auto-hide"),
     [](const QString &home) {
         const QString entry = test::HostDesktopScreen::writeMagentaLauncher(
             home + QStringLiteral("/.local/share/applications"));
         const QList<std::pair<QString, QString>> keys{
             {QStringLiteral("general/toplevel-id-list"), QStringLiteral("['bottom']")},
             {QStringLiteral("general/object-id-list"), QStringLiteral("['magenta']")},
             {QStringLiteral("toplevels/bottom/orientation"), QStringLiteral("'bottom'")},
             {QStringLiteral("toplevels/bottom/size"), QStringLiteral("64")},
             {QStringLiteral("objects/magenta/object-type"), QStringLiteral("'launcher'")},
             {QStringLiteral("objects/magenta/toplevel-id"), QStringLiteral("'bottom'")},
             {QStringLiteral("objects/magenta/launcher-location"),
              QLatin1Char('\'') + entry + QLatin1Char('\'')},
         };
         for (const auto &[key, value] : keys)
             test::HostDesktopScreen::dconf(
                 {QStringLiteral("write"), QStringLiteral("/org/mate/panel/") + key, value});
     },
     [] {
         return test::HostDesktopScreen::dconf(
             {QStringLiteral("read"),
              QStringLiteral("/org/mate/panel/toplevels/bottom/auto-hide")});
     },
     QStringLiteral("true"),
     [] {
         test::HostDesktopScreen::dconf(
             {QStringLiteral("reset"), QStringLiteral("-f"), QStringLiteral("/org/mate/panel/")});
     }},
};

// The real panel on the test's display and session bus, beside the real app: whether it shows
// is read from the screen (its magenta launcher at the bottom), its auto-hide with its own tool.
class PanelsTakeoverX11Test : public ::testing::TestWithParam<PanelProgram>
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
            *m_services, {QStringLiteral("brivelDock.enabled"),
                          QStringLiteral("brivelDock.consented"), QStringLiteral("launch.welcomed"),
                          QStringLiteral("permissions.desktopFolderAllowed")}));
        GetParam().reset();
        GetParam().setUp(m_services->home());
        // The Brivel Dock would show the panel's launcher too, in the same colour at the same
        // edge: it starts from pins of its own here.
        ASSERT_TRUE(
            DockPinStore(m_services->home() + QStringLiteral("/.local/share/Brivel/dock.json"))
                .save(DockPinList{}));

        m_program = m_services->startProgram(GetParam().program);
        ASSERT_TRUE(m_program);
        ASSERT_TRUE(QTest::qWaitFor([] { return panelShows(); }, 20000))
            << "the panel never appeared\n"
            << m_program->readAll().constData();
        shot(QStringLiteral("1-before"));
    }
    void TearDown() override
    {
        test::HostDesktopServices::stop(m_program);
        if (m_services)
            GetParam().reset();
    }

    static bool panelShows()
    {
        return test::HostDesktopScreen::magentaShows(QRect(0, 1080 - 160, 1920, 160));
    }
    static void shot(const QString &name)
    {
        test::HostDesktopScreen::saveScreenshot(
            QStringLiteral("panel-%1-%2").arg(QString::fromLatin1(GetParam().name), name));
    }
    bool waitFor(const std::function<bool()> &condition, int timeoutMs = 30000)
    {
        return QTest::qWaitFor(condition, timeoutMs);
    }
    bool panelHidden()
    {
        return waitFor(
            [] { return GetParam().readAutohide() == GetParam().taken && !panelShows(); });
    }
    bool panelBack()
    {
        return waitFor([] { return GetParam().readAutohide().isEmpty() && panelShows(); });
    }

    test::X11TestServer m_server;
    test::HostDesktopServices *m_services = nullptr;
    QProcess *m_program = nullptr;
};

TEST_P(PanelsTakeoverX11Test, ThePanelSlidesAwayWithItsOwnAutoHideAndComesBackUnset)
{
    FilePreferenceDomains domains;
    Preferences defaults;
    SystemTakeover takeover(defaults, std::make_unique<SystemHostSettings>(m_services->bus()),
                            HostDesktopSession::current(m_services->bus()));
    EXPECT_EQ(takeover.hostDockPlan().name, GetParam().planName);
    ASSERT_TRUE(takeover.dock().hide());
    // Nothing of Brivel's is on screen here: the panel is gone because it hid itself.
    EXPECT_TRUE(panelHidden());
    shot(QStringLiteral("2-taken-over"));
    takeover.dock().restore();
    EXPECT_TRUE(panelBack()) << "never set, so unset again, and shown";
}

TEST_P(PanelsTakeoverX11Test, BrivelGivesThePanelBackWhenItQuitsAndAfterAKill)
{
    {
        test::AppProcess app("xcb", test::AppProcess::Run::Ordinary);
        app.start();
        ASSERT_TRUE(panelHidden()) << qPrintable(app.output());
        app.terminate();
        ASSERT_TRUE(app.waitForExit());
        EXPECT_TRUE(panelBack()) << qPrintable(app.output());
    }
    test::AppProcess app("xcb", test::AppProcess::Run::Ordinary);
    app.start();
    ASSERT_TRUE(panelHidden()) << qPrintable(app.output());
    app.killHard();
    ASSERT_TRUE(app.waitForExit());
    test::AppProcess helper("offscreen", test::AppProcess::Run::Ordinary);
    helper.start({QStringLiteral("--restore-after-crash")});
    ASSERT_TRUE(helper.waitForExit());
    EXPECT_TRUE(panelBack()) << qPrintable(helper.output());
    shot(QStringLiteral("3-after-kill"));
}

TEST_P(PanelsTakeoverX11Test, AfterAKillInAPlankSessionThisPanelIsHiddenBesideTheRecord)
{
    // A Brivel killed in a Plank session of this user left Plank's record; now it starts here
    // and the user keeps the Brivel Dock: the panel that runs here goes too.
    const QString plankMode = QStringLiteral("/net/launchpad/plank/docks/dock1/hide-mode");
    test::HostDesktopScreen::dconf({QStringLiteral("write"), plankMode, QStringLiteral("'auto'")});
    SystemDockRecord plank;
    plank.host = {HostSettingRecord{
        {HostBackend::GSettings, QStringLiteral("net.launchpad.plank.dock.settings"),
         QStringLiteral("/net/launchpad/plank/docks/dock1/"), QStringLiteral("hide-mode")},
        {true, QStringLiteral("'dodge-maximized'")}}};
    FilePreferenceDomains domains;
    Preferences defaults;
    ASSERT_TRUE(SystemDockRecordStore(defaults).save(plank));
    SystemTakeover takeover(defaults, std::make_unique<SystemHostSettings>(m_services->bus()),
                            HostDesktopSession::current(m_services->bus()));
    ASSERT_TRUE(takeover.dock().hasRecordToGiveBack());
    ASSERT_TRUE(takeover.dock().hide());
    EXPECT_TRUE(panelHidden());
    shot(QStringLiteral("4-beside-plank-record"));
    takeover.dock().restore();
    EXPECT_TRUE(panelBack());
    EXPECT_EQ(test::HostDesktopScreen::dconf({QStringLiteral("read"), plankMode}),
              QStringLiteral("'dodge-maximized'"));
    test::HostDesktopScreen::dconf({QStringLiteral("reset"), plankMode});
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelsTakeoverX11Test, ::testing::ValuesIn(kPanels),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brivel
