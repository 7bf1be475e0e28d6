// SPDX-License-Identifier: MIT
#include "dock/DockModelRig.h"

#include "dock/hostdock/SystemDockController.h"
#include "dock/hostdock/HostDockReading.h"
#include "foundation/ProgramRelauncher.h"
#include "dock/window/BrivelDockController.h"
#include "dock/window/DockWindowControlling.h"
#include "platform/hostdesktop/HostTakeover.h"
#include "support/FakeHostSettings.h"
#include "support/FakePrompter.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::DockModelRig;

/// A window controller that only records what it is asked, in order, into a shared list.
class RecordingDockWindows final : public DockWindowControlling
{
public:
    RecordingDockWindows(QStringList &events, DockVisibilityMode mode)
        : m_events(events)
        , m_mode(mode)
    {
    }

    DockVisibilityMode mode() const override { return m_mode; }
    void setMode(DockVisibilityMode mode) override
    {
        m_events.append(QStringLiteral("mode ") + rawValue(mode));
        m_mode = mode;
    }
    void setMode(DockVisibilityMode mode, bool animated) override
    {
        m_events.append(QStringLiteral("animated %1 %2").arg(rawValue(mode)).arg(animated));
        m_mode = mode;
    }
    void on() override { m_events.append(QStringLiteral("on")); }
    void off() override { m_events.append(QStringLiteral("off")); }

private:
    QStringList &m_events;
    DockVisibilityMode m_mode;
};

/// Plank as the app reads it at start, with the launchers, icon size and auto-hide a test gives
/// it in `layout`.
class PlankReading final : public SystemDockReading
{
public:
    std::optional<bool> autohide() const override { return reading().autohide(); }
    std::optional<double> autohideDelay() const override { return reading().autohideDelay(); }
    std::optional<double> tileSize() const override { return reading().tileSize(); }
    std::optional<double> largeSize() const override { return reading().largeSize(); }
    std::optional<bool> magnification() const override { return reading().magnification(); }
    DockOrientation orientation() const override { return reading().orientation(); }
    QVariantMap persistentApps() const override { return reading().persistentApps(); }

    HostDockLayout layout{QStringLiteral("Plank"), {}, {}, {}, {}};

    void addLauncher(const QString &path, const QString &name)
    {
        DesktopEntry entry;
        entry.path = path;
        entry.name = name;
        layout.launchers.append(entry);
    }

private:
    HostDockReading reading() const { return HostDockReading(layout); }
};

// Plank's hide mode, the desktop dock this test's session has.
const HostSettingAddress kPlankHideMode{
    HostBackend::GSettings, QStringLiteral("net.launchpad.plank.dock.settings"),
    QStringLiteral("/net/launchpad/plank/docks/dock1/"), QStringLiteral("hide-mode")};

class BrivelDockControllerTest : public test::TestHomeTest
{
protected:
    BrivelDockControllerTest()
    {
        m_systemDock.setHostTakeover(&m_dockHost);
        // The world the composition would report as on screen.
        m_controller.setCurrentWorldID([this] { return m_worldOnScreen; });
    }

    BrivelDockController::Dependencies dependencies()
    {
        BrivelDockController::Dependencies deps;
        deps.systemDock = &m_systemDock;
        deps.systemDockReader = &m_plank;
        deps.pinStore = &m_pinStore;
        deps.prompter = &m_prompter;
        deps.defaults = &rig.defaults;
        deps.running = {[this] { m_events.append(QStringLiteral("running start")); },
                        [this] { m_events.append(QStringLiteral("running stop")); }};
        deps.trash = {[this] { m_events.append(QStringLiteral("trash start")); },
                      [this] { m_events.append(QStringLiteral("trash stop")); }};
        deps.makeModel = [this](DockPinList pins, DockOrientation orientation,
                                std::optional<double> tileSize) {
            m_events.append(QStringLiteral("model"));
            m_madeTileSize = tileSize;
            DockModel::Dependencies modelDeps = rig.dependencies(true, tileSize);
            modelDeps.store = &m_pinStore;
            return std::make_unique<DockModel>(std::move(pins), orientation, std::move(modelDeps));
        };
        deps.makeWindows = [this](DockModel &) {
            return std::make_unique<RecordingDockWindows>(m_events, m_windowsStartMode);
        };
        return deps;
    }

