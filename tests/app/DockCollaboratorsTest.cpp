// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"
#include "CompositionFixture.h"
#include "RecordingLibrary.h"

#include "app/DockComposition.h"
#include "app/takeover/SystemTakeover.h"
#include "userfiles/DesktopIconPreferences.h"
#include "desktop/items/SystemFileManagerTrash.h"
#include "look/DesktopAppearance.h"
#include "look/ShowcaseSettings.h"
#include "dock/model/DockModel.h"
#include "dock/model/DockSizeSettings.h"
#include "dock/services/TrashEmptier.h"
#include "dock/services/TrashMonitor.h"
#include "dock/shelf/DockBadgeBoard.h"
#include "dock/view/DockRootView.h"
#include "dock/window/BrivelDockController.h"
#include "dock/window/DockWindowControlling.h"
#include "engine/theme/ThemeController.h"
#include "library/LibraryPresenting.h"
#include "living/LivingPowerMonitor.h"
#include "platform/preferences/FakePreferenceDomains.h"
#include "platform/screens/FakeScreenSource.h"
#include "platform/trash/FreedesktopTrash.h"
#include "recipe/ThemeRecipe.h"
#include "symbols/AppSymbolActivity.h"
#include "symbols/AppSymbolCoordinator.h"

#include "dock/DockModelRig.h"
#include "support/Await.h"
#include "support/FakePrompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace brivel {
namespace {

// ---------------------------------------------------------------------------------------------
// The Trash

class DockTrashTest : public test::TestHomeTest
{
protected:
    QString trashRoot() const { return m_home.dataHome() + u"/Trash"_s; }

    Preferences m_defaults;
    FakePreferenceDomains m_domains;
};

TEST_F(DockTrashTest, TheMonitorWatchesTheTrashsItemsThenItsRecords)
{
    const std::unique_ptr<TrashMonitor> monitor = AppComposition::makeTrashMonitor({});
    EXPECT_EQ(monitor->watchedFolders(),
              (QStringList{trashRoot() + u"/files"_s, trashRoot() + u"/info"_s}));
    EXPECT_EQ(monitor->trashURL(), QUrl::fromLocalFile(trashRoot() + u"/files"_s));
    EXPECT_FALSE(monitor->isStarted());
}

TEST_F(DockTrashTest, AnEmptyingChecksTheTrashAgainOnce)
{
    auto fileManager = std::make_shared<FreedesktopTrash>(trashRoot(), &m_domains);
    const QString item = m_home.home() + u"/old.txt"_s;
    QFile file(item);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_FALSE(fileManager->moveToTrash(item).isEmpty());

    std::unique_ptr<TrashMonitor> monitor = AppComposition::makeTrashMonitor({fileManager});
    test::await(monitor->refresh());
    ASSERT_EQ(monitor->state(), TrashState::Full);

    int emptied = 0;
    std::function<void()> recheck = AppComposition::recheckTrash(*monitor);
    const std::unique_ptr<TrashEmptier> emptier = AppComposition::makeTrashEmptier(
        std::make_shared<SystemFileManagerTrash>(fileManager), m_defaults, [&emptied, recheck] {
            ++emptied;
            recheck();
        });
    QSignalSpy changed(monitor.get(), &TrashMonitor::stateChanged);
    EXPECT_TRUE(test::await(emptier->emptyTrash(true)));
    EXPECT_EQ(emptied, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return monitor->state() == TrashState::Empty; }, 5000));
    QTest::qWait(20); // room for a second change, which must not come
    EXPECT_EQ(changed.count(), 1);

    monitor.reset();
    recheck(); // the monitor is gone: nothing happens
}

// ---------------------------------------------------------------------------------------------
// The system Dock's controller

TEST_F(DockTrashTest, TheDocksSystemControllerIsTheTakeovers)
{
    SystemTakeover takeover(m_defaults);
    EXPECT_EQ(&AppComposition::makeSystemDock(takeover), &takeover.dock());

    test::FakePrompter prompter;
    DesktopAppearance appearance;
    DockComposition dock({takeover, m_domains, m_defaults, prompter, appearance});
    EXPECT_EQ(dock.controller().dependencies().systemDock, &takeover.dock());
    EXPECT_EQ(dock.controller().dependencies().sizes, &dock.sizes());
}

// ---------------------------------------------------------------------------------------------
// New worlds, screens and the Dock model's hooks

class DockThemesTest : public CompositionTest
{
protected:
    void SetUp() override
    {
        CompositionTest::SetUp();
        m_core = AppComposition::makeCore(host());
        m_sizes = new DockSizeSettings(m_defaults, m_system, &m_owner);
    }

    ThemeController &themes() const { return *m_core.themes; }
    DesktopIconPreferences &icons() const { return *m_core.themes->iconPreferences(); }

    // Lets the presentations a step started run out, so that none is counted in the next step
    // or outlives the test, and gives room for one that must not come. Kept as a fixed pause:
    // a presentation shows no sign of its end, and one that must not come shows none at all.
    static void settle() { QTest::qWait(100); }

