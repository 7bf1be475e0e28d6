// SPDX-License-Identifier: MIT
#include "app/takeover/SystemTakeover.h"
#include "platform/hostdesktop/HostTakeover.h"
#include "foundation/Preferences.h"
#include "platform/hostdesktop/SystemHostSettings.h"
#include "platform/preferences/FilePreferenceDomains.h"
#include "support/HostDesktopServices.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace brivel {
namespace {

// PCManFM-Qt, the real program, drawing its desktop on the test's display in the tests' own
// session. Whether its desktop is on is asked with dbus-send and seen with xdotool (a visible
// window of its own), not with Brivel's code.
class PcmanfmQtTakeoverX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_services = test::HostDesktopServices::instance();
        if (!m_services)
            GTEST_SKIP() << qPrintable(test::HostDesktopServices::whyNot());
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display";
        for (const char *tool : {"pcmanfm-qt", "dbus-send", "xdotool"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << "needs " << tool << " (scripts/setup)";
        }
        QDir(m_services->configHome() + QStringLiteral("/Brivel")).removeRecursively();
        QDir().mkpath(m_services->home() + QStringLiteral("/Desktop"));
        // Made only now that the services have set the home they keep their files in.
        m_domains = std::make_unique<FilePreferenceDomains>();
        m_defaults = std::make_unique<Preferences>();
        startPcmanfm({QStringLiteral("--desktop")});
    }
    void TearDown() override
    {
        test::HostDesktopServices::stop(m_pcmanfm);
        // Also a PCManFM-Qt that Brivel started again (its quit over the bus can hang).
        const QDBusConnection bus = m_services->bus();
        if (const uint pid =
                bus.interface()->servicePid(QStringLiteral("org.pcmanfm.PCManFM")).value())
            ::kill(pid_t(pid), SIGKILL);
        // Best effort: the next test starts its own PCManFM-Qt and checks what it needs.
        (void)QTest::qWaitFor([&] { return desktopManagerEnabled().isEmpty(); }, 5000);
    }

    void restartPcmanfm(const QStringList &arguments)
    {
        test::HostDesktopServices::stop(m_pcmanfm);
        ASSERT_TRUE(QTest::qWaitFor([&] { return desktopManagerEnabled().isEmpty(); }, 5000))
            << qPrintable(run(QStringLiteral("pgrep"),
                              {QStringLiteral("-a"), QStringLiteral("pcmanfm-qt")}));
        startPcmanfm(arguments);
    }
    void startPcmanfm(const QStringList &arguments)
    {
        m_pcmanfm = m_services->startProgram(QStringLiteral("pcmanfm-qt"), arguments);
        ASSERT_TRUE(m_pcmanfm);
        ASSERT_TRUE(m_services->waitForName(QStringLiteral("org.pcmanfm.PCManFM")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return desktopShows(); }, 15000))
            << "PCManFM-Qt's desktop never appeared";
    }

    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    // What PCManFM-Qt itself says of its desktop: "true", "false", or empty when it is not there.
    static QString desktopManagerEnabled()
    {
        const QString reply = run(QStringLiteral("dbus-send"),
                                  {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                   QStringLiteral("--dest=org.pcmanfm.PCManFM"),
                                   QStringLiteral("/Application"),
                                   QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                                   QStringLiteral("string:org.pcmanfm.Application"),
                                   QStringLiteral("string:desktopManagerEnabled")});
        if (reply.contains(QStringLiteral("boolean true")))
            return QStringLiteral("true");
        if (reply.contains(QStringLiteral("boolean false")))
            return QStringLiteral("false");
        return {};
    }
    static bool desktopShows()
    {
        return !run(QStringLiteral("xdotool"),
                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--classname"), QStringLiteral("pcmanfm")})
                    .isEmpty();
    }
    bool desktopOff()
    {
        // Unless it runs as a daemon, PCManFM-Qt quits once its desktop is off.
        return QTest::qWaitFor(
            [&] {
                const QString enabled = desktopManagerEnabled();
                return (enabled.isEmpty() || enabled == QLatin1String("false")) && !desktopShows();
            },
            10000);
    }
    bool desktopOn()
    {
        return QTest::qWaitFor(
            [&] { return desktopManagerEnabled() == QLatin1String("true") && desktopShows(); },
            10000);
    }
    std::unique_ptr<SystemTakeover> takeover()
    {
        return std::make_unique<SystemTakeover>(
            *m_defaults, std::make_unique<SystemHostSettings>(m_services->bus()),
            HostDesktopSession::current(m_services->bus()));
    }

    test::HostDesktopServices *m_services = nullptr;
    QProcess *m_pcmanfm = nullptr;
    std::unique_ptr<FilePreferenceDomains> m_domains;
    std::unique_ptr<Preferences> m_defaults;
};

