// SPDX-License-Identifier: MIT
#include "app/takeover/CrashRestoreHelper.h"
#include "app/takeover/SystemTakeover.h"
#include "desktop/filemanager/FileManagerDesktopController.h"
#include "dock/hostdock/SystemDockController.h"
#include "foundation/ProgramRelauncher.h"
#include "foundation/Preferences.h"
#include "platform/hostdesktop/HostTakeover.h"
#include "platform/preferences/FilePreferenceDomains.h"
#include "support/FakeHostSettings.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

const HostSettingAddress kMode{
    HostBackend::GSettings, QStringLiteral("net.launchpad.plank.dock.settings"),
    QStringLiteral("/net/launchpad/plank/docks/dock1/"), QStringLiteral("hide-mode")};
const HostSettingAddress kDelay{
    HostBackend::GSettings, QStringLiteral("net.launchpad.plank.dock.settings"),
    QStringLiteral("/net/launchpad/plank/docks/dock1/"), QStringLiteral("unhide-delay")};
const HostSettingAddress kIcons{HostBackend::Xfconf, QStringLiteral("xfce4-desktop"), QString(),
                                QStringLiteral("/desktop-icons/style")};

// The controllers on a pretend desktop whose dock and desktop icons live in `m_settings`.
class HostTakeoverControllersTest : public test::TestHomeTest
{
protected:
    HostTakeoverControllersTest()
    {
        // The user chose a hide mode; the delay was never set (it reads as its default, 0).
        m_settings.add(kMode, {true, QStringLiteral("'dodge-maximized'")},
                       QStringLiteral("'intelligent'"));
        m_settings.add(kDelay, {false, QStringLiteral("0")}, QStringLiteral("0"));
        m_settings.add(kIcons, {true, QStringLiteral("int32 2")});
    }

    std::unique_ptr<SystemDockController> makeDock()
    {
        auto dock = std::make_unique<SystemDockController>(m_dockRelauncher,
                                                           SystemDockRecordStore(m_defaults));
        dock->setHostTakeover(&m_dockHost);
        return dock;
    }
    std::unique_ptr<FileManagerDesktopController> makeFileManager()
    {
        auto fileManager = std::make_unique<FileManagerDesktopController>(
            m_fileManagerRelauncher, FileManagerDesktopRecordStore(m_defaults));
        fileManager->setHostTakeover(&m_iconsHost);
        return fileManager;
    }
    QJsonObject storedRecord(const QString &key) const
    {
        return QJsonDocument::fromJson(m_defaults.data(key).value_or(QByteArray())).object();
    }

    test::FakeHostSettings m_settings;
    HostTakeover m_dockHost{
        m_settings,
        {QStringLiteral("Plank's auto-hide"),
         {{kMode, QStringLiteral("'auto'")}, {kDelay, QStringLiteral("1000000")}}}};
    HostTakeover m_iconsHost{
        m_settings,
        {QStringLiteral("Xfce's desktop icons"), {{kIcons, QStringLiteral("int32 0")}}}};
    ProgramRelauncher m_dockRelauncher = ProgramRelauncher::dock();
    ProgramRelauncher m_fileManagerRelauncher = ProgramRelauncher::fileManager();
    Preferences m_defaults{m_home.root() + QStringLiteral("/defaults.json")};
};

TEST_F(HostTakeoverControllersTest, TheDockIsTakenOverWhereItLivesAndGivenBackExactly)
{
    auto dock = makeDock();
    ASSERT_TRUE(dock->hide());
    EXPECT_TRUE(dock->isHiddenByBrivel());
    EXPECT_EQ(m_settings.value(kMode), (HostSettingValue{true, QStringLiteral("'auto'")}));
    EXPECT_EQ(m_settings.value(kDelay), (HostSettingValue{true, QStringLiteral("1000000")}));

    // The record names each setting's home, its exact value and whether it was set at all.
    const QJsonArray host =
        storedRecord(QStringLiteral("systemDock.record")).value("host").toArray();
    ASSERT_EQ(host.size(), 2);
    EXPECT_EQ(host[0].toObject(), (QJsonObject{{"backend", "gsettings"},
                                               {"schema", "net.launchpad.plank.dock.settings"},
                                               {"path", "/net/launchpad/plank/docks/dock1/"},
                                               {"key", "hide-mode"},
                                               {"set", true},
                                               {"value", "'dodge-maximized'"}}));
    EXPECT_EQ(host[1].toObject().value("set"), QJsonValue(false));

    // A later run (after a crash) finds the record and gives it back.
    dock.reset();
    auto later = makeDock();
    EXPECT_TRUE(later->isHiddenByBrivel());
    later->restore();
    EXPECT_FALSE(later->isHiddenByBrivel());
    EXPECT_EQ(m_settings.value(kMode),
              (HostSettingValue{true, QStringLiteral("'dodge-maximized'")}));
    EXPECT_EQ(m_settings.value(kDelay), (HostSettingValue{false, QStringLiteral("0")}))
        << "unset again";
    EXPECT_FALSE(m_defaults.contains(QStringLiteral("systemDock.record")));
    EXPECT_EQ(m_dockRelauncher.relaunchCount(), 2);
}

