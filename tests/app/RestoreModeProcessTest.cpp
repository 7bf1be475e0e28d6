// SPDX-License-Identifier: MIT
#include "app/AppProcess.h"
#include "app/takeover/RestoreHelperService.h"
#include "app/takeover/SystemTakeover.h"
#include "foundation/Preferences.h"
#include "platform/autostart/AutostartEntry.h"
#include "platform/preferences/FilePreferenceDomains.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QFile>

namespace brivel {
namespace {

const QString dockDomain = QStringLiteral("com.apple.dock");

// The processes here are ordinary runs (they do change the "system"), but HOME and every XDG
// folder are the test's own, so the system they change is the test's stand-in files.
class RestoreModeProcessTest : public test::TestHomeTest
{
protected:
    // The in-process takeovers are ordinary runs too: they keep the stand-in restore agent current.
    RestoreModeProcessTest() { m_home.setEnv("BRIVEL_HOSTED_RUN", std::nullopt); }

    void seedDock(const QVariant &autohide, const QVariant &delay)
    {
        FilePreferenceDomains domains;
        domains.setValue(dockDomain, QStringLiteral("autohide"), autohide);
        domains.setValue(dockDomain, QStringLiteral("autohide-delay"), delay);
        ASSERT_TRUE(domains.synchronize(dockDomain));
    }
    QVariant dockValue(const QString &key)
    {
        FilePreferenceDomains domains; // a fresh reader sees what is on disk
        return domains.copyValue(dockDomain, key);
    }
    bool hasDockRecord()
    {
        Preferences defaults;
        return defaults.contains(QStringLiteral("systemDock.record"));
    }
};

TEST_F(RestoreModeProcessTest, AfterAKillTheAutostartCommandGivesTheDockBack)
{
    seedDock(false, 0.2);
    const AutostartEntry entry(SystemRestoreHelperService::entryFileName());
    {
        // The running app hides the Dock, then dies without a chance to restore anything.
        FilePreferenceDomains domains;
        Preferences defaults;
        SystemTakeover takeover(domains, defaults);
        SystemRestoreHelperService service(test::AppProcess::executable());
        takeover.keepRestoreAgentCurrent(service);
        test::LogCapture log;
        ASSERT_TRUE(takeover.dock().hide());
        EXPECT_TRUE(log.contains(
            QStringLiteral("Registered Brivel's restore helper (the system's dock or the file "
                           "manager's icons are hidden)")));
        EXPECT_TRUE(entry.isEnabled());
    }
    EXPECT_EQ(dockValue(QStringLiteral("autohide")), QVariant(true));
    EXPECT_EQ(dockValue(QStringLiteral("autohide-delay")).toDouble(), 1000.0);

    const std::optional<QStringList> command = entry.execArguments();
    ASSERT_TRUE(command.has_value());
    ASSERT_EQ(command->value(1), QStringLiteral("--restore-after-crash"));
    test::AppProcess agent("offscreen", test::AppProcess::Run::Ordinary);
    agent.startProgram(command->first(), command->mid(1));
    ASSERT_TRUE(agent.waitForExit());
    EXPECT_EQ(agent.exitCode(), 0);
    EXPECT_TRUE(agent.output().contains(
        QStringLiteral("Restored this computer after a session that didn't quit normally")))
        << qPrintable(agent.output());

    EXPECT_EQ(dockValue(QStringLiteral("autohide")), QVariant(false));
    EXPECT_EQ(dockValue(QStringLiteral("autohide-delay")), QVariant(0.2));
    EXPECT_FALSE(hasDockRecord());
    EXPECT_FALSE(QFile::exists(entry.path()));
}

TEST_F(RestoreModeProcessTest, ARecordLeftBehindIsRestoredFromItsStoredForm)
{
    seedDock(true, 1000.0);
    {
        Preferences defaults;
        defaults.set(QStringLiteral("systemDock.record"),
                     QByteArray(R"({"originalAutohide":false,"originalAutohideDelay":0.2})"));
    }
    test::AppProcess agent("offscreen", test::AppProcess::Run::Ordinary);
    agent.start({QStringLiteral("--restore-after-crash")});
    ASSERT_TRUE(agent.waitForExit());
    EXPECT_EQ(agent.exitCode(), 0);
    EXPECT_EQ(dockValue(QStringLiteral("autohide")), QVariant(false));
    EXPECT_EQ(dockValue(QStringLiteral("autohide-delay")), QVariant(0.2));
    EXPECT_FALSE(hasDockRecord());
    EXPECT_FALSE(AutostartEntry(SystemRestoreHelperService::entryFileName()).isEnabled());
}

TEST_F(RestoreModeProcessTest, WhileTheAppRunsTheRestoreModeChangesNothingAndTheAppRestoresOnQuit)
{
    seedDock(true, 1000.0);
    {
        Preferences defaults;
        defaults.set(QStringLiteral("systemDock.record"),
                     QByteArray(R"({"originalAutohide":false})"));
    }
    test::AppProcess app("offscreen", test::AppProcess::Run::Ordinary);
    app.start();
    ASSERT_TRUE(app.waitForOutput(QStringLiteral("launched, version"))) << qPrintable(app.output());
    // At launch the app finds the record and registers the agent.
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return AutostartEntry(SystemRestoreHelperService::entryFileName()).isEnabled(); }));

    test::AppProcess agent("offscreen", test::AppProcess::Run::Ordinary);
    agent.start({QStringLiteral("--restore-after-crash")});
    ASSERT_TRUE(agent.waitForExit());
    EXPECT_EQ(agent.exitCode(), 0);
    EXPECT_EQ(dockValue(QStringLiteral("autohide")), QVariant(true));
    EXPECT_TRUE(hasDockRecord());
    EXPECT_TRUE(AutostartEntry(SystemRestoreHelperService::entryFileName()).isEnabled());

    app.terminate();
    ASSERT_TRUE(app.waitForExit());
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_EQ(dockValue(QStringLiteral("autohide")), QVariant(false));
    EXPECT_FALSE(dockValue(QStringLiteral("autohide-delay")).isValid());
    EXPECT_FALSE(hasDockRecord());
    EXPECT_FALSE(AutostartEntry(SystemRestoreHelperService::entryFileName()).isEnabled());
}

} // namespace
} // namespace brivel
