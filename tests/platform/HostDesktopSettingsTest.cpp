// SPDX-License-Identifier: MIT
#include "platform/files/LocalPath.h"
#include "platform/hostdesktop/HostDesktop.h"
#include "platform/hostdesktop/SystemHostSettings.h"
#include "platform/workspace/DesktopEntry.h"
#include "support/HostDesktopServices.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <iostream>
#include <tuple>

#include <gtest/gtest.h>

namespace brivel {
namespace {

// Against the real services: dconf-service and xfconfd on a session bus of the test's own. What
// Brivel wrote is read back with the desktops' own command-line tools, not with Brivel's code.
class HostDesktopSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_services = test::HostDesktopServices::instance();
        if (!m_services)
            GTEST_SKIP() << qPrintable(test::HostDesktopServices::whyNot());
        m_settings = std::make_unique<SystemHostSettings>(m_services->bus());
    }

    // What a tool prints, trimmed; empty when it fails (an unset dconf key prints nothing).
    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(10000) || process.exitCode() != 0)
            return QString();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    static QString dconfRead(const QString &key)
    {
        return run(QStringLiteral("dconf"), {QStringLiteral("read"), key});
    }
    static void dconfSet(const QString &key, const std::optional<QString> &value)
    {
        if (value)
            run(QStringLiteral("dconf"), {QStringLiteral("write"), key, *value});
        else
            run(QStringLiteral("dconf"), {QStringLiteral("reset"), key});
    }
    static QString xfconfRead(const QString &channel, const QString &property)
    {
        return run(QStringLiteral("xfconf-query"),
                   {QStringLiteral("-c"), channel, QStringLiteral("-p"), property});
    }
    static void xfconfSet(const QString &channel, const QString &property, const QString &type,
                          const QString &value)
    {
        run(QStringLiteral("xfconf-query"),
            {QStringLiteral("-c"), channel, QStringLiteral("-p"), property, QStringLiteral("-n"),
             QStringLiteral("-t"), type, QStringLiteral("-s"), value});
    }
    static void xfconfReset(const QString &channel, const QString &base)
    {
        run(QStringLiteral("xfconf-query"), {QStringLiteral("-c"), channel, QStringLiteral("-p"),
                                             base, QStringLiteral("-r"), QStringLiteral("-R")});
    }

    test::HostDesktopServices *m_services = nullptr;
    std::unique_ptr<SystemHostSettings> m_settings;
};

struct GSettingsCase
{
    const char *name;
    HostDesktopSession session;
    bool dock; // the dock's plan, else the icons'
    QString planName;
    QString dconfKey;
    std::optional<QString> before; // what the user had: a value, or unset
    QString taken;                 // as dconf prints it
};

TEST_F(HostDesktopSettingsTest, EachGSettingsHomeIsTakenOverAndGivenBackExactly)
{
    const QString plankMode = QStringLiteral("/net/launchpad/plank/docks/dock1/hide-mode");
    const QString dashAutohide = QStringLiteral(
        "/org/gnome/shell/extensions/dash-to-dock/autohide");
    const QString nemoLayout = QStringLiteral("/org/nemo/desktop/desktop-layout");
    const QString cajaIcons = QStringLiteral("/org/mate/desktop/background/show-desktop-icons");
    const HostDesktopSession plank{{QStringLiteral("net.launchpad.plank")}, {}, {}};
    const HostDesktopSession gnome{{QStringLiteral("org.gnome.Shell")}, {}, {}};
    const HostDesktopSession nemo{{}, {}, {QStringLiteral("nemo-desktop")}};
    const HostDesktopSession caja{{}, {}, {QStringLiteral("caja")}};
    const std::vector<GSettingsCase> cases{
        {"Plank, a mode the user chose", plank, true, "Plank's auto-hide", plankMode,
         QStringLiteral("'dodge-maximized'"), QStringLiteral("'auto'")},
        {"Plank, never set", plank, true, "Plank's auto-hide", plankMode, std::nullopt,
         QStringLiteral("'auto'")},
        {"Dash to Dock, set to its default", gnome, true, "the dock's auto-hide", dashAutohide,
         QStringLiteral("true"), QStringLiteral("true")},
        {"Dash to Dock, never set", gnome, true, "the dock's auto-hide", dashAutohide, std::nullopt,
         QStringLiteral("true")},
        {"Nemo, the key it follows (not the deprecated show-desktop-icons)", nemo, false,
         "Nemo's desktop icons", nemoLayout, QStringLiteral("'true::true'"),
         QStringLiteral("'false::false'")},
        {"Caja, never set", caja, false, "Caja's desktop icons", cajaIcons, std::nullopt,
         QStringLiteral("false")},
    };
    for (const GSettingsCase &c : cases) {
        SCOPED_TRACE(c.name);
        dconfSet(c.dconfKey, c.before);
        const HostTakeoverPlan plan = c.dock ? HostDesktop::dockPlan(c.session, *m_settings)
                                             : HostDesktop::iconsPlan(c.session, *m_settings);
        EXPECT_EQ(plan.name, c.planName);
        HostTakeover takeover(*m_settings, plan);
        const std::optional<QList<HostSettingRecord>> records = takeover.record();
        ASSERT_TRUE(records.has_value());
        ASSERT_TRUE(takeover.apply());
        EXPECT_EQ(dconfRead(c.dconfKey), c.taken);

        // Through the stored form, as after a crash.
        const std::optional<QList<HostSettingRecord>> stored = hostSettingRecordsFromJson(
            hostSettingRecordsToJson(*records));
        ASSERT_TRUE(stored.has_value());
        EXPECT_TRUE(HostTakeover::giveBack(*m_settings, *stored).isEmpty());
        // Unset stays unset: the key is gone, not written with its default.
        EXPECT_EQ(dconfRead(c.dconfKey), c.before.value_or(QString()));
    }
}

TEST_F(HostDesktopSettingsTest, PlankIsTakenOverOnEveryDockItRuns)
{
    dconfSet(QStringLiteral("/net/launchpad/plank/enabled-docks"),
             QStringLiteral("['dock1', 'dock2']"));
    const HostTakeoverPlan plan = HostDesktop::dockPlan(
        HostDesktopSession{{}, {}, {QStringLiteral("plank")}}, *m_settings);
    dconfSet(QStringLiteral("/net/launchpad/plank/enabled-docks"), std::nullopt);
    QStringList keys;
    for (const HostTakeoverItem &item : plan.items)
        keys.append(item.address.path + item.address.key + QLatin1Char('=') + item.takenValue);
    EXPECT_EQ(keys, (QStringList{
                        QStringLiteral("/net/launchpad/plank/docks/dock1/hide-mode='auto'"),
                        QStringLiteral("/net/launchpad/plank/docks/dock1/unhide-delay=1000000"),
                        QStringLiteral("/net/launchpad/plank/docks/dock2/hide-mode='auto'"),
                        QStringLiteral("/net/launchpad/plank/docks/dock2/unhide-delay=1000000"),
                    }));
}

