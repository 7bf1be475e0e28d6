// SPDX-License-Identifier: MIT
#include "dock/takeover/SystemDockController.h"
#include "app/DockDomain.h"
#include "dock/takeover/SystemDockPreferences.h"
#include "dock/takeover/SystemDockRecord.h"
#include "foundation/ProgramRelauncher.h"
#include "foundation/Preferences.h"
#include "platform/preferences/FakePreferenceDomains.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {
namespace {

using test::kDockDomain;
const QString kAutohide = QStringLiteral("autohide");
const QString kDelay = QStringLiteral("autohide-delay");
const QString kRecordKey = QStringLiteral("systemDock.record");
const QString kDidNotChange = QStringLiteral(
    "The Dock's settings did not change; putting back what was written");
const QString kWillRetry = QStringLiteral(
    "Could not restore the Dock's settings; will retry next time");

class SystemDockControllerTest : public test::TestHomeTest
{
protected:
    std::unique_ptr<SystemDockController> makeController()
    {
        auto controller = std::make_unique<SystemDockController>(m_preferences, m_relauncher,
                                                                 SystemDockRecordStore(m_defaults));
        controller->setOnHiddenChange([this] { ++m_hiddenChanges; });
        return controller;
    }

    QVariant dock(const QString &key) const { return m_domains.copyValue(kDockDomain, key); }
    void seed(const QString &key, const QVariant &value)
    {
        m_domains.seed(kDockDomain, key, value);
    }
    QByteArray recordBytes() const { return m_defaults.object(kRecordKey).toByteArray(); }
    bool hasRecord() const { return m_defaults.contains(kRecordKey); }

    FakePreferenceDomains m_domains;
    SystemDockPreferences m_preferences{m_domains};
    ProgramRelauncher m_relauncher = ProgramRelauncher::dock();
    Preferences m_defaults{m_home.root() + QStringLiteral("/defaults.json")};
    int m_hiddenChanges = 0;
};

TEST_F(SystemDockControllerTest, HidesAnUntouchedDockAndGivesItBackWithoutItsKeys)
{
    auto controller = makeController();
    QSignalSpy hiddenSignals(controller.get(), &SystemDockController::isHiddenByBrivelChanged);
    controller->restore(); // nothing recorded: nothing touched
    EXPECT_TRUE(m_domains.writes().isEmpty());
    EXPECT_EQ(m_relauncher.relaunchCount(), 0);

    test::LogCapture capture;
    ASSERT_TRUE(controller->hide());
    EXPECT_EQ(m_defaults.object(kRecordKey).typeId(), QMetaType::QByteArray);
    EXPECT_EQ(recordBytes(), QByteArray("{}"));
    EXPECT_EQ(dock(kAutohide), QVariant(true));
    EXPECT_EQ(dock(kDelay), QVariant(1000.0));
    EXPECT_EQ(m_relauncher.relaunchCount(), 1);
    EXPECT_TRUE(capture.contains(
        QStringLiteral("Hid the system's dock (original autohide: nil, delay: nil)"),
        QStringLiteral("Dock")));
    // No program is restarted here, and the log does not claim one was.
    EXPECT_FALSE(capture.contains(QStringLiteral("Restarting")));
    EXPECT_TRUE(controller->isHiddenByBrivel());
    EXPECT_EQ(m_hiddenChanges, 1);
    EXPECT_EQ(hiddenSignals.count(), 1);

    m_domains.clearLog();
    EXPECT_TRUE(controller->hide()); // already hidden: the record wins, nothing is written
    EXPECT_TRUE(m_domains.writes().isEmpty());
    EXPECT_EQ(m_domains.synchronizeCount(), 0);
    EXPECT_EQ(m_relauncher.relaunchCount(), 1);
    EXPECT_EQ(m_hiddenChanges, 1);

    controller->restore();
    EXPECT_FALSE(dock(kAutohide).isValid());
    EXPECT_FALSE(dock(kDelay).isValid());
    EXPECT_FALSE(hasRecord());
    EXPECT_EQ(m_relauncher.relaunchCount(), 2);
    EXPECT_FALSE(controller->isHiddenByBrivel());
    EXPECT_EQ(m_hiddenChanges, 2);
    EXPECT_EQ(hiddenSignals.count(), 2);
    EXPECT_EQ(hiddenSignals.last().value(0).toBool(), false);
    EXPECT_TRUE(capture.contains(QStringLiteral("Restored the system's dock")));
}

TEST_F(SystemDockControllerTest, RecordsTheUsersValuesAndWritesThemBack)
{
    struct Case
    {
        QVariant autohide, delay;
        QByteArray record;
        QString logged;
        QVariant restoredAutohide, restoredDelay;
    };
    const Case cases[] = {
        {true, 0.0, R"({"originalAutohide":true,"originalAutohideDelay":0})",
         QStringLiteral("(original autohide: true, delay: 0)"), true, 0.0},
        {QStringLiteral("no"), QStringLiteral("0.25"),
         R"({"originalAutohide":false,"originalAutohideDelay":0.25})",
         QStringLiteral("(original autohide: false, delay: 0.25)"), false, 0.25},
        {QVariant(), 0.1, R"({"originalAutohideDelay":0.1})",
         QStringLiteral("(original autohide: nil, delay: 0.1)"), QVariant(), 0.1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record.toStdString());
        seed(kAutohide, c.autohide);
        seed(kDelay, c.delay);
        auto controller = makeController();
        test::LogCapture capture;
        ASSERT_TRUE(controller->hide());
        EXPECT_EQ(recordBytes(), c.record);
        EXPECT_TRUE(capture.contains(c.logged));

        // A later launch finds the record and knows the Dock is still to be given back.
        controller.reset();
        controller = makeController();
        EXPECT_TRUE(controller->isHiddenByBrivel());
        controller->restore();
        EXPECT_EQ(dock(kAutohide), c.restoredAutohide);
        EXPECT_EQ(dock(kDelay), c.restoredDelay);
        EXPECT_FALSE(hasRecord());
    }
}

TEST_F(SystemDockControllerTest, RecordStoreReadsADamagedRecordAsTheSystemDefaults)
{
    struct Case
    {
        QByteArray data;
        std::optional<bool> autohide;
        std::optional<double> delay;
        bool damaged;
    };
    const Case cases[] = {
        {"{}", {}, {}, false},
        {R"({"originalAutohide":true,"originalAutohideDelay":1.5})", true, 1.5, false},
        {R"({"originalAutohide":null,"originalAutohideDelay":null,"other":1})", {}, {}, false},
        {"not json", {}, {}, true},
        {"[]", {}, {}, true},
        {"", {}, {}, true},
        {R"({"originalAutohide":"yes"})", {}, {}, true},
        {R"({"originalAutohide":1})", {}, {}, true},
        {R"({"originalAutohide":true,"originalAutohideDelay":"0.5"})", {}, {}, true},
    };
    SystemDockRecordStore store(m_defaults);
    EXPECT_EQ(store.load(), std::nullopt);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data.toStdString());
        m_defaults.set(kRecordKey, c.data);
        test::LogCapture capture;
        EXPECT_EQ(store.load(), (SystemDockRecord{c.autohide, c.delay, {}, c.damaged}));
        EXPECT_EQ(
            capture.contains(QStringLiteral("The record of the dock's settings could not be read")),
            c.damaged);
    }
}

