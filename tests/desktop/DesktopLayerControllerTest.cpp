// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopLayerController.h"

#include "DesktopLayerFakes.h"
#include "desktop/filemanager/FileManagerDesktopController.h"
#include "desktop/items/DesktopFolderAccess.h"
#include "desktop/items/DesktopFolderGate.h"
#include "foundation/ProgramRelauncher.h"
#include "folders/FileManagerIconsPolicy.h"
#include "foundation/Preferences.h"
#include "support/FakeDesktopLayerDisplays.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace brivel {
namespace {

const QString kHiddenForWorld = QStringLiteral("desktopLayer.userHiddenForWorld");
const QString kSystemRestored = QStringLiteral("desktopLayer.macRestored");

// The file manager as the policy reaches it: always hidden by us, so each update either hides or restores.
struct CountingFileManagerIcons
{
    FileManagerIconsPolicy::FileManager seam()
    {
        return {[this] { ++updates; }, [this] { ++updates; }, [] { return true; },
                [] { return false; }};
    }
    int updates = 0;
};

class DesktopLayerControllerTest : public test::TestHomeTest
{
protected:
    /// A controller as a fresh launch makes it, over the same stored defaults.
    DesktopLayerController &launch(DesktopFolderAccess *access = nullptr)
    {
        m_controller.reset();
        m_displays = test::FakeDesktopLayerDisplays();
        m_controller = std::make_unique<DesktopLayerController>(
            m_displays, m_store.get(), &m_fileManager, &m_policy, m_defaults);
        m_controller->setOnVisibilityChange([this](bool visible) { m_reported.append(visible); });
        m_controller->setFolderAccess(access);
        m_controller->start(true);
        return *m_controller;
    }