TEST_F(HostDesktopSettingsTest, XfcePanelsAndDesktopIconsAreTakenOverAndGivenBackOverXfconf)
{
    const QString panel = QStringLiteral("xfce4-panel");
    const QString desktop = QStringLiteral("xfce4-desktop");
    xfconfReset(panel, QStringLiteral("/panels"));
    xfconfReset(desktop, QStringLiteral("/desktop-icons"));
    // Panel 1 was set never to hide; panel 2 never had the property.
    xfconfSet(panel, QStringLiteral("/panels/panel-1/autohide-behavior"), QStringLiteral("uint"),
              QStringLiteral("0"));
    xfconfSet(panel, QStringLiteral("/panels/panel-2/position"), QStringLiteral("string"),
              QStringLiteral("p=8;x=0;y=0"));
    xfconfSet(desktop, QStringLiteral("/desktop-icons/style"), QStringLiteral("int"),
              QStringLiteral("2"));

    const HostDesktopSession xfce{
        {QStringLiteral("org.xfce.Panel"), QStringLiteral("org.xfce.xfdesktop")}, {}, {}};
    HostTakeover panels(*m_settings, HostDesktop::dockPlan(xfce, *m_settings));
    HostTakeover icons(*m_settings, HostDesktop::iconsPlan(xfce, *m_settings));
    EXPECT_EQ(panels.plan().name, QStringLiteral("Xfce's panel auto-hide"));
    EXPECT_EQ(icons.plan().name, QStringLiteral("Xfce's desktop icons"));
    ASSERT_EQ(panels.plan().items.size(), 2);

    const auto panelRecords = panels.record();
    const auto iconRecords = icons.record();
    ASSERT_TRUE(panelRecords && iconRecords);
    ASSERT_TRUE(panels.apply());
    ASSERT_TRUE(icons.apply());
    EXPECT_EQ(xfconfRead(panel, QStringLiteral("/panels/panel-1/autohide-behavior")),
              QStringLiteral("2"));
    EXPECT_EQ(xfconfRead(panel, QStringLiteral("/panels/panel-2/autohide-behavior")),
              QStringLiteral("2"));
    EXPECT_EQ(xfconfRead(desktop, QStringLiteral("/desktop-icons/style")), QStringLiteral("0"));

    EXPECT_TRUE(HostTakeover::giveBack(*m_settings, *panelRecords).isEmpty());
    EXPECT_TRUE(HostTakeover::giveBack(*m_settings, *iconRecords).isEmpty());
    EXPECT_EQ(xfconfRead(panel, QStringLiteral("/panels/panel-1/autohide-behavior")),
              QStringLiteral("0"));
    EXPECT_EQ(xfconfRead(panel, QStringLiteral("/panels/panel-2/autohide-behavior")), QString())
        << "a property that was not there is removed again";
    EXPECT_EQ(xfconfRead(desktop, QStringLiteral("/desktop-icons/style")), QStringLiteral("2"));
    // The panel reads its property as an unsigned number: the type is given back too.
    const std::optional<HostSettingValue> back = m_settings->read(
        {HostBackend::Xfconf, panel, QString(),
         QStringLiteral("/panels/panel-1/autohide-behavior")});
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->value, QStringLiteral("uint32 0"));
}

TEST_F(HostDesktopSettingsTest, NothingRunningFindsNothingAndARecordWhoseHomeIsGoneIsKept)
{
    EXPECT_TRUE(HostDesktop::dockPlan(HostDesktopSession{}, *m_settings).isEmpty());
    EXPECT_TRUE(HostDesktop::iconsPlan(HostDesktopSession{}, *m_settings).isEmpty());

    // A record whose home this session does not have: Plank's delay, with no Plank schema at a
    // path the record can still name, is kept to give back later; a record of a schema no plan
    // takes over is refused, not kept.
    const HostSettingRecord notOurs{{HostBackend::GSettings, QStringLiteral("org.cinnamon.example"),
                                     QString(), QStringLiteral("panels-autohide")},
                                    {true, QStringLiteral("['1:false']")}};
    const HostSettingRecord plank{
        {HostBackend::GSettings, QStringLiteral("net.launchpad.plank.dock.settings"),
         QStringLiteral("/net/launchpad/plank/docks/dock1/"), QStringLiteral("unhide-delay")},
        {true, QStringLiteral("250")}};
    const HostSettingRecord gone{{HostBackend::Xfconf, QStringLiteral("xfce4-panel"), QString(),
                                  QStringLiteral("/panels/panel-1/autohide-behavior")},
                                 {true, QStringLiteral("uint32 1")}};
    // xfconfd paused: its calls time out, as with a session whose Xfce has gone.
    QProcess *xfconfd = m_services->started(QStringLiteral("xfconfd"));
    ASSERT_TRUE(xfconfd);
    ::kill(pid_t(xfconfd->processId()), SIGSTOP);
    const QList<HostSettingRecord> left = HostTakeover::giveBack(*m_settings,
                                                                 {notOurs, plank, gone});
    ::kill(pid_t(xfconfd->processId()), SIGCONT);
    EXPECT_EQ(left, QList<HostSettingRecord>{gone});
    EXPECT_EQ(dconfRead(QStringLiteral("/net/launchpad/plank/docks/dock1/unhide-delay")),
              QStringLiteral("250"));
    dconfSet(QStringLiteral("/net/launchpad/plank/docks/dock1/unhide-delay"), std::nullopt);

    // A stored path that GSettings would abort on is refused, not opened.
    const HostSettingAddress bad{HostBackend::GSettings,
                                 QStringLiteral("net.launchpad.plank.dock.settings"),
                                 QStringLiteral("no-slashes"), QStringLiteral("hide-mode")};
    EXPECT_FALSE(m_settings->read(bad).has_value());
}

struct ListCase
{
    const char *name;
    HostDesktopSession session;
    bool dock;                                                // the dock's plan, else the icons'
    QString planName;                                         // empty: nothing is found
    QList<std::pair<QString, std::optional<QString>>> before; // dconf keys as the user left them
    QList<std::pair<QString, QString>> taken;                 // as dconf prints them
};