TEST_F(HostTakeoverControllersTest, ARecordWhoseDesktopIsGoneIsKeptUntilItIsBack)
{
    auto dock = makeDock();
    ASSERT_TRUE(dock->hide());
    // The session's desktop changed: Plank's delay setting is no longer there.
    const HostSettingValue delay = *m_settings.value(kDelay);
    m_settings.values.remove(kDelay.describe());
    test::LogCapture log;
    dock->restore();
    EXPECT_TRUE(dock->isHiddenByBrivel());
    EXPECT_TRUE(log.contains(
        QStringLiteral("Could not restore the Dock's settings; will retry next time")));
    EXPECT_EQ(m_settings.value(kMode),
              (HostSettingValue{true, QStringLiteral("'dodge-maximized'")}));
    // Only what is still to give back stays recorded.
    const QJsonArray left =
        storedRecord(QStringLiteral("systemDock.record")).value("host").toArray();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].toObject().value("key"), QJsonValue("unhide-delay"));

    m_settings.add(kDelay, delay, QStringLiteral("0"));
    dock->restore();
    EXPECT_FALSE(dock->isHiddenByBrivel());
    EXPECT_EQ(m_settings.value(kDelay), (HostSettingValue{false, QStringLiteral("0")}));
    EXPECT_FALSE(m_defaults.contains(QStringLiteral("systemDock.record")));
}

TEST_F(HostTakeoverControllersTest, TheWayBackIsSetUpOnceTheRecordIsOnDiskBeforeAnyValueChanges)
{
    // What the composition's action does: register the restore agent. At that moment the record
    // must be on disk and nothing written yet, so a crash at any later write still has both.
    auto dock = makeDock();
    auto fileManager = makeFileManager();
    QList<std::pair<int, bool>> dockCalls, fileManagerCalls; // writes so far, record on disk
    const auto onDisk = [&](const QString &key) {
        return Preferences(m_home.root() + QStringLiteral("/defaults.json")).contains(key);
    };
    dock->setOnHiddenChange([&] {
        dockCalls.append({m_settings.writes, onDisk(QStringLiteral("systemDock.record"))});
    });
    fileManager->setOnHiddenChange([&] {
        fileManagerCalls.append(
            {m_settings.writes, onDisk(QStringLiteral("finderDesktop.record"))});
    });
    ASSERT_TRUE(dock->hide());
    fileManager->hide();
    EXPECT_EQ(dockCalls, (QList<std::pair<int, bool>>{{0, true}}));
    EXPECT_EQ(fileManagerCalls, (QList<std::pair<int, bool>>{{2, true}}))
        << "after the Dock's two writes only";
}

TEST_F(HostTakeoverControllersTest, AWriteTheDockRefusesPutsBackWhatWasWritten)
{
    m_settings.refused.insert(kDelay.describe());
    auto dock = makeDock();
    QList<bool> changes;
    dock->setOnHiddenChange([&] { changes.append(dock->isHiddenByBrivel()); });
    EXPECT_FALSE(dock->hide());
    EXPECT_FALSE(dock->isHiddenByBrivel());
    EXPECT_EQ(changes, (QList<bool>{true, false})) << "the way back, set up and taken down again";
    EXPECT_EQ(m_settings.value(kMode),
              (HostSettingValue{true, QStringLiteral("'dodge-maximized'")}));
    EXPECT_FALSE(m_defaults.contains(QStringLiteral("systemDock.record")));
}