TEST_F(SystemDockControllerTest, ADamagedRecordStillMeansHiddenAndRestoresTheDefaults)
{
    seed(kAutohide, true);
    seed(kDelay, 1000.0);
    m_defaults.set(kRecordKey, QByteArray("{\"originalAutohide\":"));
    auto controller = makeController();
    EXPECT_TRUE(controller->isHiddenByBrivel());

    controller->restore();
    EXPECT_FALSE(dock(kAutohide).isValid());
    EXPECT_FALSE(dock(kDelay).isValid());
    EXPECT_FALSE(hasRecord());
    EXPECT_EQ(m_relauncher.relaunchCount(), 1);
    EXPECT_FALSE(controller->isHiddenByBrivel());
}

TEST_F(SystemDockControllerTest, AHideThatDoesNotTakePutsTheValuesBackAndForgetsTheRecord)
{
    seed(kAutohide, false);
    seed(kDelay, 0.5);
    m_domains.setReadBackWhenStored(kDockDomain, kDelay, 1000.0, 999.9999);
    auto controller = makeController();
    test::LogCapture capture;

    EXPECT_FALSE(controller->hide());
    EXPECT_EQ(dock(kAutohide), QVariant(false));
    EXPECT_EQ(dock(kDelay), QVariant(0.5));
    EXPECT_FALSE(hasRecord());
    EXPECT_FALSE(controller->isHiddenByBrivel());
    EXPECT_EQ(m_hiddenChanges, 2) << "the way back, set up before the writes and taken down again";
    EXPECT_EQ(m_relauncher.relaunchCount(), 0);
    EXPECT_TRUE(capture.contains(kDidNotChange));
}