TEST_F(HostDesktopSettingsTest, ListSettingsAreEditedAsTheyStandAndGivenBackExactly)
{
    const QString panels = QStringLiteral("/org/cinnamon/panels-enabled");
    const QString autohide = QStringLiteral("/org/cinnamon/panels-autohide");
    const QString showDelay = QStringLiteral("/org/cinnamon/panels-show-delay");
    const QString enabled = QStringLiteral("/org/gnome/shell/enabled-extensions");
    const QString disabled = QStringLiteral("/org/gnome/shell/disabled-extensions");
    const HostDesktopSession cinnamon{{QStringLiteral("org.Cinnamon")}, {}, {}};
    const HostDesktopSession gnome{{}, {}, {QStringLiteral("gnome-shell")}};
    const HostDesktopSession ubuntu{
        {QStringLiteral("org.gnome.Shell"), QStringLiteral("com.rastersoft.ding")}, {}, {}};
    const QString gnomeIcons = QStringLiteral("GNOME's desktop icons");
    const std::vector<ListCase> cases{
        {"Cinnamon, two panels, one set to hide under windows",
         cinnamon,
         true,
         QStringLiteral("Cinnamon's panel auto-hide"),
         {{panels, QStringLiteral("['1:0:bottom', '2:0:top']")},
          {autohide, QStringLiteral("['1:intel']")},
          {showDelay, std::nullopt}},
         {{autohide, QStringLiteral("['1:true', '2:true']")},
          {showDelay, QStringLiteral("['1:1000000', '2:1000000']")}}},
        {"Cinnamon, never set: its one default panel",
         cinnamon,
         true,
         QStringLiteral("Cinnamon's panel auto-hide"),
         {{panels, std::nullopt},
          {autohide, std::nullopt},
          {showDelay, QStringLiteral("['1:250']")}},
         {{autohide, QStringLiteral("['1:true']")}, {showDelay, QStringLiteral("['1:1000000']")}}},
        {"Desktop Icons NG in the enabled list, other extensions kept",
         gnome,
         false,
         gnomeIcons,
         {{enabled, QStringLiteral("['ubuntu-dock@ubuntu.com', 'ding@rastersoft.com']")},
          {disabled, std::nullopt}},
         {{enabled, QStringLiteral("['ubuntu-dock@ubuntu.com']")},
          {disabled, QStringLiteral("['ding@rastersoft.com']")}}},
        {"Both extensions on, another one disabled",
         gnome,
         false,
         gnomeIcons,
         {{enabled, QStringLiteral("['desktop-icons@csoriano', 'ding@rastersoft.com']")},
          {disabled, QStringLiteral("['x@y']")}},
         {{enabled, QStringLiteral("@as []")},
          {disabled, QStringLiteral("['x@y', 'ding@rastersoft.com', 'desktop-icons@csoriano']")}}},
        {"Turned on by the session, not by a list: found by its name on the bus",
         ubuntu,
         false,
         gnomeIcons,
         {{enabled, std::nullopt}, {disabled, std::nullopt}},
         {{enabled, QStringLiteral("@as []")},
          {disabled, QStringLiteral("['ding@rastersoft.com']")}}},
        {"Desktop Icons NG first of the enabled: it comes back first",
         gnome,
         false,
         gnomeIcons,
         {{enabled, QStringLiteral("['ding@rastersoft.com', 'user-theme@example.org']")},
          {disabled, std::nullopt}},
         {{enabled, QStringLiteral("['user-theme@example.org']")},
          {disabled, QStringLiteral("['ding@rastersoft.com']")}}},
        {"Enabled but also disabled: not on, nothing to take over",
         gnome,
         false,
         QString(),
         {{enabled, QStringLiteral("['ding@rastersoft.com']")},
          {disabled, QStringLiteral("['ding@rastersoft.com']")}},
         {}},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto &[key, value] : c.before)
            dconfSet(key, value);
        const HostTakeoverPlan plan = c.dock ? HostDesktop::dockPlan(c.session, *m_settings)
                                             : HostDesktop::iconsPlan(c.session, *m_settings);
        EXPECT_EQ(plan.name, c.planName);
        if (c.planName.isEmpty()) {
            EXPECT_TRUE(plan.isEmpty());
            continue;
        }
        HostTakeover takeover(*m_settings, plan);
        const std::optional<QList<HostSettingRecord>> records = takeover.record();
        ASSERT_TRUE(records.has_value());
        ASSERT_TRUE(takeover.apply());
        for (const auto &[key, value] : c.taken)
            EXPECT_EQ(dconfRead(key), value) << qPrintable(key);

        const std::optional<QList<HostSettingRecord>> stored = hostSettingRecordsFromJson(
            hostSettingRecordsToJson(*records));
        ASSERT_TRUE(stored.has_value());
        EXPECT_TRUE(HostTakeover::giveBack(*m_settings, *stored).isEmpty());
        for (const auto &[key, value] : c.before)
            EXPECT_EQ(dconfRead(key), value.value_or(QString())) << qPrintable(key);
    }
    for (const QString &key : {panels, autohide, showDelay, enabled, disabled})
        dconfSet(key, std::nullopt);
}

TEST_F(HostDesktopSettingsTest, AListIsEditedAsItIsWhenTakenOverNotAsItWasWhenFound)
{
    const QString enabled = QStringLiteral("/org/gnome/shell/enabled-extensions");
    dconfSet(enabled, QStringLiteral("['ding@rastersoft.com']"));
    HostTakeover takeover(
        *m_settings,
        HostDesktop::iconsPlan(HostDesktopSession{{QStringLiteral("org.gnome.Shell")}, {}, {}},
                               *m_settings));
    ASSERT_TRUE(takeover.isFound());
    // The user turns on another extension between Brivel's start and its desktop coming up.
    dconfSet(enabled, QStringLiteral("['ding@rastersoft.com', 'later@example.org']"));
    const std::optional<QList<HostSettingRecord>> records = takeover.record();
    ASSERT_TRUE(records.has_value());
    ASSERT_TRUE(takeover.apply());
    EXPECT_EQ(dconfRead(enabled), QStringLiteral("['later@example.org']"));
    // While Brivel runs, the user turns on one more and turns the first one off again. Giving
    // back edits the list as it stands then: only Brivel's own change is undone.
    dconfSet(enabled, QStringLiteral("['meanwhile@example.org']"));
    EXPECT_TRUE(HostTakeover::giveBack(*m_settings, *records).isEmpty());
    EXPECT_EQ(dconfRead(enabled),
              QStringLiteral("['meanwhile@example.org', 'ding@rastersoft.com']"));
    EXPECT_EQ(dconfRead(QStringLiteral("/org/gnome/shell/disabled-extensions")), QString())
        << "unset, as it was";
    dconfSet(enabled, std::nullopt);
    dconfSet(QStringLiteral("/org/gnome/shell/disabled-extensions"), std::nullopt);
}