    AppComposition::Core m_core;
    test::UnsetSystemDock m_system;
    QObject m_owner;
    DockSizeSettings *m_sizes = nullptr;
    FakeScreenSource m_screens;
};

TEST_F(DockThemesTest, ANewWorldGetsTheShowcaseWhileItAppliesToNewWorlds)
{
    int earlier = 0;
    QObject::connect(&themes(), &ThemeController::newWorldShown, [&earlier] { ++earlier; });
    AppComposition::wireNewWorld(themes(), *m_sizes, m_screens);
    icons().chooseSize(DesktopIconSize::Standard);

    themes().showcase()->setAppliesToNewWorlds(false);
    Q_EMIT themes().newWorldShown();
    EXPECT_EQ(earlier, 1) << "the earlier hook still runs";
    EXPECT_FALSE(m_sizes->showcase());
    EXPECT_NE(icons().size(), DesktopIconSize::Showcase);

    themes().showcase()->setAppliesToNewWorlds(true);
    Q_EMIT themes().newWorldShown();
    EXPECT_EQ(earlier, 2);
    EXPECT_TRUE(m_sizes->showcase());
    EXPECT_EQ(icons().size(), DesktopIconSize::Showcase);

    // Without the Dock's settings the icons still follow.
    icons().chooseSize(DesktopIconSize::Standard);
    delete m_sizes;
    Q_EMIT themes().newWorldShown();
    EXPECT_EQ(icons().size(), DesktopIconSize::Showcase);
    settle();
}

// Showcase icons are a share of the display: only a display of another size draws the world
// again. A changed work area (our own Dock reserving its strip) leaves the world as it is shown.
TEST_F(DockThemesTest, AScreenChangePresentsTheWorldAgainOnlyForShowcaseOnADisplayOfAnotherSize)
{
    AppComposition::wireNewWorld(themes(), *m_sizes, m_screens);
    struct Case
    {
        const char *name;
        DesktopIconSize size;
        bool resized;
        bool staged;
        int presentations;
    };
    const Case cases[] = {
        {"standard", DesktopIconSize::Standard, true, false, 0},
        {"showcase_work_area", DesktopIconSize::Showcase, false, false, 0},
        {"showcase", DesktopIconSize::Showcase, true, false, 1},
        {"showcase_while_staging", DesktopIconSize::Showcase, true, true, 0},
    };
    double width = 1440;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new size is presented on its own; that presentation must be over before the screen
        // changes, however long a loaded machine takes for it.
        const bool newSize = icons().size() != c.size;
        QSignalSpy chosen(themes().appearance(), &DesktopAppearance::styleChanged);
        icons().chooseSize(c.size);
        if (newSize) {
            ASSERT_TRUE(QTest::qWaitFor([&chosen] { return chosen.count() > 0; }, 5000));
        }
        if (c.staged) {
            ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
            ThemeArt art;
            art.subject = u"an apple tree"_s;
            art.setting = u"a quiet valley"_s;
            recipe.art = art; // a world to paint, not in the art cache
            test::await(themes().stageWorld(recipe, std::nullopt));
            ASSERT_TRUE(themes().stagedRecipeID());
        }
        settle();
        QSignalSpy presented(themes().appearance(), &DesktopAppearance::styleChanged);
        if (c.resized)
            width += 100;
        m_screenSizes = {QSizeF(width, 900)};
        m_screens.setScreens(
            {FakeScreenSource::screen(1, QRectF(0, 0, width, 900), QRectF(0, 0, width, 840))});
        if (c.presentations > 0) {
            EXPECT_TRUE(QTest::qWaitFor([&presented] { return presented.count() > 0; }, 5000));
        }
        settle();
        EXPECT_EQ(presented.count(), c.presentations);
    }
}

