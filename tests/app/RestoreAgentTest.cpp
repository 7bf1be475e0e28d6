// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"
#include "app/takeover/CrashRestoreHelper.h"
#include "app/takeover/RestoreHelperService.h"
#include "foundation/Error.h"
#include "foundation/Preferences.h"
#include "platform/autostart/AutostartEntry.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>

namespace brivel {
namespace {

class FakeRestoreHelperService final : public RestoreHelperService
{
public:
    Status status() const override { return enabled ? Status::Enabled : Status::NotRegistered; }
    void registerService() override
    {
        ++registrations;
        if (fails)
            throw Error(Error::Kind::FileSystem, QStringLiteral("no autostart folder"));
        enabled = true;
    }
    void unregisterService() override
    {
        ++unregistrations;
        if (fails)
            throw Error(Error::Kind::FileSystem, QStringLiteral("no autostart folder"));
        enabled = false;
    }

    bool enabled = false;
    bool fails = false;
    int registrations = 0;
    int unregistrations = 0;
};

using RestoreAgentTest = test::TestHomeTest;

TEST_F(RestoreAgentTest, TheAgentIsNeededExactlyWhileARecordExists)
{
    Preferences defaults(m_home.configHome() + QStringLiteral("/Brivel/defaults.json"));
    EXPECT_FALSE(CrashRestoreHelper::isRestoreAgentNeeded(defaults));
    defaults.set(QStringLiteral("finderDesktop.record"), QByteArray("{}"));
    EXPECT_TRUE(CrashRestoreHelper::isRestoreAgentNeeded(defaults));
    defaults.remove(QStringLiteral("finderDesktop.record"));
    defaults.set(QStringLiteral("systemDock.record"), QByteArray("not even JSON")); // not decoded
    EXPECT_TRUE(CrashRestoreHelper::isRestoreAgentNeeded(defaults));

    FakeRestoreHelperService service;
    // Hosted, the user's autostart entries stay untouched; the fake service stands in for them.
    AppComposition::fileManagerHiddenChanged(defaults, service);
    EXPECT_EQ(service.registrations, 0);
    qunsetenv("BRIVEL_HOSTED_RUN"); // TestHome puts it back

    test::LogCapture log;
    AppComposition::fileManagerHiddenChanged(defaults, service);
    EXPECT_TRUE(service.enabled);
    EXPECT_TRUE(log.contains(QStringLiteral("Registered Brivel's restore helper (the system's "
                                            "dock or the file manager's icons are hidden)")));

    // Already in the wanted state: nothing is done and nothing logged.
    log.clear();
    AppComposition::updateRestoreAgent(true, service);
    EXPECT_EQ(service.registrations, 1);
    EXPECT_TRUE(log.lines().isEmpty());

    defaults.remove(QStringLiteral("systemDock.record"));
    AppComposition::fileManagerHiddenChanged(defaults, service);
    EXPECT_FALSE(service.enabled);
    EXPECT_TRUE(log.contains(
        QStringLiteral("Unregistered Brivel's restore helper (nothing left to restore)")));
    AppComposition::updateRestoreAgent(false, service);
    EXPECT_EQ(service.unregistrations, 1);
}

TEST_F(RestoreAgentTest, AFailedRegistrationIsLoggedAndNotRetried)
{
    FakeRestoreHelperService service;
    service.fails = true;
    test::LogCapture log;
    AppComposition::updateRestoreAgent(true, service);
    EXPECT_EQ(service.registrations, 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Restore helper: no autostart folder")));
}

TEST_F(RestoreAgentTest, TheSystemServiceIsAnAutostartEntryRunningTheRestoreMode)
{
    SystemRestoreHelperService service(QStringLiteral("/opt/Brivel Apps/brivel"));
    EXPECT_EQ(service.status(), RestoreHelperService::Status::NotRegistered);
    service.registerService();
    EXPECT_EQ(service.status(), RestoreHelperService::Status::Enabled);
    const AutostartEntry entry(SystemRestoreHelperService::entryFileName());
    EXPECT_EQ(entry.path(),
              m_home.configHome()
                  + QStringLiteral("/autostart/com.quillforge.brivel.restore.desktop"));
    EXPECT_EQ(entry.execArguments(), (QStringList{QStringLiteral("/opt/Brivel Apps/brivel"),
                                                  QStringLiteral("--restore-after-crash")}));
    service.unregisterService();
    EXPECT_FALSE(QFile::exists(entry.path()));
}

// Regression: an entry left by a copy of the app that moved or was rebuilt elsewhere counted as
// registered, so it was never rewritten and the next login ran nothing.
TEST_F(RestoreAgentTest, AnEntryThatStartsAnotherProgramIsWrittenAgainOrRemoved)
{
    const QString program = m_home.root() + QStringLiteral("/build/brivel");
    const QString linkToProgram = m_home.root() + QStringLiteral("/bin/brivel");
    const QString oldProgram = m_home.root() + QStringLiteral("/old build/brivel");
    QDir().mkpath(m_home.root() + QStringLiteral("/bin"));
    QDir().mkpath(QFileInfo(program).path());
    QFile(program).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(program, linkToProgram));
    AutostartEntry entry(SystemRestoreHelperService::entryFileName());
    const auto writeEntry = [&entry](const QString &executable, const QStringList &arguments) {
        ASSERT_TRUE(
            entry.install({QStringLiteral("Another build"), QString(), executable, arguments}));
    };
    const QStringList restore{QStringLiteral("--restore-after-crash")};
    using Status = RestoreHelperService::Status;

    struct Case
    {
        const char *name;
        QString executable;
        QStringList arguments;
        Status status;
    };
    const Case cases[] = {
        {"this program", program, restore, Status::Enabled},
        {"this program through a link", linkToProgram, restore, Status::Enabled},
        {"a program that is gone", oldProgram, restore, Status::StartsAnotherProgram},
        {"this program without the switch", program, {}, Status::StartsAnotherProgram},
        {"this program with more", program, restore + QStringList{QStringLiteral("-x")},
         Status::StartsAnotherProgram},
    };
    SystemRestoreHelperService service(program);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeEntry(c.executable, c.arguments);
        EXPECT_EQ(service.status(), c.status);

        test::LogCapture log;
        AppComposition::updateRestoreAgent(true, service);
        const bool ours = c.status == Status::Enabled;
        EXPECT_EQ(entry.execArguments(), QStringList{ours ? c.executable : program} + restore);
        EXPECT_EQ(log.contains(QStringLiteral("Registered Brivel's restore helper (the system's "
                                              "dock or the file manager's icons are hidden)")),
                  !ours);

        writeEntry(c.executable, c.arguments);
        AppComposition::updateRestoreAgent(false, service);
        EXPECT_FALSE(QFile::exists(entry.path())) << "nothing to restore: no entry stays";
    }
}

TEST_F(RestoreAgentTest, TheLegacyAgentFileIsRemovedOutsideHostedRuns)
{
    const QString legacy =
        m_home.home() + QStringLiteral("/Library/LaunchAgents/com.quillforge.brivel.restore.plist");
    QDir().mkpath(QFileInfo(legacy).path());
    QFile(legacy).open(QIODevice::WriteOnly);
    CrashRestoreHelper::removeLegacyAgentFile(); // hosted: left alone
    EXPECT_TRUE(QFile::exists(legacy));
    m_home.setEnv("BRIVEL_HOSTED_RUN", std::nullopt);
    CrashRestoreHelper::removeLegacyAgentFile();
    EXPECT_FALSE(QFile::exists(legacy));
    CrashRestoreHelper::removeLegacyAgentFile(); // absent: not an error
}

} // namespace
} // namespace brivel