    /// The controller as the composition builds it; made anew to model a new launch.
    std::unique_ptr<BrivelDockController> makeController()
    {
        auto controller = std::make_unique<BrivelDockController>(dependencies());
        controller->setCurrentWorldID([this] { return m_worldOnScreen; });
        return controller;
    }

    /// Leaves the desktop's dock hidden by an earlier run that recorded the user's values.
    void leaveSystemDockHidden()
    {
        SystemDockController earlier(m_relauncher, SystemDockRecordStore(rig.defaults));
        earlier.setHostTakeover(&m_dockHost);
        ASSERT_TRUE(earlier.hide());
        ASSERT_TRUE(earlier.isHiddenByBrivel());
    }
    std::unique_ptr<SystemDockController> makeSystemDock()
    {
        auto systemDock = std::make_unique<SystemDockController>(
            m_relauncher, SystemDockRecordStore(rig.defaults));
        systemDock->setHostTakeover(&m_dockHost);
        return systemDock;
    }
    QString plankHideMode() const { return m_settings.value(kPlankHideMode)->value; }

    QVariant stored(const QString &key) const { return rig.defaults.object(key); }

    DockModelRig rig{m_home.root()};
    PlankReading m_plank;
    test::FakeHostSettings m_settings = [] {
        test::FakeHostSettings settings;
        settings.add(kPlankHideMode, {true, QStringLiteral("'intelligent'")},
                     QStringLiteral("'intelligent'"));
        return settings;
    }();
    HostTakeover m_dockHost{
        m_settings,
        {QStringLiteral("Plank's auto-hide"), {{kPlankHideMode, QStringLiteral("'auto'")}}}};
    ProgramRelauncher m_relauncher = ProgramRelauncher::dock();
    SystemDockController m_systemDock{m_relauncher, SystemDockRecordStore(rig.defaults)};
    bool m_setAsideFails = false;
    DockPinStore m_pinStore{rig.store.filePath(),
                            [this](const QString &path, QString *error) -> std::optional<QString> {
                                if (m_setAsideFails) {
                                    *error = QStringLiteral("refused by the test");
                                    return std::nullopt;
                                }
                                const QString aside = path + QStringLiteral(".aside");
                                return QFile::rename(path, aside) ? std::optional(aside)
                                                                  : std::nullopt;
                            }};
    test::FakePrompter m_prompter;
    QStringList m_events;
    std::optional<double> m_madeTileSize;
    DockVisibilityMode m_windowsStartMode = DockVisibilityMode::AlwaysShow;
    std::optional<QString> m_worldOnScreen;
    BrivelDockController m_controller{dependencies()};
};

TEST_F(BrivelDockControllerTest, FirstStartImportsTheSystemDockAndHidesIt)
{
    m_plank.addLauncher(QStringLiteral("/apps/a.desktop"), QStringLiteral("A"));
    m_plank.addLauncher(QStringLiteral("/apps/b.desktop"), QStringLiteral("B"));
    m_plank.layout.iconSize = 48;
    rig.defaults.set(BrivelDockController::enabledKey(), true);
    test::LogCapture log;
    QSignalSpy enabled(&m_controller, &BrivelDockController::isEnabledChanged);

    m_controller.start();

    const std::optional<DockPinList> saved = DockPinStore(m_pinStore.filePath()).load().pins;
    ASSERT_TRUE(saved);
    QStringList paths;
    for (const DockPin &pin : saved->apps)
        paths.append(pin.path);
    EXPECT_EQ(paths,
              (QStringList{DockPin::standardizedPath(Workspace::fileManagerBundlePath()),
                           QStringLiteral("/apps/a.desktop"), QStringLiteral("/apps/b.desktop")}));
    EXPECT_TRUE(log.contains(QStringLiteral("Imported 3 apps and 0 folders from the Dock"),
                             QStringLiteral("Dock")));
    ASSERT_TRUE(m_controller.model());
    EXPECT_EQ(m_controller.model()->pins(), *saved);
    EXPECT_EQ(m_madeTileSize, 48.0);
    EXPECT_EQ(m_events, (QStringList{QStringLiteral("model"), QStringLiteral("running start"),
                                     QStringLiteral("trash start"), QStringLiteral("on")}));
    EXPECT_TRUE(m_controller.isEnabled());
    EXPECT_EQ(enabled.count(), 1);
    EXPECT_TRUE(m_systemDock.isHiddenByBrivel());
    EXPECT_TRUE(m_prompter.requests.isEmpty());
    EXPECT_EQ(stored(BrivelDockController::enabledKey()), true);
}