TEST_F(PcmanfmQtTakeoverX11Test, ItsDesktopGoesOffForBrivelsAndComesBackAtRestoreAndAfterACrash)
{
    std::unique_ptr<SystemTakeover> first = takeover();
    EXPECT_EQ(first->hostIconsPlan().name, QStringLiteral("PCManFM-Qt's desktop icons"));
    first->fileManager().hide();
    ASSERT_TRUE(first->fileManager().isHiddenByBrivel());
    EXPECT_TRUE(desktopOff());
    first->fileManager().restore();
    EXPECT_FALSE(first->fileManager().isHiddenByBrivel());
    EXPECT_TRUE(desktopOn());

    // Hidden, then Brivel is gone without giving back: the next start finds the record and
    // gives it back. Not a daemon, PCManFM-Qt quit with its desktop, so it is started again.
    first->fileManager().hide();
    ASSERT_TRUE(desktopOff());
    first.reset();
    std::unique_ptr<SystemTakeover> next = takeover();
    EXPECT_TRUE(next->fileManager().isHiddenByBrivel());
    next->fileManager().restore();
    EXPECT_FALSE(next->fileManager().isHiddenByBrivel());
    EXPECT_TRUE(desktopOn());
}

TEST_F(PcmanfmQtTakeoverX11Test, AsADaemonItStaysAndAnotherLoginsRecordLeavesItAlone)
{
    // Started as a daemon, PCManFM-Qt outlives its desktop: the same program turns it back on.
    restartPcmanfm({QStringLiteral("--daemon-mode"), QStringLiteral("--desktop")});
    const qint64 pid = m_pcmanfm->processId();
    std::unique_ptr<SystemTakeover> brivel = takeover();
    brivel->fileManager().hide();
    ASSERT_TRUE(desktopOff());
    EXPECT_EQ(m_pcmanfm->state(), QProcess::Running);
    brivel->fileManager().restore();
    EXPECT_TRUE(desktopOn());
    EXPECT_EQ(m_pcmanfm->processId(), pid);

    // A record from another login's session: that PCManFM-Qt ended with it, and this one's
    // desktop (off by the user's choice) is not Brivel's to turn on.
    run(QStringLiteral("pcmanfm-qt"), {QStringLiteral("--desktop-off")});
    ASSERT_TRUE(desktopOff());
    SystemHostSettings settings(m_services->bus());
    const HostSettingRecord earlier{{HostBackend::RunningProgram, QStringLiteral("pcmanfm-qt"),
                                     QStringLiteral("0123456789abcdef0123456789abcdef/default"),
                                     QStringLiteral("desktop")},
                                    {true, QStringLiteral("true")}};
    EXPECT_TRUE(HostTakeover::giveBack(settings, {earlier}).isEmpty());
    QTest::qWait(500); // room for the desktop to come on, which it must not
    EXPECT_EQ(desktopManagerEnabled(), QStringLiteral("false"));
}

TEST_F(PcmanfmQtTakeoverX11Test, ADaemonTheUserEndedMeanwhileIsNotStartedAgain)
{
    restartPcmanfm({QStringLiteral("--daemon-mode"), QStringLiteral("--desktop")});
    std::unique_ptr<SystemTakeover> brivel = takeover();
    brivel->fileManager().hide();
    ASSERT_TRUE(desktopOff());
    // The user quits it while Brivel runs; giving back is then done, and starts nothing.
    test::HostDesktopServices::stop(m_pcmanfm);
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktopManagerEnabled().isEmpty(); }, 5000));
    brivel->fileManager().restore();
    EXPECT_FALSE(brivel->fileManager().isHiddenByBrivel());
    QTest::qWait(1500); // room for a start, which must not come
    EXPECT_EQ(desktopManagerEnabled(), QString());
    EXPECT_FALSE(desktopShows());
}

TEST_F(PcmanfmQtTakeoverX11Test, InAnLxqtSessionAnUnreadableRecordStillBringsTheDesktopBack)
{
    HostDesktopSession lxqt = HostDesktopSession::current(m_services->bus());
    lxqt.currentDesktops = {QStringLiteral("LXQt")};
    {
        SystemTakeover brivel(*m_defaults, std::make_unique<SystemHostSettings>(m_services->bus()),
                              lxqt);
        brivel.fileManager().hide();
        ASSERT_TRUE(desktopOff());
    }
    // Not a daemon, it quit with its desktop; then the record is garbage.
    m_defaults->set(QStringLiteral("finderDesktop.record"), QByteArray("{\"host\": [{"));
    ASSERT_TRUE(m_defaults->synchronize());
    lxqt = HostDesktopSession::current(m_services->bus());
    lxqt.currentDesktops = {QStringLiteral("LXQt")};
    SystemTakeover next(*m_defaults, std::make_unique<SystemHostSettings>(m_services->bus()), lxqt);
    ASSERT_TRUE(next.fileManager().isHiddenByBrivel());
    next.fileManager().restore();
    EXPECT_FALSE(next.fileManager().isHiddenByBrivel());
    EXPECT_TRUE(desktopOn()) << "started again, with LXQt's own profile";
    EXPECT_TRUE(run(QStringLiteral("pgrep"), {QStringLiteral("-a"), QStringLiteral("pcmanfm-qt")})
                    .contains(QStringLiteral("--profile=lxqt")));
}

} // namespace
} // namespace brivel
