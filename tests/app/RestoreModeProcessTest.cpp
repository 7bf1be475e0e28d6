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

// The processes here are ordinary runs (they may change the "system"), but HOME and every XDG
// folder are the test's own.
class RestoreModeProcessTest : public test::TestHomeTest
{
protected:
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

// No desktop dock or icon program runs here (the test's session has none): a run hides nothing
// and registers no restore helper, and a record an earlier version left of its stand-in is
// forgotten without being written back.
TEST_F(RestoreModeProcessTest, WithNothingOfTheDesktopFoundARunHidesNothingAndForgetsAStandInRecord)
{
    seedDock(true, 1000.0);
    {
        Preferences defaults;
        defaults.set(QStringLiteral("systemDock.record"),
                     QByteArray(R"({"originalAutohide":false})"));
        defaults.set(QStringLiteral("brivelDock.enabled"), true);
    }
    test::AppProcess app("offscreen", test::AppProcess::Run::Ordinary);
    app.start();
    ASSERT_TRUE(app.waitForOutput(QStringLiteral("launched, version"))) << qPrintable(app.output());
    EXPECT_TRUE(app.waitForOutput(
        QStringLiteral("Forgot a record of the dock that named nothing on this computer")))
        << qPrintable(app.output());
    EXPECT_FALSE(hasDockRecord());

    app.terminate();
    ASSERT_TRUE(app.waitForExit());
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_FALSE(AutostartEntry(SystemRestoreHelperService::entryFileName()).isEnabled());
    EXPECT_FALSE(app.output().contains(QStringLiteral("Registered Brivel's restore helper")));
    EXPECT_FALSE(app.output().contains(QStringLiteral("Hid ")));
    EXPECT_FALSE(app.output().contains(QStringLiteral("Restored")));
    EXPECT_EQ(dockValue(QStringLiteral("autohide")), QVariant(true)) << "the stand-in is not read";
    EXPECT_FALSE(hasDockRecord());
}

} // namespace
} // namespace brivel