TEST_F(BrivelDockControllerTest, APreparedStartShowsTheModelWhosePicturesWereReadMeanwhile)
{
    DockPinList pins;
    pins.apps = {
        DockPin{DockPinKind::App, QStringLiteral("/apps/a.desktop"), {}, QStringLiteral("A")},
        DockPin{DockPinKind::App, QStringLiteral("/apps/b.desktop"), {}, QStringLiteral("B")}};
    pins.folders = {
        DockPin{DockPinKind::Folder, QStringLiteral("/home/u/Work"), {}, QStringLiteral("Work")}};
    ASSERT_TRUE(m_pinStore.save(pins));
    rig.defaults.set(BrivelDockController::enabledKey(), true);

    m_controller.prepareToStart();
    EXPECT_EQ(m_events, QStringList{QStringLiteral("model")});
    EXPECT_FALSE(m_controller.model()) << "prepared, not shown";
    EXPECT_EQ(rig.workspace.iconForFileCalls, 0) << "nothing is read in the turn that prepares";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_controller.isPreparing(); }, 5000));
    const int reads = rig.workspace.iconForFileCalls;
    EXPECT_GE(reads, 3);

    m_controller.start();
    EXPECT_EQ(m_events, (QStringList{QStringLiteral("model"), QStringLiteral("running start"),
                                     QStringLiteral("trash start"), QStringLiteral("on")}));
    ASSERT_TRUE(m_controller.model());
    const DockSections sections = m_controller.model()->sections();
    for (const DockTile &tile : sections.apps + sections.others)
        m_controller.model()->icons().icon(tile);
    EXPECT_EQ(rig.workspace.iconForFileCalls, reads) << "the shown Dock reads no picture again";
}

TEST_F(BrivelDockControllerTest, NothingIsPreparedWhereTheStartLeavesTheDockOffOrAsksFirst)
{
    m_controller.prepareToStart();
    EXPECT_TRUE(m_events.isEmpty());

    rig.defaults.set(BrivelDockController::enabledKey(), true);
    leaveSystemDockHidden();
    m_controller.prepareToStart();
    EXPECT_TRUE(m_events.isEmpty());
    EXPECT_FALSE(m_controller.isPreparing());
}