TEST_F(HostDesktopSettingsTest, WithTheRecordLostGnomesDesktopIconsComeBackOn)
{
    const QString enabled = QStringLiteral("/org/gnome/shell/enabled-extensions");
    const QString disabled = QStringLiteral("/org/gnome/shell/disabled-extensions");
    const HostDesktopSession gnome{{QStringLiteral("org.gnome.Shell")}, {}, {}};
    const struct
    {
        const char *name;
        QString enabledBefore, disabledBefore; // as the lists stand, the record lost
        QString enabledAfter, disabledAfter;
    } cases[] = {
        {"off as Brivel leaves it: disabled, not enabled",
         QStringLiteral("['user-theme@example.org']"),
         QStringLiteral("['x@y', 'ding@rastersoft.com']"),
         QStringLiteral("['user-theme@example.org', 'ding@rastersoft.com']"),
         QStringLiteral("['x@y']")},
        {"never on: in neither list, left alone", QStringLiteral("['user-theme@example.org']"),
         QStringLiteral("['x@y']"), QStringLiteral("['user-theme@example.org']"),
         QStringLiteral("['x@y']")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dconfSet(enabled, c.enabledBefore);
        dconfSet(disabled, c.disabledBefore);
        // Nothing draws icons now, so nothing is there to take over; the lost record's plan
        // still finds what Brivel turns off.
        EXPECT_TRUE(HostDesktop::iconsPlan(gnome, *m_settings).isEmpty());
        HostTakeover takeover(*m_settings, HostDesktop::iconsPlan(gnome, *m_settings),
                              HostDesktop::iconsLostRecordPlan(gnome, *m_settings));
        EXPECT_TRUE(takeover.giveBackDefaults());
        EXPECT_EQ(dconfRead(enabled), c.enabledAfter);
        EXPECT_EQ(dconfRead(disabled), c.disabledAfter);
    }
    dconfSet(enabled, std::nullopt);
    dconfSet(disabled, std::nullopt);
}

TEST_F(HostDesktopSettingsTest, ARecordOfAnythingButWhatBrivelTakesOverIsRefusedAndChangesNothing)
{
    const QString schema = QStringLiteral("net.launchpad.plank.dock.settings");
    const QString dock1 = QStringLiteral("/net/launchpad/plank/docks/dock1/");
    const QString mode = dock1 + QStringLiteral("hide-mode");
    dconfSet(mode, QStringLiteral("'dodge-maximized'"));
    const auto gsettings = [](const QString &schema, const QString &path, const QString &key,
                              const QString &value) {
        return HostSettingRecord{{HostBackend::GSettings, schema, path, key}, {true, value}};
    };
    const QString hideMode = QStringLiteral("hide-mode");
    xfconfReset(QStringLiteral("xfce4-panel"), QStringLiteral("/panels"));
    const HostSettingAddress enabledExtensions{HostBackend::GSettings,
                                               QStringLiteral("org.gnome.shell"), QString(),
                                               QStringLiteral("enabled-extensions")};
    const QString extensions = QStringLiteral("['user-theme@example.org', 'ding@rastersoft.com']");
    dconfSet(QStringLiteral("/org/gnome/shell/enabled-extensions"), extensions);
    const std::vector<std::pair<const char *, HostSettingRecord>> cases{
        {"a path that climbs out of Plank's docks",
         gsettings(schema, QStringLiteral("/net/launchpad/plank/docks/../../x/"), hideMode,
                   QStringLiteral("'auto'"))},
        {"a key with a NUL inside, naming a shorter key",
         gsettings(schema, dock1, hideMode + QChar(0) + QStringLiteral("-not-this-key"),
                   QStringLiteral("'auto'"))},
        {"a setting no plan takes over",
         gsettings(QStringLiteral("org.gnome.desktop.background"), QString(),
                   QStringLiteral("picture-uri"), QStringLiteral("'file:///tmp/x.png'"))},
        {"a value of another type than the key's",
         gsettings(schema, dock1, QStringLiteral("unhide-delay"), QStringLiteral("'soon'"))},
        {"an xfconf property of another type than the panel's",
         HostSettingRecord{{HostBackend::Xfconf, QStringLiteral("xfce4-panel"), QString(),
                            QStringLiteral("/panels/panel-1/autohide-behavior")},
                           {true, QStringLiteral("'always'")}}},
        {"an xfconf value beyond its type",
         HostSettingRecord{{HostBackend::Xfconf, QStringLiteral("xfce4-panel"), QString(),
                            QStringLiteral("/panels/panel-1/autohide-behavior")},
                           {true, QStringLiteral("uint32 4294967296")}}},
        {"a list edit naming the user's own extension",
         HostSettingRecord{enabledExtensions,
                           {true, QStringLiteral("@as []")},
                           {QStringLiteral("user-theme@example.org")}}},
        {"an extension list given back whole, with no entries named",
         HostSettingRecord{enabledExtensions, {true, QStringLiteral("@as []")}}},
        {"list entries named on a setting that is no list",
         HostSettingRecord{{HostBackend::GSettings, schema, dock1, hideMode},
                           {true, QStringLiteral("'auto'")},
                           {QStringLiteral("ding@rastersoft.com")}}},
        {"a PCManFM-Qt profile that climbs out of its folder",
         HostSettingRecord{{HostBackend::RunningProgram, QStringLiteral("pcmanfm-qt"),
                            QStringLiteral("0123456789abcdef0123456789abcdef/../../../../tmp/x"),
                            QStringLiteral("desktop")},
                           {true, QStringLiteral("true")}}},
        {"an xfconf property outside the panels",
         HostSettingRecord{{HostBackend::Xfconf, QStringLiteral("xfce4-session"), QString(),
                            QStringLiteral("/general/SaveOnExit")},
                           {true, QStringLiteral("true")}}},
    };
    for (const auto &[name, record] : cases) {
        SCOPED_TRACE(name);
        test::LogCapture log;
        // Refused for good: nothing is kept to try again.
        EXPECT_TRUE(HostTakeover::giveBack(*m_settings, {record}).isEmpty());
        EXPECT_TRUE(log.contains(QStringLiteral("Refused to give back")));
        EXPECT_EQ(dconfRead(mode), QStringLiteral("'dodge-maximized'"));
        EXPECT_EQ(run(QStringLiteral("dconf"),
                      {QStringLiteral("dump"), QStringLiteral("/net/launchpad/")}),
                  QStringLiteral("[plank/docks/dock1]\nhide-mode='dodge-maximized'"));
        EXPECT_EQ(xfconfRead(QStringLiteral("xfce4-panel"),
                             QStringLiteral("/panels/panel-1/autohide-behavior")),
                  QString());
        EXPECT_EQ(dconfRead(QStringLiteral("/org/gnome/shell/enabled-extensions")), extensions);
    }
    dconfSet(QStringLiteral("/org/gnome/shell/enabled-extensions"), std::nullopt);
    // Read from a record too, a path with "." or ".." never reaches GSettings.
    EXPECT_FALSE(m_settings->read({HostBackend::GSettings, schema,
                                   QStringLiteral("/net/launchpad/plank/docks/./"), hideMode}));
    dconfSet(mode, std::nullopt);
}

TEST_F(HostDesktopSettingsTest, TheDockThatRunsIsReadAsTheUserSetItUp)
{
    const QString applications = m_services->home() + QStringLiteral("/.local/share/applications");
    QDir().mkpath(applications);
    const auto writeFile = [](const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const QString alpha = applications + QStringLiteral("/brivel-alpha.desktop");
    const QString beta = applications + QStringLiteral("/brivel-beta.desktop");
    writeFile(alpha, "[Desktop Entry]\nType=Application\nName=Alpha\nExec=true\n");
    writeFile(beta, "[Desktop Entry]\nType=Application\nName=Beta\nExec=true\n");
    ASSERT_TRUE(QTest::qWaitFor([] {
        return DesktopEntry::find(QStringLiteral("brivel-alpha"))
               && DesktopEntry::find(QStringLiteral("brivel-beta"));
    })) << "GIO did not notice the new entries";
    const auto paths = [](const std::optional<HostDockLayout> &layout) {
        QStringList list;
        for (const DesktopEntry &entry : layout ? layout->launchers : QList<DesktopEntry>())
            list.append(QFileInfo(entry.path).fileName());
        return list;
    };

    {
        SCOPED_TRACE("Plank: its order, then launchers it has not listed yet; one whose entry is "
                     "gone left out");
        const QString launchers = m_services->configHome()
                                  + QStringLiteral("/plank/dock1/launchers/");
        writeFile(launchers + QStringLiteral("a.dockitem"),
                  "[PlankDockItemPreferences]\nLauncher=file://" + alpha.toUtf8() + "\n");
        writeFile(launchers + QStringLiteral("b.dockitem"),
                  "[PlankDockItemPreferences]\nLauncher=file://" + beta.toUtf8() + "\n");
        writeFile(launchers + QStringLiteral("c.dockitem"),
                  "[PlankDockItemPreferences]\nLauncher=file:///nowhere/gone.desktop\n");
        // As Plank may write them: naming this computer as the URL's host, and an entry whose
        // name is not UTF-8 by its bytes.
        const QString gamma = applications + QStringLiteral("/brivel-gamma.desktop");
        writeFile(gamma, "[Desktop Entry]\nType=Application\nName=Gamma\nExec=true\n");
        writeFile(launchers + QStringLiteral("d.dockitem"),
                  "[PlankDockItemPreferences]\nLauncher=file://localhost" + gamma.toUtf8() + "\n");
        const QByteArray cafe = QFile::encodeName(applications) + "/caf\xE9.desktop";
        {
            QFile entry;
            const int fd = ::open(cafe.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_TRUE(entry.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
            entry.write("[Desktop Entry]\nType=Application\nName=Cafe\nExec=true\n");
        }
        writeFile(launchers + QStringLiteral("e.dockitem"),
                  "[PlankDockItemPreferences]\nLauncher=file://" + QFile::encodeName(applications)
                      + "/caf%E9.desktop\n");
        const QString dock = QStringLiteral("/net/launchpad/plank/docks/dock1/");
        dconfSet(dock + QStringLiteral("dock-items"),
                 QStringLiteral("['b.dockitem', 'c.dockitem']"));
        dconfSet(dock + QStringLiteral("position"), QStringLiteral("'right'"));
        dconfSet(dock + QStringLiteral("icon-size"), QStringLiteral("64"));
        dconfSet(dock + QStringLiteral("hide-mode"), QStringLiteral("'none'"));
        const HostDesktopSession plank{{QStringLiteral("net.launchpad.plank")}, {}, {}};
        std::optional<HostDockLayout> layout = HostDesktop::dockLayout(plank, *m_settings);
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(paths(layout),
                  (QStringList{QStringLiteral("brivel-beta.desktop"),
                               QStringLiteral("brivel-alpha.desktop"),
                               QStringLiteral("brivel-gamma.desktop"),
                               LocalPath::fromNative(QByteArrayLiteral("caf\xE9.desktop"))}));
        EXPECT_EQ(layout->edge, QStringLiteral("right"));
        EXPECT_EQ(layout->iconSize, 64);
        EXPECT_EQ(layout->autohide, false);
        // Hidden the way Brivel hides it: not the user's auto-hide.
        dconfSet(dock + QStringLiteral("hide-mode"), QStringLiteral("'auto'"));
        dconfSet(dock + QStringLiteral("unhide-delay"), QStringLiteral("1000000"));
        EXPECT_EQ(HostDesktop::dockLayout(plank, *m_settings)->autohide, std::nullopt);
        run(QStringLiteral("dconf"), {QStringLiteral("reset"), QStringLiteral("-f"),
                                      QStringLiteral("/net/launchpad/plank/")});
        // Qt's own removal of the session's home would not find a name that is not UTF-8.
        ::unlink(cafe.constData());
    }
    {
        SCOPED_TRACE("GNOME's favourites with Dash to Dock's place, size and auto-hide");
        dconfSet(QStringLiteral("/org/gnome/shell/favorite-apps"),
                 QStringLiteral(
                     "['brivel-alpha.desktop', 'not-installed.desktop', 'brivel-beta.desktop']"));
        dconfSet(QStringLiteral("/org/gnome/shell/extensions/dash-to-dock/dock-position"),
                 QStringLiteral("'LEFT'"));
        dconfSet(QStringLiteral("/org/gnome/shell/extensions/dash-to-dock/dash-max-icon-size"),
                 QStringLiteral("40"));
        const std::optional<HostDockLayout> layout = HostDesktop::dockLayout(
            HostDesktopSession{{QStringLiteral("org.gnome.Shell")}, {}, {}}, *m_settings);
        EXPECT_EQ(paths(layout), (QStringList{QStringLiteral("brivel-alpha.desktop"),
                                              QStringLiteral("brivel-beta.desktop")}));
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->edge, QStringLiteral("left"));
        EXPECT_EQ(layout->iconSize, 40);
        EXPECT_EQ(layout->autohide, true) << "the schema's defaults: not fixed, auto-hide";
        run(QStringLiteral("dconf"),
            {QStringLiteral("reset"), QStringLiteral("-f"), QStringLiteral("/org/gnome/shell/")});
    }
    {
        SCOPED_TRACE("MATE: launchers by panel, then by position; applets left out");
        const QString objects = QStringLiteral("/org/mate/panel/objects/");
        dconfSet(QStringLiteral("/org/mate/panel/general/toplevel-id-list"),
                 QStringLiteral("['top', 'bottom']"));
        dconfSet(QStringLiteral("/org/mate/panel/general/object-id-list"),
                 QStringLiteral("['one', 'two', 'clock']"));
        for (const auto &[object, toplevel, position, location] :
             {std::tuple{QStringLiteral("one"), QStringLiteral("bottom"), 5, beta},
              std::tuple{QStringLiteral("two"), QStringLiteral("top"), 9, alpha}}) {
            dconfSet(objects + object + QStringLiteral("/object-type"),
                     QStringLiteral("'launcher'"));
            dconfSet(objects + object + QStringLiteral("/toplevel-id"),
                     QLatin1Char('\'') + toplevel + QLatin1Char('\''));
            dconfSet(objects + object + QStringLiteral("/position"), QString::number(position));
            dconfSet(objects + object + QStringLiteral("/launcher-location"),
                     QLatin1Char('\'') + location + QLatin1Char('\''));
        }
        dconfSet(objects + QStringLiteral("clock/object-type"), QStringLiteral("'applet'"));
        dconfSet(QStringLiteral("/org/mate/panel/toplevels/top/orientation"),
                 QStringLiteral("'left'"));
        dconfSet(QStringLiteral("/org/mate/panel/toplevels/top/size"), QStringLiteral("36"));
        const std::optional<HostDockLayout> layout = HostDesktop::dockLayout(
            HostDesktopSession{{}, {}, {QStringLiteral("mate-panel")}}, *m_settings);
        EXPECT_EQ(paths(layout), (QStringList{QStringLiteral("brivel-alpha.desktop"),
                                              QStringLiteral("brivel-beta.desktop")}));
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->edge, QStringLiteral("left")) << "the panel of its first launcher";
        EXPECT_EQ(layout->iconSize, 36);
        run(QStringLiteral("dconf"),
            {QStringLiteral("reset"), QStringLiteral("-f"), QStringLiteral("/org/mate/panel/")});
    }
    {
        SCOPED_TRACE(
            "Xfce: the panels' launcher plugins in order, each with its own entries' files");
        const QString panel = QStringLiteral("xfce4-panel");
        xfconfReset(panel, QStringLiteral("/panels"));
        xfconfReset(panel, QStringLiteral("/plugins"));
        const auto array = [&](const QString &property, const QString &type,
                               const QStringList &values) {
            QStringList arguments{QStringLiteral("-c"), panel,
                                  QStringLiteral("-p"), property,
                                  QStringLiteral("-n"), QStringLiteral("-a")};
            for (const QString &value : values)
                arguments << QStringLiteral("-t") << type << QStringLiteral("-s") << value;
            run(QStringLiteral("xfconf-query"), arguments);
        };
        array(QStringLiteral("/panels"), QStringLiteral("int"), {QStringLiteral("1")});
        array(QStringLiteral("/panels/panel-1/plugin-ids"), QStringLiteral("int"),
              {QStringLiteral("7"), QStringLiteral("3"), QStringLiteral("4")});
        xfconfSet(panel, QStringLiteral("/plugins/plugin-7"), QStringLiteral("string"),
                  QStringLiteral("launcher"));
        xfconfSet(panel, QStringLiteral("/plugins/plugin-3"), QStringLiteral("string"),
                  QStringLiteral("launcher"));
        xfconfSet(panel, QStringLiteral("/plugins/plugin-4"), QStringLiteral("string"),
                  QStringLiteral("separator"));
        array(QStringLiteral("/plugins/plugin-7/items"), QStringLiteral("string"),
              {QStringLiteral("17.desktop")});
        array(QStringLiteral("/plugins/plugin-3/items"), QStringLiteral("string"),
              {QStringLiteral("13.desktop")});
        const QString folders = m_services->configHome() + QStringLiteral("/xfce4/panel/");
        QFile::remove(folders + QStringLiteral("launcher-7/17.desktop"));
        QFile::remove(folders + QStringLiteral("launcher-3/13.desktop"));
        writeFile(folders + QStringLiteral("launcher-7/17.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Seventeen\nExec=true\n");
        writeFile(folders + QStringLiteral("launcher-3/13.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Thirteen\nExec=true\n");
        xfconfSet(panel, QStringLiteral("/panels/panel-1/size"), QStringLiteral("uint"),
                  QStringLiteral("30"));
        xfconfSet(panel, QStringLiteral("/panels/panel-1/autohide-behavior"),
                  QStringLiteral("uint"), QStringLiteral("1"));
        const std::optional<HostDockLayout> layout = HostDesktop::dockLayout(
            HostDesktopSession{{QStringLiteral("org.xfce.Panel")}, {}, {}}, *m_settings);
        EXPECT_EQ(paths(layout),
                  (QStringList{QStringLiteral("17.desktop"), QStringLiteral("13.desktop")}));
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->iconSize, 30);
        EXPECT_EQ(layout->autohide, true);
        xfconfReset(panel, QStringLiteral("/panels"));
        xfconfReset(panel, QStringLiteral("/plugins"));
    }
    EXPECT_FALSE(HostDesktop::dockLayout(HostDesktopSession{}, *m_settings)) << "nothing runs";
}

TEST(HostStringList, EntriesAreQuotedSoAnyTextComesBackAsItWas)
{
    EXPECT_EQ(hostStringListText({}), QStringLiteral("@as []"));
    EXPECT_EQ(hostStringListText({QStringLiteral("1:true"), QStringLiteral("it's\\")}),
              QStringLiteral("['1:true', 'it\\'s\\\\']"));
    const HostListEdit edit{{QStringLiteral("1"), QStringLiteral("a@b")},
                            {QStringLiteral("1:true")}};
    EXPECT_EQ(edit.appliedTo({QStringLiteral("1:false"), QStringLiteral("10:false"),
                              QStringLiteral("a@b"), QStringLiteral("a@bc")}),
              (QStringList{QStringLiteral("10:false"), QStringLiteral("a@bc"),
                           QStringLiteral("1:true")}));
}

struct ShortcutCase
{
    const char *name;
    HostDesktopSession session;
    std::optional<QString> gnome;              // the GNOME key as the user left it, or unset
    QList<std::pair<QString, QString>> xfconf; // xfce4-keyboard-shortcuts properties, as strings
    std::optional<QString> found;              // the name a user reads; none: nothing found
    QStringList accelerators;
    bool isSet = false; // whether the (first) setting read was set
};

TEST_F(HostDesktopSettingsTest, TheDesktopsShowDesktopShortcutIsReadWhereItLivesAndLeftAsItWas)
{
    const QString gnomeKey = QStringLiteral("/org/gnome/desktop/wm/keybindings/show-desktop");
    const QString channel = QStringLiteral("xfce4-keyboard-shortcuts");
    const HostDesktopSession gnome{{QStringLiteral("org.gnome.Shell")}, {}, {}};
    const HostDesktopSession cinnamon{{}, {}, {QStringLiteral("cinnamon")}};
    const HostDesktopSession xfce{{}, {}, {QStringLiteral("xfwm4")}};
    const QString showDesktop = QStringLiteral("show_desktop_key");
    const QString gnomeName = QStringLiteral("GNOME's Show Desktop shortcut");
    const QString xfceName = QStringLiteral("Xfce's Show Desktop shortcut");
    const std::vector<ShortcutCase> cases{
        {"GNOME, two bindings the user chose",
         gnome,
         QStringLiteral("['<Super>d', '<Primary><Alt>d']"),
         {},
         gnomeName,
         {QStringLiteral("<Super>d"), QStringLiteral("<Primary><Alt>d")},
         true},
        {"GNOME, never set (no binding by default)", gnome, std::nullopt, {}, gnomeName, {}, false},
        {"GNOME, switched off", gnome, QStringLiteral("['disabled']"), {}, gnomeName, {}, true},
        {"Cinnamon without its own schema reads GNOME's key",
         cinnamon,
         QStringLiteral("['<Super>d']"),
         {},
         QStringLiteral("Cinnamon's Show Desktop shortcut"),
         {QStringLiteral("<Super>d")},
         true},
        {"Xfce, the default set",
         xfce,
         std::nullopt,
         {{QStringLiteral("/xfwm4/default/<Primary><Alt>d"), showDesktop},
          {QStringLiteral("/xfwm4/default/<Alt>F4"), QStringLiteral("close_window_key")}},
         xfceName,
         {QStringLiteral("<Primary><Alt>d")},
         true},
        {"Xfce, the user's set replaces the default one",
         xfce,
         std::nullopt,
         {{QStringLiteral("/xfwm4/default/<Primary><Alt>d"), showDesktop},
          {QStringLiteral("/xfwm4/custom/<Super>d"), showDesktop}},
         xfceName,
         {QStringLiteral("<Super>d")},
         true},
        {"Xfce, removed from the user's set",
         xfce,
         std::nullopt,
         {{QStringLiteral("/xfwm4/default/<Primary><Alt>d"), showDesktop},
          {QStringLiteral("/xfwm4/custom/<Alt>F4"), QStringLiteral("close_window_key")}},
         xfceName,
         {},
         false},
        {"Xfce, nothing in the channel", xfce, std::nullopt, {}, std::nullopt, {}, false},
        {"Nothing runs, though GNOME's key is set",
         HostDesktopSession{},
         QStringLiteral("['<Super>d']"),
         {},
         std::nullopt,
         {},
         false},
    };
    for (const ShortcutCase &c : cases) {
        SCOPED_TRACE(c.name);
        if (!m_services->hasOwnXfconfDefaults() && c.xfconf.isEmpty()
            && c.session.runs({}, QStringLiteral("xfwm4"))) {
            std::cerr << "skipped: " << c.name << " (xfconfd reads this machine's /etc/xdg here)\n";
            continue;
        }
        dconfSet(gnomeKey, c.gnome);
        xfconfReset(channel, QStringLiteral("/xfwm4"));
        for (const auto &[property, action] : c.xfconf)
            xfconfSet(channel, property, QStringLiteral("string"), action);

        const std::optional<HostShortcut> shortcut = HostDesktop::showDesktopShortcut(c.session,
                                                                                      *m_settings);
        ASSERT_EQ(shortcut.has_value(), c.found.has_value());
        if (shortcut) {
            EXPECT_EQ(shortcut->name, *c.found);
            EXPECT_EQ(shortcut->accelerators, c.accelerators);
            // Recorded exactly: the list as the user left it, or unset.
            if (!shortcut->readFrom.isEmpty()) {
                const HostSettingValue &read = shortcut->readFrom.constFirst().original;
                EXPECT_EQ(read.isSet, c.isSet);
                if (c.xfconf.isEmpty() && c.gnome) {
                    EXPECT_EQ(read.value, *c.gnome);
                }
            }
        }
        // Brivel presses the shortcut and never changes it: each value is exactly as it was,
        // and a key never set is still unset.
        EXPECT_EQ(dconfRead(gnomeKey), c.gnome.value_or(QString()));
        for (const auto &[property, action] : c.xfconf)
            EXPECT_EQ(xfconfRead(channel, property), action);
    }
    dconfSet(gnomeKey, std::nullopt);
    xfconfReset(channel, QStringLiteral("/xfwm4"));
}

struct KeyBindingsCase
{
    const char *name;
    HostDesktopSession session;
    QList<std::pair<QString, QString>> dconf;  // keys as the user wrote them
    QList<std::pair<QString, QString>> xfconf; // xfce4-keyboard-shortcuts properties, as strings
    QList<HostKeyBinding> present;             // among the bindings found
    QStringList absent;                        // accelerators that must not be among them
};

TEST_F(HostDesktopSettingsTest, TheRunningDesktopsKeyBindingsAreReadWhereEachProgramKeepsThem)
{
    const QString channel = QStringLiteral("xfce4-keyboard-shortcuts");
    const QString gnomeCustom = QStringLiteral(
        "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/");
    const QString cinnamonCustom = QStringLiteral(
        "/org/cinnamon/desktop/keybindings/custom-keybindings/");
    const HostDesktopSession gnome{
        {QStringLiteral("org.gnome.Shell")}, {}, {QStringLiteral("gsd-media-keys")}};
    const HostDesktopSession shellAlone{{QStringLiteral("org.gnome.Shell")}, {}, {}};
    const HostDesktopSession mate{
        {QStringLiteral("org.mate.SettingsDaemon")}, {}, {QStringLiteral("marco")}};
    const HostDesktopSession xfce{
        {QStringLiteral("org.xfce.SettingsDaemon")}, {}, {QStringLiteral("xfwm4")}};
    const auto named = [](const char *desktop, const char *action, const char *accelerator) {
        return HostKeyBinding{QStringLiteral("%1's \u201c%2\u201d shortcut")
                                  .arg(QString::fromUtf8(desktop), QString::fromUtf8(action)),
                              QString::fromUtf8(accelerator)};
    };
    const std::vector<KeyBindingsCase> cases{
        {"GNOME: the Shell's window-manager keys, its media keys and the user's own",
         gnome,
         {{QStringLiteral("/org/gnome/desktop/wm/keybindings/switch-to-workspace-1"),
           QStringLiteral("['<Super>Home', '<Primary><Alt>1']")},
          {QStringLiteral("/org/gnome/desktop/wm/keybindings/show-desktop"),
           QStringLiteral("['disabled']")},
          {QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings"),
           QStringLiteral("['%1custom0/']").arg(gnomeCustom)},
          {gnomeCustom + QStringLiteral("custom0/name"), QStringLiteral("'Terminal'")},
          {gnomeCustom + QStringLiteral("custom0/binding"), QStringLiteral("'<Primary><Alt>t'")},
          {gnomeCustom + QStringLiteral("custom0/command"), QStringLiteral("'xterm'")}},
         {},
         {named("GNOME", "Switch to workspace 1", "<Primary><Alt>1"),
          named("GNOME", "Switch to workspace 1", "<Super>Home"),
          named("GNOME", "Lock screen", "<Super>l"), // never set: the schema's default
          named("GNOME", "Terminal", "<Primary><Alt>t")},
         {QStringLiteral("disabled")}},
        {"GNOME without its settings daemon: the media keys are no one's",
         shellAlone,
         {{QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings"),
           QStringLiteral("['%1custom0/']").arg(gnomeCustom)},
          {gnomeCustom + QStringLiteral("custom0/binding"), QStringLiteral("'<Primary><Alt>t'")}},
         {},
         {named("GNOME", "Switch to workspace 1", "<Super>Home")},
         {QStringLiteral("<Super>l"), QStringLiteral("<Primary><Alt>t")}},
        {"Cinnamon: GNOME's window-manager keys where it has none of its own, its own others",
         HostDesktopSession{{}, {}, {QStringLiteral("cinnamon")}},
         {{QStringLiteral("/org/gnome/desktop/wm/keybindings/show-desktop"),
           QStringLiteral("['<Super>d']")},
          {QStringLiteral("/org/cinnamon/desktop/keybindings/custom-list"),
           QStringLiteral("['custom0', '../custom1']")},
          {cinnamonCustom + QStringLiteral("custom0/name"), QStringLiteral("'Files'")},
          {cinnamonCustom + QStringLiteral("custom0/binding"),
           QStringLiteral("['<Super>e', '<Primary><Alt>e']")}},
         {},
         {named("Cinnamon", "Hide all normal windows", "<Super>d"),
          named("Cinnamon", "Lock screen", "<Control><Alt>l"),
          named("Cinnamon", "Files", "<Super>e"), named("Cinnamon", "Files", "<Primary><Alt>e")},
         {}},
        {"MATE: Marco's keys, one switched off, and a custom shortcut the daemon runs",
         mate,
         {{QStringLiteral("/org/mate/marco/global-keybindings/run-command-terminal"),
           QStringLiteral("'<Primary><Alt>t'")},
          {QStringLiteral("/org/mate/marco/global-keybindings/show-desktop"),
           QStringLiteral("'disabled'")},
          {QStringLiteral("/org/mate/desktop/keybindings/custom0/name"), QStringLiteral("'Web'")},
          {QStringLiteral("/org/mate/desktop/keybindings/custom0/binding"),
           QStringLiteral("'<Mod4>w'")},
          {QStringLiteral("/org/mate/desktop/keybindings/custom0/action"),
           QStringLiteral("'firefox'")}},
         {},
         {named("MATE", "Run a terminal", "<Primary><Alt>t"), named("MATE", "Web", "<Mod4>w"),
          named("MATE", "Shut down", "<Control><Alt>Delete")},
         {QStringLiteral("<Control><Alt>d")}},
        {"MATE: Marco's default Show Desktop key",
         HostDesktopSession{{}, {}, {QStringLiteral("marco")}},
         {},
         {},
         {named("MATE", "Hide all normal windows and set focus to the desktop", "<Control><Alt>d")},
         {}},
        {"Xfce: xfwm4's own set and xfsettingsd's default one",
         xfce,
         {},
         {{QStringLiteral("/xfwm4/default/<Alt>F4"), QStringLiteral("close_window_key")},
          {QStringLiteral("/xfwm4/custom/<Primary><Alt>d"), QStringLiteral("show_desktop_key")},
          {QStringLiteral("/commands/default/<Primary><Alt>Delete"),
           QStringLiteral("xfce4-session-logout")},
          {QStringLiteral("/commands/default/<Super>e/startup-notify"), QStringLiteral("true")}},
         {named("Xfce", "show desktop", "<Primary><Alt>d"),
          named("Xfce", "xfce4-session-logout", "<Primary><Alt>Delete")},
         {QStringLiteral("<Alt>F4"), QStringLiteral("<Super>e")}},
    };
    const auto resetAll = [&] {
        for (const char *folder : {"/org/gnome/", "/org/cinnamon/", "/org/mate/"})
            run(QStringLiteral("dconf"),
                {QStringLiteral("reset"), QStringLiteral("-f"), QString::fromLatin1(folder)});
        xfconfReset(channel, QStringLiteral("/xfwm4"));
        xfconfReset(channel, QStringLiteral("/commands"));
    };
    for (const KeyBindingsCase &c : cases) {
        SCOPED_TRACE(c.name);
        resetAll();
        for (const auto &[key, value] : c.dconf)
            dconfSet(key, value);
        for (const auto &[property, action] : c.xfconf)
            xfconfSet(channel, property, QStringLiteral("string"), action);
        const std::optional<QList<HostKeyBinding>> bindings = HostDesktop::keyBindings(c.session,
                                                                                       *m_settings);
        ASSERT_TRUE(bindings.has_value());
        for (const HostKeyBinding &binding : c.present) {
            EXPECT_TRUE(bindings->contains(binding))
                << qPrintable(binding.name) << " " << qPrintable(binding.accelerator);
        }
        for (const QString &accelerator : c.absent) {
            EXPECT_FALSE(std::any_of(bindings->cbegin(), bindings->cend(), [&](const auto &b) {
                return b.accelerator == accelerator;
            })) << qPrintable(accelerator);
        }
    }
    // Under a bare window manager nothing is read, whatever the settings hold.
    dconfSet(QStringLiteral("/org/mate/marco/global-keybindings/run-command-terminal"),
             QStringLiteral("'<Primary><Alt>t'"));
    EXPECT_EQ(HostDesktop::keyBindings(HostDesktopSession{{}, {}, {QStringLiteral("openbox")}},
                                       *m_settings),
              std::nullopt);
    resetAll();
}

TEST(HostDesktopShortcut, AGtkAcceleratorIsThePressOfItsKeyWithItsModifiersHeld)
{
    constexpr quint64 control = 0x40000, option = 0x80000, shift = 0x20000, command = 0x100000;
    const std::vector<std::pair<QString, std::optional<HostKeyPress>>> cases{
        {QStringLiteral("<Super>d"), HostKeyPress{2, command}},
        {QStringLiteral("<Mod4>D"), HostKeyPress{2, command}},
        {QStringLiteral("<Primary><Alt>d"), HostKeyPress{2, control | option}},
        {QStringLiteral("<Control><Shift>F11"), HostKeyPress{103, control | shift}},
        {QStringLiteral("<ctrl><mod1>Home"), HostKeyPress{115, control | option}},
        {QStringLiteral("F11"), HostKeyPress{103, 0}},
        {QStringLiteral("<Hyper>d"), std::nullopt},
        {QStringLiteral("<Super>"), std::nullopt},
        {QStringLiteral("<Super"), std::nullopt},
        {QStringLiteral("<Super>XF86Calculator"), std::nullopt},
        {QStringLiteral("<Super>nonsense"), std::nullopt},
    };
    for (const auto &[accelerator, press] : cases) {
        SCOPED_TRACE(qPrintable(accelerator));
        EXPECT_EQ(HostDesktop::keyPressForAccelerator(accelerator), press);
    }
}

} // namespace
} // namespace brivel