    Preferences m_defaults{m_home.configHome() + QStringLiteral("/Brivel/defaults.json")};
    ProgramRelauncher m_relauncher = ProgramRelauncher::fileManager();
    FileManagerDesktopController m_fileManager{m_relauncher,
                                               FileManagerDesktopRecordStore(m_defaults)};
    test::FakeDesktopLayerDisplays m_displays;
    test::FakeDesktopItemStore m_store;
    CountingFileManagerIcons m_fileManagerIcons;
    FileManagerIconsPolicy m_policy{m_fileManagerIcons.seam(), [] { return true; },
                                    [] { return false; }};
    std::unique_ptr<DesktopLayerController> m_controller;
    QList<bool> m_reported;
};

TEST_F(DesktopLayerControllerTest, AFirstStartShowsTheLayer)
{
    test::LogCapture log;
    DesktopLayerController &controller = launch();
    EXPECT_TRUE(controller.isLayerVisible());
    EXPECT_TRUE(m_displays.visible);
    EXPECT_EQ(m_reported, QList<bool>{true});
    EXPECT_TRUE(m_policy.isLayerVisible());
    EXPECT_EQ(m_displays.observes, 1);
    EXPECT_EQ(m_displays.reconciles, 1);
    EXPECT_TRUE(m_store.get()->isStarted());
    EXPECT_TRUE(
        log.contains(QStringLiteral("Desktop layer started"), QStringLiteral("DesktopLayer")));

    // A second start changes nothing; a stop and a start follow the screens again.
    controller.start(true);
    EXPECT_EQ(m_displays.observes, 1);
    controller.stop();
    EXPECT_FALSE(controller.isLayerVisible());
    EXPECT_EQ(m_displays.teardowns, 1);
    EXPECT_FALSE(m_store.get()->isStarted());
    controller.start(false);
    EXPECT_EQ(m_displays.observes, 2);
    EXPECT_EQ(m_displays.reconciles, 2);
    EXPECT_FALSE(m_store.get()->isStarted()); // not asked to read the Desktop this time
}

// The launch makes the windows a turn before it starts the layer; a quit in between closes them.
TEST_F(DesktopLayerControllerTest, WindowsPreparedBeforeTheStartAreShownByItOrClosedByAStop)
{
    DesktopLayerController controller(m_displays, m_store.get(), &m_fileManager, &m_policy,
                                      m_defaults);
    controller.prepareToStart();
    EXPECT_EQ(m_displays.observes, 1);
    EXPECT_EQ(m_displays.reconciles, 1);
    EXPECT_EQ(m_displays.preparations, 1);
    EXPECT_FALSE(m_displays.visible);
    controller.stop();
    EXPECT_EQ(m_displays.teardowns, 1);
    EXPECT_FALSE(m_displays.observing);

    controller.prepareToStart();
    controller.start(true);
    EXPECT_EQ(m_displays.observes, 2);
    EXPECT_EQ(m_displays.reconciles, 2) << "the start uses the windows made ready";
    EXPECT_TRUE(m_displays.visible);
    controller.prepareToStart();
    EXPECT_EQ(m_displays.preparations, 2) << "nothing once started";
}

TEST_F(DesktopLayerControllerTest, HidingForAWorldLastsUntilAnotherWorld)
{
    DesktopLayerController &first = launch();
    EXPECT_TRUE(first.applyWorldChoice(QStringLiteral("A"), false));
    first.userSetLayerVisible(false);
    EXPECT_EQ(m_defaults.string(kHiddenForWorld), QStringLiteral("A"));
    EXPECT_FALSE(m_displays.visible);

    DesktopLayerController &second = launch();
    EXPECT_FALSE(second.isLayerVisible());
    EXPECT_TRUE(second.applyWorldChoice(QStringLiteral("A"), false));
    EXPECT_FALSE(second.isLayerVisible());
    EXPECT_FALSE(second.applyWorldChoice(QStringLiteral("A"), false)); // the same world again
    EXPECT_TRUE(second.applyWorldChoice(QStringLiteral("B"), false));
    EXPECT_FALSE(m_defaults.contains(kHiddenForWorld));
    EXPECT_TRUE(second.isLayerVisible());
    EXPECT_TRUE(m_displays.visible);
    EXPECT_TRUE(m_policy.isWorldOnScreen());
}

TEST_F(DesktopLayerControllerTest, HidingWithoutAWorldStoresTheEmptyText)
{
    launch().userSetLayerVisible(false);
    EXPECT_EQ(m_defaults.string(kHiddenForWorld), QString());
    EXPECT_FALSE(launch().isLayerVisible());
    // Showing forgets both marks.
    m_defaults.set(kSystemRestored, true);
    m_controller->userSetLayerVisible(true);
    EXPECT_FALSE(m_defaults.contains(kHiddenForWorld));
    EXPECT_FALSE(m_defaults.boolValue(kSystemRestored));
}

TEST_F(DesktopLayerControllerTest, AfterTheSystemRestoreOnlyAForcedWorldShowsTheLayer)
{
    DesktopLayerController &controller = launch();
    EXPECT_TRUE(controller.applyWorldChoice(QStringLiteral("A"), false));
    // What the restore flow does: both keys, then hide.
    m_defaults.remove(kHiddenForWorld);
    m_defaults.set(kSystemRestored, true);
    controller.setLayerVisible(false);
    EXPECT_FALSE(DesktopLayerChoices(m_defaults).showsOnLaunch());
    const int updates = m_fileManagerIcons.updates;

    EXPECT_FALSE(controller.applyWorldChoice(QStringLiteral("B"), false));
    EXPECT_FALSE(controller.isLayerVisible());
    EXPECT_EQ(controller.shownWorldID(), QStringLiteral("A"));
    EXPECT_EQ(m_fileManagerIcons.updates, updates); // nothing at all happened

    // Forced, even the world shown before counts as new and brings the layer back.
    EXPECT_TRUE(controller.applyWorldChoice(QStringLiteral("A"), true));
    EXPECT_TRUE(controller.isLayerVisible());
    EXPECT_FALSE(m_defaults.boolValue(kSystemRestored));
    EXPECT_TRUE(launch().isLayerVisible());
}

TEST_F(DesktopLayerControllerTest, EachDesktopReadReachesTheFileManagerIconsPolicy)
{
    DesktopLayerController &controller = launch();
    EXPECT_TRUE(controller.folderReadable());
    const int updates = m_fileManagerIcons.updates;
    controller.handleReadOutcome(DesktopReadOutcome::Denied);
    EXPECT_EQ(m_policy.lastRead(), DesktopReadOutcome::Denied);
    EXPECT_EQ(m_fileManagerIcons.updates, updates + 1);
}

TEST_F(DesktopLayerControllerTest, ReadsTheDesktopOnlyWithConsentAndReportsRefusals)
{
    test::ScriptedExplainer explainer;
    explainer.answer = false;
    DesktopFolderAccess access(m_defaults, explainer, false);
    int alerts = 0;
    access.setOnDeniedBySystem([&alerts] { ++alerts; });

    DesktopLayerController &controller = launch(&access);
    EXPECT_EQ(explainer.explained.size(), 1);
    EXPECT_FALSE(m_store.get()->isStarted());
    EXPECT_FALSE(controller.folderReadable());

    access.allow(); // granted from the settings while the layer runs
    EXPECT_TRUE(m_store.get()->isStarted());
    EXPECT_TRUE(controller.folderGate().isReading());
    EXPECT_TRUE(controller.folderReadable());

    controller.handleReadOutcome(DesktopReadOutcome::Denied);
    controller.handleReadOutcome(DesktopReadOutcome::Denied);
    EXPECT_TRUE(access.isDeniedBySystem());
    EXPECT_EQ(alerts, 1);
    EXPECT_FALSE(controller.folderReadable());
    EXPECT_EQ(m_policy.lastRead(), DesktopReadOutcome::Denied);
    controller.handleReadOutcome(DesktopReadOutcome::Read);
    EXPECT_FALSE(access.isDeniedBySystem());

    // A stop closes the gate; the next start reads again without asking.
    controller.stop();
    EXPECT_FALSE(m_store.get()->isStarted());
    EXPECT_FALSE(controller.folderGate().isReading());
    controller.start(true);
    EXPECT_TRUE(m_store.get()->isStarted());
    EXPECT_EQ(explainer.explained.size(), 1);
}

TEST_F(DesktopLayerControllerTest, BeforeTheWelcomeTheFolderWaitsUnasked)
{
    test::ScriptedExplainer explainer;
    DesktopFolderAccess access(m_defaults, explainer, false);
    m_controller = std::make_unique<DesktopLayerController>(m_displays, m_store.get(),
                                                            &m_fileManager, &m_policy, m_defaults);
    m_controller->setFolderAccess(&access);
    m_controller->start(false);
    EXPECT_TRUE(explainer.explained.isEmpty());
    EXPECT_FALSE(m_store.get()->isStarted());

    m_controller->folderGate().askAndRead(); // the welcome finished
    EXPECT_EQ(explainer.explained.size(), 1);
    EXPECT_TRUE(m_store.get()->isStarted());
}

TEST_F(DesktopLayerControllerTest, KeepsTheUsersChoiceOfFileManagerIcons)
{
    DesktopLayerController &controller = launch();
    EXPECT_FALSE(controller.showsFileManagerDesktopIcons());
    const int updates = m_fileManagerIcons.updates;
    controller.setShowsFileManagerDesktopIcons(true);
    EXPECT_TRUE(controller.showsFileManagerDesktopIcons());
    EXPECT_TRUE(controller.storedShowsFileManagerIcons());
    EXPECT_EQ(m_fileManagerIcons.updates, updates + 1);
    EXPECT_TRUE(launch().showsFileManagerDesktopIcons());

    m_controller->fileManagerIconsChanged(true);
    EXPECT_EQ(m_displays.fileManagerDraws, QList<bool>{true});
}

} // namespace
} // namespace brivel