TEST_F(HostTakeoverControllersTest, ARecordOfTheStandInIsForgottenEvenWithADockFound)
{
    // Stored by an earlier version, before the desktop's own dock was taken over: it holds no
    // setting of this computer, so nothing is hidden under it and nothing is written back.
    m_defaults.set(QStringLiteral("systemDock.record"),
                   QByteArray(R"({"originalAutohide":false})"));
    m_defaults.set(QStringLiteral("finderDesktop.record"),
                   QByteArray(R"({"originalCreateDesktop":true})"));
    auto dock = makeDock();
    auto fileManager = makeFileManager();
    EXPECT_FALSE(dock->isHiddenByBrivel());
    EXPECT_FALSE(fileManager->isHiddenByBrivel());
    EXPECT_TRUE(fileManager->fileManagerDrawsIcons());
    EXPECT_FALSE(m_defaults.contains(QStringLiteral("systemDock.record")));
    EXPECT_FALSE(m_defaults.contains(QStringLiteral("finderDesktop.record")));
    EXPECT_EQ(m_settings.writes, 0);
}

// Regression: a record that only reached memory let hide go on, so after a crash nothing on disk
// said what to give back.
TEST_F(HostTakeoverControllersTest, HideChangesNothingWhenTheRecordCannotBeWritten)
{
    // A regular file where the defaults' folder should be makes every write fail.
    QFile blocker(m_home.root() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Preferences unwritable(blocker.fileName() + QStringLiteral("/defaults.json"));
    SystemDockController dock(m_dockRelauncher, SystemDockRecordStore(unwritable));
    dock.setHostTakeover(&m_dockHost);
    FileManagerDesktopController fileManager(m_fileManagerRelauncher,
                                             FileManagerDesktopRecordStore(unwritable));
    fileManager.setHostTakeover(&m_iconsHost);
    test::LogCapture log;

    EXPECT_FALSE(dock.hide());
    fileManager.hide();

    EXPECT_TRUE(
        log.contains(QStringLiteral("Could not record the Dock's settings; not changing them")));
    EXPECT_TRUE(log.contains(
        QStringLiteral("Could not record the file manager's desktop setting; not changing it")));
    EXPECT_EQ(m_settings.writes, 0);
    EXPECT_FALSE(dock.isHiddenByBrivel());
    EXPECT_FALSE(fileManager.isHiddenByBrivel());
    EXPECT_TRUE(fileManager.fileManagerDrawsIcons());
}

TEST_F(HostTakeoverControllersTest, TheFileManagersIconsAreTurnedOffAndBack)
{
    auto fileManager = makeFileManager();
    fileManager->hide();
    EXPECT_TRUE(fileManager->isHiddenByBrivel());
    EXPECT_FALSE(fileManager->fileManagerDrawsIcons());
    EXPECT_EQ(m_settings.value(kIcons), (HostSettingValue{true, QStringLiteral("int32 0")}));
    const QJsonArray host =
        storedRecord(QStringLiteral("finderDesktop.record")).value("host").toArray();
    ASSERT_EQ(host.size(), 1);
    EXPECT_EQ(host[0].toObject().value("value"), QJsonValue("int32 2"));

    fileManager->restore();
    EXPECT_FALSE(fileManager->isHiddenByBrivel());
    EXPECT_TRUE(fileManager->fileManagerDrawsIcons());
    EXPECT_EQ(m_settings.value(kIcons), (HostSettingValue{true, QStringLiteral("int32 2")}));
    EXPECT_FALSE(m_defaults.contains(QStringLiteral("finderDesktop.record")));
}

// A desktop where no program draws icons (a window manager alone): nothing is turned off or
// recorded, and nothing but Brivel's layer draws the Desktop's items, so the layer must not think
// another program does.
TEST_F(HostTakeoverControllersTest, WithNoProgramDrawingIconsNothingIsTurnedOffOrRecorded)
{
    HostTakeover none{m_settings, {}};
    FileManagerDesktopController fileManager(m_fileManagerRelauncher,
                                             FileManagerDesktopRecordStore(m_defaults));
    int hiddenChanges = 0;
    fileManager.setOnHiddenChange([&] { ++hiddenChanges; });
    fileManager.setHostTakeover(&none);
    EXPECT_FALSE(fileManager.fileManagerDrawsIcons()) << "at the start";
    test::LogCapture log;
    fileManager.hide();
    EXPECT_FALSE(fileManager.isHiddenByBrivel());
    EXPECT_FALSE(m_defaults.contains(QStringLiteral("finderDesktop.record")));
    EXPECT_EQ(hiddenChanges, 0) << "no restore helper for nothing";
    EXPECT_TRUE(log.contains(QStringLiteral(
        "No program drawing the desktop's icons was found; nothing of it is turned off")));
    EXPECT_FALSE(log.contains(QStringLiteral("Turned off")));
    fileManager.restore();
    EXPECT_FALSE(fileManager.fileManagerDrawsIcons()) << "after the restore";
    EXPECT_FALSE(log.contains(QStringLiteral("Restored")));
    EXPECT_EQ(m_settings.writes, 0);
}

TEST_F(HostTakeoverControllersTest, TheFileManagersFlagsActOnlyOnChange)
{
    auto fileManager = makeFileManager();
    QSignalSpy draws(fileManager.get(),
                     &FileManagerDesktopController::fileManagerDrawsIconsChanged);
    int hiddenChanges = 0;
    fileManager->setOnHiddenChange([&] { ++hiddenChanges; });
    bool seenInAction = true;
    fileManager->setOnDrawsIconsChange(
        [&](bool) { seenInAction = fileManager->fileManagerDrawsIcons(); });

    fileManager->setFileManagerDrawsIcons(true);
    fileManager->setIsHiddenByBrivel(false);
    EXPECT_EQ(draws.count(), 0);
    EXPECT_EQ(hiddenChanges, 0);

    fileManager->setFileManagerDrawsIcons(false);
    EXPECT_EQ(draws.count(), 1);
    EXPECT_FALSE(seenInAction) << "the action sees the new value";
}

TEST_F(HostTakeoverControllersTest, WithTheRecordLostWhatHoldsBrivelsValuesGetsTheDesktopsDefaults)
{
    // A run hid Plank and the desktop's icons, then its record was lost: garbage, or no record
    // at all (a crash before it reached the disk of an earlier version).
    m_settings.values[kMode.describe()] = {true, QStringLiteral("'auto'")};
    m_settings.values[kDelay.describe()] = {true, QStringLiteral("1000000")};
    m_settings.values[kIcons.describe()] = {true, QStringLiteral("int32 0")};
    m_defaults.set(QStringLiteral("systemDock.record"), QByteArray("{\"host\": [tru"));
    m_defaults.set(QStringLiteral("finderDesktop.record"), QByteArray());
    test::LogCapture log;
    auto dock = makeDock();
    auto fileManager = makeFileManager();
    ASSERT_TRUE(dock->isHiddenByBrivel());
    dock->restore();
    fileManager->restore();
    EXPECT_TRUE(log.contains(QStringLiteral("could not be read")));
    EXPECT_FALSE(log.contains(QStringLiteral("macOS")));
    EXPECT_EQ(m_settings.value(kMode), (HostSettingValue{false, QStringLiteral("'intelligent'")}));
    EXPECT_EQ(m_settings.value(kDelay), (HostSettingValue{false, QStringLiteral("0")}));
    EXPECT_EQ(m_settings.value(kIcons)->isSet, false);
    EXPECT_FALSE(dock->isHiddenByBrivel());
    EXPECT_FALSE(fileManager->isHiddenByBrivel());

    // The next run finds Brivel's values left by a run whose record is gone altogether: they
    // are never recorded as the user's, so giving back does not keep Plank hidden for good.
    m_settings.values[kMode.describe()] = {true, QStringLiteral("'auto'")};
    m_settings.values[kDelay.describe()] = {true, QStringLiteral("1000000")};
    ASSERT_TRUE(dock->hide());
    dock->restore();
    EXPECT_EQ(m_settings.value(kMode), (HostSettingValue{false, QStringLiteral("'intelligent'")}));
    EXPECT_EQ(m_settings.value(kDelay), (HostSettingValue{false, QStringLiteral("0")}));
}

TEST_F(HostTakeoverControllersTest, StoredHostRecordsThatDoNotDecodeCountAsDamaged)
{
    const struct
    {
        const char *name;
        QByteArray json;
    } cases[] = {
        {"unknown backend",
         R"({"host":[{"backend":"kconfig","schema":"a","key":"b","set":false}]})"},
        {"set without its value",
         R"({"host":[{"backend":"xfconf","schema":"a","key":"/b","set":true}]})"},
        {"not a list", R"({"host":{}})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(
            SystemDockRecord::fromJson(QJsonDocument::fromJson(c.json).object()).has_value());
        EXPECT_FALSE(FileManagerDesktopRecord::fromJson(QJsonDocument::fromJson(c.json).object())
                         .has_value());
    }
}

TEST_F(HostTakeoverControllersTest, AfterAnotherDesktopsSessionWhatRunsNowIsHiddenBesideTheRecord)
{
    // A run in a session whose dock was Plank's second dock was killed; Brivel now starts where
    // the first one runs, and the user keeps the Brivel Dock: the one that runs is hidden too.
    const HostSettingAddress otherMode{kMode.backend, kMode.schema,
                                       QStringLiteral("/net/launchpad/plank/docks/dock2/"),
                                       kMode.key};
    m_settings.add(otherMode, {true, QStringLiteral("'auto'")}, QStringLiteral("'intelligent'"));
    const HostSettingRecord earlier{otherMode, {true, QStringLiteral("'window-dodge'")}};
    SystemDockRecord record;
    record.host = {earlier};
    ASSERT_TRUE(SystemDockRecordStore(m_defaults).save(record));

    auto dock = makeDock();
    ASSERT_TRUE(dock->hasRecordToGiveBack());
    ASSERT_TRUE(dock->hide());
    EXPECT_EQ(m_settings.value(kMode), (HostSettingValue{true, QStringLiteral("'auto'")}));
    EXPECT_EQ(m_settings.value(kDelay), (HostSettingValue{true, QStringLiteral("1000000")}));
    const std::optional<SystemDockRecord> both = SystemDockRecordStore(m_defaults).load();
    ASSERT_TRUE(both);
    ASSERT_EQ(both->host.size(), 3);
    EXPECT_EQ(both->host.constFirst(), earlier) << "the earlier record is kept as it was";

    // Nothing beyond the record is left: hiding again writes nothing.
    const int writes = m_settings.writes;
    ASSERT_TRUE(dock->hide());
    EXPECT_EQ(m_settings.writes, writes);

    dock->restore();
    EXPECT_FALSE(dock->isHiddenByBrivel());
    EXPECT_EQ(m_settings.value(otherMode),
              (HostSettingValue{true, QStringLiteral("'window-dodge'")}));
    EXPECT_EQ(m_settings.value(kMode),
              (HostSettingValue{true, QStringLiteral("'dodge-maximized'")}));
    EXPECT_EQ(m_settings.value(kDelay), (HostSettingValue{false, QStringLiteral("0")}));
}

TEST_F(HostTakeoverControllersTest, ADefaultsFileThatCannotBeReadKeepsTheWayBackUntilItIsUsed)
{
    // Brivel hid Plank and the desktop's icons, then was killed, and the file that held the
    // records was left empty or cut short (a full disk, a crash of the file system).
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {{"empty", ""}, {"cut short", "{\"systemDock.record\": {\"$data\": \"eyJob3N0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_home.root() + QStringLiteral("/lost/defaults.json");
        QDir(m_home.root() + QStringLiteral("/lost")).removeRecursively();
        QDir().mkpath(m_home.root() + QStringLiteral("/lost"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        std::unique_ptr<test::FakeHostSettings> settings =
            test::FakeHostSettings::plankAndXfdesktop();
        test::FakeHostSettings *host = settings.get();
        for (const auto &[key, value] : {std::pair{kMode, QStringLiteral("'auto'")},
                                         std::pair{kDelay, QStringLiteral("1000000")},
                                         std::pair{kIcons, QStringLiteral("int32 0")}})
            host->values[key.describe()] = {true, value};

        FilePreferenceDomains domains;
        {
            // A restore helper started before the desktop's dock and icons: nothing is found, so
            // nothing can be given back yet, and the way back stays.
            Preferences defaults(path);
            ASSERT_TRUE(defaults.lostItsFile());
            SystemTakeover takeover(defaults, std::make_unique<test::FakeHostSettings>(),
                                    HostDesktopSession{});
            test::LogCapture log;
            CrashRestoreHelper::restoreSystem(takeover.dock(), takeover.fileManager());
            EXPECT_TRUE(CrashRestoreHelper::isRestoreAgentNeeded(defaults));
            EXPECT_FALSE(log.contains(QStringLiteral("Restored this computer")));
            EXPECT_TRUE(log.contains(QStringLiteral("could not be given back yet")));
        }
        // At the next login they are found: what holds Brivel's values gets the defaults.
        Preferences defaults(path);
        EXPECT_FALSE(defaults.lostItsFile());
        SystemTakeover takeover(defaults, std::move(settings),
                                test::FakeHostSettings::plankAndXfdesktopSession());
        ASSERT_TRUE(takeover.dock().isHiddenByBrivel());
        ASSERT_TRUE(takeover.fileManager().isHiddenByBrivel());
        test::LogCapture log;
        CrashRestoreHelper::restoreSystem(takeover.dock(), takeover.fileManager());
        EXPECT_TRUE(log.contains(QStringLiteral("Restored this computer")));
        EXPECT_FALSE(CrashRestoreHelper::isRestoreAgentNeeded(defaults));
        EXPECT_EQ(host->value(kMode)->isSet, false);
        EXPECT_EQ(host->value(kDelay)->isSet, false);
        EXPECT_EQ(host->value(kIcons)->isSet, false);
    }
}

} // namespace
} // namespace brivel