TEST_F(DockThemesTest, TheDockModelReachesTheEngineWhileBothExist)
{
    test::DockModelRig rig(QDir::homePath() + u"/rig"_s);
    DockPinList pins;
    pins.apps = {test::dockRigAppPin(u"/apps/mail.desktop"_s),
                 test::dockRigAppPin(u"/apps/notes.desktop"_s)};
    pins.folders = {test::dockRigFolderPin(u"/home/ada/Downloads"_s)};
    std::unique_ptr<DockModel> model = rig.makeModel(pins);
    DockBadgeBoard badges;
    AppComposition::wireDockToThemes(*model, themes(), host().areas(), &badges);

    EXPECT_EQ(model->badges(), &badges);
    ASSERT_NE(host().areas().dockLights, nullptr);
    EXPECT_EQ(model->lights(), host().areas().dockLights) << "the model shows the Dock lights";
    EXPECT_EQ(themes().dockAppPaths(),
              (QStringList{u"/apps/mail.desktop"_s, u"/apps/notes.desktop"_s}));
    ASSERT_TRUE(model->sizes());
    EXPECT_TRUE(model->callbacks().worldDockSize) << "the Dock's appearance options are wired";

    // A painting that starts or ends makes the row read its tiles again: no tile keeps
    // "painting…" once its object is done.
    ASSERT_NE(host().areas().appSymbols, nullptr);
    QSignalSpy reread(model.get(), &DockModel::changed);
    const std::shared_ptr<AppSymbolActivity> &activity = host().areas().appSymbols->activity();
    // Still: the sparkles' ticker would spin on this fixture's instant sleeper.
    activity->setReduceMotion([] { return true; });
    activity->startPainting(QStringList{u"/apps/mail.desktop"_s});
    EXPECT_EQ(reread.count(), 1);
    activity->stopPainting(QStringList{u"/apps/mail.desktop"_s});
    EXPECT_EQ(reread.count(), 2);

    const DockModel::Callbacks callbacks = model->callbacks(); // a copy: the model goes below
    const LibraryDrop drop{u"piece"_s, QRectF(0, 0, 10, 10)};
    ASSERT_TRUE(callbacks.onLibraryDrop && callbacks.onVersions && callbacks.onCustomize);
    EXPECT_FALSE(callbacks.onLibraryDrop(drop, u"mail"_s, u"Mail"_s)) << "no library window";
    callbacks.onVersions(u"mail"_s, u"Mail"_s);  // nothing to show it in
    callbacks.onCustomize(u"mail"_s, u"Mail"_s); // no customization: nothing opens

    test::RecordingLibrary library;
    host().areas().library = &library;
    EXPECT_TRUE(callbacks.onLibraryDrop(drop, u"mail"_s, u"Mail"_s));
    callbacks.onVersions(u"notes"_s, u"Notes"_s);
    EXPECT_EQ(library.dockDrops, QStringList{u"piece|mail"_s});
    EXPECT_EQ(library.itemVersions, QStringList{u"notes|Notes"_s});

    model.reset();
    EXPECT_EQ(themes().dockAppPaths(), QStringList());

    delete m_core.themes;
    m_core.themes = nullptr;
    EXPECT_FALSE(callbacks.onLibraryDrop(drop, u"mail"_s, u"Mail"_s)) << "the engine is gone";
    callbacks.onVersions(u"notes"_s, u"Notes"_s);
    EXPECT_EQ(library.itemVersions.size(), 1);
}

TEST_F(DockThemesTest, TheRunningAppsDockFollowsTheEngine)
{
    FakePreferenceDomains domains;
    SystemTakeover takeover(m_defaults);
    test::FakePrompter prompter;
    DockBadgeBoard badges;
    DockComposition dock({takeover, domains, m_defaults, prompter, *themes().appearance(),
                          &themes(), &host().areas(), &badges});

    DockPinList pins;
    pins.apps = {test::dockRigAppPin(u"/apps/mail.desktop"_s)};
    std::unique_ptr<DockModel> model = dock.controller().dependencies().makeModel(
        pins, DockOrientation::Bottom, std::nullopt);
    EXPECT_EQ(model->badges(), &badges);
    EXPECT_EQ(&model->appearance(), themes().appearance());
    EXPECT_EQ(themes().dockAppPaths(), QStringList{u"/apps/mail.desktop"_s});

    themes().showcase()->setAppliesToNewWorlds(true);
    Q_EMIT themes().newWorldShown();
    EXPECT_TRUE(dock.sizes().showcase()) << "new worlds reach the Dock's own size settings";
    model.reset();
    settle();
}

TEST_F(DockThemesTest, TheDocksViewFollowsTheSystemsPowerAndMotion)
{
    LivingSignalsReading reading;
    reading.isLowPowerMode = true;
    m_signals->setReading(reading);
    host().power().refresh();

    FakePreferenceDomains domains;
    SystemTakeover takeover(m_defaults);
    test::FakePrompter prompter;
    DockComposition dock({takeover, domains, m_defaults, prompter, *themes().appearance(),
                          &themes(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          &host().power()});
    const BrivelDockController::Dependencies &deps = dock.controller().dependencies();
    std::unique_ptr<DockModel> model = deps.makeModel({}, DockOrientation::Bottom, std::nullopt);
    std::unique_ptr<DockWindowControlling> windows = deps.makeWindows(*model);
    windows->on();

    DockRootView *root = nullptr;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *found = qobject_cast<DockRootView *>(widget))
            root = found;
    }
    ASSERT_TRUE(root) << "the Dock came up";
    EXPECT_TRUE(root->systemState().isLowPowerMode) << "the lights stand still from the start";
    EXPECT_FALSE(root->reduceMotion());

    reading.isLowPowerMode = false;
    reading.reducesMotion = true;
    m_signals->setReading(reading);
    m_signals->fireChange();
    EXPECT_FALSE(root->systemState().isLowPowerMode);
    EXPECT_TRUE(root->systemState().reducesMotion);
    EXPECT_TRUE(root->reduceMotion()) << "reduced motion reaches the row too";

    windows->off();
    windows.reset();
    model.reset();
    settle();
}

} // namespace
} // namespace brivel