TEST_F(BrivelDockControllerTest, AnImportOverAnUnreadableDockFileShowsButIsNotSaved)
{
    m_plank.addLauncher(QStringLiteral("/apps/a.desktop"), QStringLiteral("A"));
    QFile file(m_pinStore.filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not json");
    file.close();
    m_setAsideFails = true;
    rig.defaults.set(BrivelDockController::enabledKey(), true);
    test::LogCapture log;

    m_controller.start();

    ASSERT_TRUE(m_controller.model());
    EXPECT_EQ(m_controller.model()->pins().apps.size(), 2); // Finder and A
    EXPECT_TRUE(log.contains(QStringLiteral("Could not save the imported dock: ")));
    EXPECT_FALSE(log.contains(QStringLiteral("Imported ")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not json");
}

TEST_F(BrivelDockControllerTest, ALeftoverRecordAsksWhetherToRestoreTheSystemDock)
{
    for (const bool restore : {true, false}) {
        for (const bool wasEnabled : {true, false}) {
            SCOPED_TRACE(testing::Message() << "restore " << restore << ", enabled " << wasEnabled);
            rig.defaults.set(BrivelDockController::enabledKey(), wasEnabled);
            leaveSystemDockHidden();
            std::unique_ptr<SystemDockController> systemDock = makeSystemDock();
            BrivelDockController::Dependencies deps = dependencies();
            deps.systemDock = systemDock.get();
            BrivelDockController controller(deps);
            m_prompter.requests.clear();
            m_prompter.confirms = restore;
            const int relaunches = m_relauncher.relaunchCount();
            const int writes = m_settings.writes;
            test::LogCapture log;

            controller.start();

            ASSERT_EQ(m_prompter.requests.size(), 1);
            EXPECT_EQ(
                m_prompter.requests.first(),
                (ConfirmationRequest{
                    QStringLiteral("Restore the system dock?"),
                    QStringLiteral(
                        "Brivel didn’t quit normally last time, so your desktop’s own dock "
                        "or panel is still hidden. Restoring brings it back and turns the "
                        "Brivel Dock off. If you keep the Brivel Dock, your own dock comes "
                        "back when Brivel quits."),
                    QStringLiteral("Restore System Dock"), QStringLiteral("Keep Brivel Dock")}));
            EXPECT_FALSE(m_prompter.offeredDontAskAgain);
            EXPECT_TRUE(log.contains(
                QStringLiteral("The system's dock was left hidden by a previous session")));
            EXPECT_EQ(stored(BrivelDockController::enabledKey()), !restore);
            EXPECT_EQ(controller.isEnabled(), !restore);
            if (restore) {
                EXPECT_FALSE(systemDock->recordStore().load());
                EXPECT_EQ(plankHideMode(), QStringLiteral("'intelligent'"));
                EXPECT_EQ(m_relauncher.relaunchCount(), relaunches + 1);
            } else {
                // Still hidden under the old record: nothing written, no restart.
                EXPECT_TRUE(systemDock->recordStore().load());
                EXPECT_EQ(m_settings.writes, writes);
                EXPECT_EQ(m_relauncher.relaunchCount(), relaunches);
                controller.tearDownDock();
                systemDock->restore();
            }
        }
    }
}

TEST_F(BrivelDockControllerTest, AQuitWhileTheLeftoverRecordsQuestionIsOpenSetsNothingUp)
{
    rig.defaults.set(BrivelDockController::enabledKey(), true);
    leaveSystemDockHidden();
    std::unique_ptr<SystemDockController> systemDock = makeSystemDock();
    BrivelDockController::Dependencies deps = dependencies();
    deps.systemDock = systemDock.get();
    BrivelDockController controller(deps);
    m_prompter.quitting = true;
    const int writes = m_settings.writes;

    controller.start();

    EXPECT_FALSE(controller.isEnabled()) << "no Dock made on the way out";
    EXPECT_EQ(stored(BrivelDockController::enabledKey()), true) << "the user's switch as it was";
    EXPECT_TRUE(systemDock->recordStore().load())
        << "the quit gives the system dock back, not the question";
    EXPECT_EQ(m_settings.writes, writes);
}

TEST_F(BrivelDockControllerTest, AFailingHideLeavesTheDockOff)
{
    m_settings.refused.insert(kPlankHideMode.describe());
    rig.defaults.set(BrivelDockController::consentedKey(), true);
    test::LogCapture log;

    m_controller.setEnabledByUser(true);

    EXPECT_TRUE(log.contains(
        QStringLiteral("Could not prepare the system's dock; leaving the Brivel Dock off")));
    EXPECT_FALSE(m_controller.isEnabled());
    EXPECT_FALSE(m_controller.model());
    EXPECT_EQ(m_events.mid(m_events.size() - 3),
              (QStringList{QStringLiteral("off"), QStringLiteral("running stop"),
                           QStringLiteral("trash stop")}));
    EXPECT_FALSE(stored(BrivelDockController::enabledKey()).isValid());
    EXPECT_FALSE(stored(BrivelDockController::userOffForWorldKey()).isValid());

    // At launch the switch itself goes off.
    rig.defaults.set(BrivelDockController::enabledKey(), true);
    auto relaunched = makeController();
    relaunched->start();
    EXPECT_FALSE(relaunched->isEnabled());
    EXPECT_EQ(stored(BrivelDockController::enabledKey()), false);
}

TEST_F(BrivelDockControllerTest, TurningOnAsksForConsentOnce)
{
    m_prompter.confirms = false;
    m_controller.setEnabledByUser(true);
    ASSERT_EQ(m_prompter.requests.size(), 1);
    EXPECT_EQ(m_prompter.requests.first(),
              (ConfirmationRequest{
                  QStringLiteral("Use the Brivel Dock?"),
                  QStringLiteral("Brivel will show its own themed Dock and hide your desktop’s own "
                                 "dock or panel while it’s on, by turning on its automatic hiding "
                                 "with a long delay. No other setting of that dock changes.\n\n"
                                 "Turning the Brivel Dock off, or quitting Brivel, puts your own "
                                 "dock back exactly as it was."),
                  QStringLiteral("Use Brivel Dock"), QStringLiteral("Cancel")}));
    EXPECT_FALSE(m_controller.isEnabled());
    EXPECT_TRUE(m_events.isEmpty());
    EXPECT_FALSE(stored(BrivelDockController::consentedKey()).isValid());

    m_prompter.confirms = true;
    m_controller.setEnabledByUser(true);
    EXPECT_EQ(m_prompter.requests.size(), 2);
    EXPECT_TRUE(m_controller.isEnabled());
    EXPECT_EQ(stored(BrivelDockController::consentedKey()), true);
    EXPECT_EQ(stored(BrivelDockController::enabledKey()), true);

    m_controller.setEnabledByUser(false);
    m_controller.setEnabledByUser(true);
    EXPECT_EQ(m_prompter.requests.size(), 2);
    EXPECT_TRUE(m_controller.isEnabled());
}

TEST_F(BrivelDockControllerTest, TurningOffForAWorldKeepsThatWorldFromTurningItOn)
{
    rig.defaults.set(BrivelDockController::enabledKey(), true);
    m_controller.start();
    ASSERT_TRUE(m_controller.isEnabled());
    m_worldOnScreen = QStringLiteral("w1");

    m_controller.setEnabledByUser(false);
    EXPECT_FALSE(m_controller.isEnabled());
    EXPECT_FALSE(m_systemDock.isHiddenByBrivel());
    EXPECT_EQ(stored(BrivelDockController::enabledKey()), false);
    EXPECT_EQ(stored(BrivelDockController::userOffForWorldKey()), QStringLiteral("w1"));

    EXPECT_FALSE(m_controller.worldApplied(QStringLiteral("w1")));
    EXPECT_FALSE(m_controller.isEnabled());

    EXPECT_TRUE(m_controller.worldApplied(QStringLiteral("w2")));
    EXPECT_TRUE(m_controller.isEnabled());
    EXPECT_TRUE(m_prompter.requests.isEmpty());
    EXPECT_FALSE(stored(BrivelDockController::userOffForWorldKey()).isValid());
    EXPECT_EQ(stored(BrivelDockController::consentedKey()), true);
    // While up, a world changes nothing.
    EXPECT_FALSE(m_controller.worldApplied(QStringLiteral("w3")));

    // With no world on screen the record is the empty string, which no world matches.
    m_worldOnScreen.reset();
    m_controller.setEnabledByUser(false);
    EXPECT_EQ(stored(BrivelDockController::userOffForWorldKey()), QString());
    EXPECT_TRUE(m_controller.worldApplied(QStringLiteral("w1")));
}

TEST_F(BrivelDockControllerTest, TurnOffAndTearDownTouchDifferentThings)
{
    rig.defaults.set(BrivelDockController::consentedKey(), true);
    m_controller.setEnabledByUser(true);
    ASSERT_TRUE(m_systemDock.isHiddenByBrivel());

    // Quitting: down, but the switch stays on and Apple's Dock is the delegate's to restore.
    m_controller.tearDownDock();
    EXPECT_FALSE(m_controller.isEnabled());
    EXPECT_TRUE(m_systemDock.isHiddenByBrivel());
    EXPECT_EQ(stored(BrivelDockController::enabledKey()), true);
    m_controller.tearDownDock(); // safe when down

    m_controller.setEnabledByUser(true);
    rig.defaults.set(BrivelDockController::userOffForWorldKey(), QStringLiteral("w1"));
    m_controller.turnOff();
    EXPECT_FALSE(m_controller.isEnabled());
    EXPECT_FALSE(m_systemDock.isHiddenByBrivel());
    EXPECT_EQ(stored(BrivelDockController::enabledKey()), false);
    EXPECT_FALSE(stored(BrivelDockController::userOffForWorldKey()).isValid());
}

struct DerivedModeCase
{
    const char *name;
    std::optional<std::optional<bool>> recordedAutohide; // outer none: no record
    std::optional<bool> currentAutohide;
    DockVisibilityMode want;
};

void PrintTo(const DerivedModeCase &c, std::ostream *os)
{
    *os << c.name;
}

class BrivelDockDerivedMode
    : public BrivelDockControllerTest
    , public testing::WithParamInterface<DerivedModeCase>
{};

TEST_P(BrivelDockDerivedMode, FollowsTheSystemDockUntilAModeIsStored)
{
    const DerivedModeCase &c = GetParam();
    if (c.recordedAutohide) {
        ASSERT_TRUE(SystemDockRecordStore(rig.defaults).save({*c.recordedAutohide, std::nullopt}));
    }
    if (c.currentAutohide)
        m_plank.layout.autohide = *c.currentAutohide;
    rig.defaults.set(BrivelDockController::visibilityKey(), QStringLiteral("sometimes"));

    auto controller = makeController();
    EXPECT_EQ(controller->visibilityMode(), c.want);
    // A stored string the mode cannot be read from stays, through a start too.
    rig.defaults.set(BrivelDockController::consentedKey(), true);
    controller->setEnabledByUser(true);
    EXPECT_EQ(stored(BrivelDockController::visibilityKey()), QStringLiteral("sometimes"));
    controller->tearDownDock();
    // The hide the first start made (where no record was left) is given back, so the second
    // starts from the same record or none.
    if (!c.recordedAutohide)
        m_systemDock.restore();

    // Without a stored mode the first start stores the derived one and hands it to the windows.
    rig.defaults.remove(BrivelDockController::visibilityKey());
    m_windowsStartMode = DockVisibilityMode::AutoHide;
    m_events.clear();
    controller->setEnabledByUser(true);
    EXPECT_EQ(stored(BrivelDockController::visibilityKey()), rawValue(c.want));
    EXPECT_EQ(m_events.contains(QStringLiteral("mode alwaysShow")),
              c.want == DockVisibilityMode::AlwaysShow);
    controller->tearDownDock();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrivelDockDerivedMode,
    testing::Values(
        DerivedModeCase{"nothing_set", std::nullopt, std::nullopt, DockVisibilityMode::AlwaysShow},
        DerivedModeCase{"apple_autohides", std::nullopt, true, DockVisibilityMode::AutoHide},
        DerivedModeCase{"recorded_autohide", std::optional<bool>(true), false,
                        DockVisibilityMode::AutoHide},
        DerivedModeCase{"recorded_show_while_hidden", std::optional<bool>(false), true,
                        DockVisibilityMode::AlwaysShow},
        DerivedModeCase{"damaged_record", std::optional<bool>(), true,
                        DockVisibilityMode::AlwaysShow}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BrivelDockControllerTest, ChangingTheModeStoresItAndAnimatesTheWindows)
{
    rig.defaults.set(BrivelDockController::visibilityKey(), QStringLiteral("alwaysShow"));
    auto controller = makeController();
    rig.defaults.set(BrivelDockController::consentedKey(), true);
    controller->setEnabledByUser(true);
    QSignalSpy changed(controller.get(), &BrivelDockController::visibilityModeChanged);
    m_events.clear();
    test::LogCapture log;

    controller->setVisibilityMode(DockVisibilityMode::AlwaysShow);
    EXPECT_TRUE(m_events.isEmpty());
    EXPECT_FALSE(log.contains(QStringLiteral("Brivel Dock visibility")));

    controller->setVisibilityMode(DockVisibilityMode::AutoHide);
    EXPECT_EQ(m_events, QStringList{QStringLiteral("animated autoHide 1")});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(stored(BrivelDockController::visibilityKey()), QStringLiteral("autoHide"));
    EXPECT_TRUE(log.contains(QStringLiteral("Brivel Dock visibility: autoHide")));
    controller->tearDownDock();
}

} // namespace
} // namespace brivel