TEST_F(SystemDockControllerTest, AHideWhoseRollbackDoesNotVerifyKeepsTheRecordForARetry)
{
    // The user's "no" is stored as text; once written back as a Boolean false the domain answers
    // true, so putting "autohide" back does not verify, while the delay's write is refused.
    seed(kAutohide, QStringLiteral("no"));
    m_domains.setReadBackWhenStored(kDockDomain, kAutohide, false, true);
    m_domains.setReadBackWhenStored(kDockDomain, kDelay, 1000.0, 999.9999);
    auto controller = makeController();
    test::LogCapture capture;

    EXPECT_FALSE(controller->hide());
    EXPECT_EQ(recordBytes(), QByteArray(R"({"originalAutohide":false})"));
    EXPECT_TRUE(controller->isHiddenByBrivel());
    EXPECT_EQ(m_hiddenChanges, 1); // the restore agent gets registered
    EXPECT_EQ(m_relauncher.relaunchCount(), 0);
    EXPECT_TRUE(capture.contains(kDidNotChange));
    EXPECT_TRUE(capture.contains(kWillRetry));

    // The retry at quit or from the restore agent gives the user's values back.
    m_domains.setReadBack(kDockDomain, kAutohide, std::nullopt);
    controller->restore();
    EXPECT_EQ(dock(kAutohide), QVariant(false));
    EXPECT_FALSE(dock(kDelay).isValid());
    EXPECT_FALSE(hasRecord());
    EXPECT_FALSE(controller->isHiddenByBrivel());

    // A domain that cannot be written at all ends the same way.
    m_domains.setSynchronizeFails(true);
    EXPECT_FALSE(controller->hide());
    EXPECT_TRUE(hasRecord());
    EXPECT_TRUE(controller->isHiddenByBrivel());
}

TEST_F(SystemDockControllerTest, ARestoreThatFailsKeepsTheRecordAndTheFlag)
{
    seed(kAutohide, true);
    seed(kDelay, 0.0);
    auto controller = makeController();
    ASSERT_TRUE(controller->hide());
    const QByteArray record = recordBytes();

    m_domains.setReadBackWhenStored(kDockDomain, kDelay, 0.0, 0.25);
    m_domains.clearLog();
    test::LogCapture capture;
    controller->restore();
    ASSERT_EQ(m_domains.writes().size(), 2); // both keys are always written
    EXPECT_EQ(m_domains.writes().at(0).key, kAutohide);
    EXPECT_EQ(m_domains.writes().at(1).key, kDelay);
    EXPECT_EQ(recordBytes(), record);
    EXPECT_TRUE(controller->isHiddenByBrivel());
    EXPECT_EQ(m_hiddenChanges, 1);
    EXPECT_EQ(m_relauncher.relaunchCount(), 1);
    EXPECT_TRUE(capture.contains(kWillRetry));
}

TEST_F(SystemDockControllerTest, ADelayThatCannotBeRecordedLeavesTheDockAlone)
{
    for (const char *text : {"inf", "nan"}) {
        SCOPED_TRACE(text);
        seed(kDelay, QString::fromLatin1(text));
        auto controller = makeController();
        test::LogCapture capture;
        EXPECT_FALSE(controller->hide());
        EXPECT_TRUE(m_domains.writes().isEmpty());
        EXPECT_FALSE(hasRecord());
        EXPECT_FALSE(controller->isHiddenByBrivel());
        EXPECT_TRUE(capture.contains(
            QStringLiteral("Could not record the Dock's settings; not changing them")));
    }
}

// Regression: a record that only reached memory let hide go on, so after a crash nothing on disk
// said what to give the Dock back.
TEST_F(SystemDockControllerTest, HideChangesNothingWhenTheRecordCannotBeWritten)
{
    // A regular file where the defaults' folder should be makes every write fail.
    QFile blocker(m_home.root() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Preferences unwritable(blocker.fileName() + QStringLiteral("/defaults.json"));
    seed(kAutohide, false);
    SystemDockController controller(m_preferences, m_relauncher, SystemDockRecordStore(unwritable));
    test::LogCapture capture;

    EXPECT_FALSE(controller.hide());

    EXPECT_TRUE(
        capture.contains(QStringLiteral("Could not record the Dock's settings; not changing them"),
                         QStringLiteral("Dock")));
    EXPECT_TRUE(m_domains.writes().isEmpty());
    EXPECT_EQ(dock(kAutohide), QVariant(false));
    EXPECT_EQ(m_relauncher.relaunchCount(), 0);
    EXPECT_FALSE(unwritable.contains(kRecordKey));
    EXPECT_FALSE(controller.isHiddenByBrivel());
}

} // namespace
} // namespace brivel
