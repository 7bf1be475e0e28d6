// SPDX-License-Identifier: MIT
#include "dock/hostdock/SystemDockController.h"
#include "dock/hostdock/SystemDockRecord.h"
#include "foundation/ProgramRelauncher.h"
#include "foundation/Preferences.h"
#include "platform/hostdesktop/HostTakeover.h"
#include "support/FakeHostSettings.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {
namespace {

const QString kRecordKey = QStringLiteral("systemDock.record");

// The controller where no desktop dock or panel was found (a window manager alone, Plasma,
// LXQt): the desktop-dock cases live in HostTakeoverControllersTest.
class SystemDockControllerTest : public test::TestHomeTest
{
protected:
    std::unique_ptr<SystemDockController> makeController(HostTakeover *host)
    {
        auto controller = std::make_unique<SystemDockController>(m_relauncher,
                                                                 SystemDockRecordStore(m_defaults));
        controller->setOnHiddenChange([this] { ++m_hiddenChanges; });
        controller->setHostTakeover(host);
        return controller;
    }
    bool hasRecord() const { return m_defaults.contains(kRecordKey); }

    test::FakeHostSettings m_settings;
    HostTakeover m_nothingFound{m_settings, {}};
    ProgramRelauncher m_relauncher = ProgramRelauncher::dock();
    Preferences m_defaults{m_home.root() + QStringLiteral("/defaults.json")};
    int m_hiddenChanges = 0;
};

TEST_F(SystemDockControllerTest, WhereNoDockIsFoundNothingIsHiddenRecordedOrClaimed)
{
    for (HostTakeover *host : {&m_nothingFound, static_cast<HostTakeover *>(nullptr)}) {
        SCOPED_TRACE(host ? "a session with no dock" : "no session read");
        auto controller = makeController(host);
        QSignalSpy hidden(controller.get(), &SystemDockController::isHiddenByBrivelChanged);
        test::LogCapture log;

        EXPECT_TRUE(controller->hide()) << "the Brivel Dock may come on";
        EXPECT_FALSE(controller->isHiddenByBrivel());
        EXPECT_FALSE(hasRecord()) << "no record, so no restore helper";
        EXPECT_EQ(hidden.count(), 0);
        EXPECT_EQ(m_hiddenChanges, 0);
        EXPECT_TRUE(log.contains(
            QStringLiteral("No dock or panel of the desktop was found; nothing of it is hidden")));
        controller->restore();
        EXPECT_FALSE(log.contains(QStringLiteral("Hid ")));
        EXPECT_FALSE(log.contains(QStringLiteral("Restored")));
        EXPECT_EQ(m_relauncher.relaunchCount(), 0);
        EXPECT_EQ(m_settings.writes, 0);
    }
}

TEST_F(SystemDockControllerTest, ARecordThatNamesNothingOnThisComputerIsForgotten)
{
    // An earlier version's record of a stand-in nothing here reads: no question, no helper.
    m_defaults.set(kRecordKey,
                   QByteArray(R"({"originalAutohide":false,"originalAutohideDelay":0.5})"));
    auto controller = makeController(&m_nothingFound);
    EXPECT_FALSE(controller->isHiddenByBrivel());
    EXPECT_FALSE(hasRecord());

    // A damaged one may hide a desktop dock that is not found now (a restore helper started
    // before it): it stays, the only way back, but asks nothing where nothing can be given back.
    m_defaults.set(kRecordKey, QByteArray("{\"host\": [tru"));
    auto later = makeController(&m_nothingFound);
    EXPECT_TRUE(later->isHiddenByBrivel());
    EXPECT_FALSE(later->hasRecordToGiveBack());
    later->restore();
    EXPECT_TRUE(later->isHiddenByBrivel());
    EXPECT_TRUE(hasRecord());
    EXPECT_EQ(m_relauncher.relaunchCount(), 0);
    EXPECT_EQ(m_settings.writes, 0);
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

} // namespace
} // namespace brivel
