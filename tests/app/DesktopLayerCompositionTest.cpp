// SPDX-License-Identifier: MIT
#include "DesktopLayerFixture.h"

#include "app/takeover/RestoreHelperService.h"
#include "desktop/items/DesktopGridLayout.h"
#include "desktop/layer/DesktopBackgroundView.h"
#include "desktop/layer/DesktopLayerContext.h"
#include "desktop/layer/DesktopDisplays.h"
#include "desktop/layer/ShowDesktopPreference.h"
#include "folders/FileManagerFolderIconLedger.h"
#include "foundation/AppFolders.h"
#include "foundation/Timeline.h"
#include "living/LivingPowerMonitor.h"

#include "DesktopLayerFakes.h"
#include "support/Await.h"
#include "support/LogCapture.h"
#include "support/MenuEntries.h"
#include "support/ModalBoxAnswer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace brivel {
namespace {

// ---------------------------------------------------------------------------------------------
// The layer

TEST_F(DesktopLayerCompositionTest, StartsHiddenAndDropsWhatBelongedToAGoneFile)
{
    touch(desktop() + QStringLiteral("/a.txt"));
    touch(desktop() + QStringLiteral("/b.txt"));
    const AppComposition::DesktopLayer layer = makeLayer();
    EXPECT_FALSE(layer.controller->showsFileManagerDesktopIcons());
    EXPECT_FALSE(layer.controller->isStarted());
    EXPECT_FALSE(layer.controller->isLayerVisible());

    test::await(layer.store->refresh());
    ASSERT_EQ(layer.store->items().size(), 2);
    const QUrl a = layer.store->items().at(0).url;
    const QUrl b = layer.store->items().at(1).url;
    layer.selection->setSelectedURLs({a, b});
    layer.selection->setRenamingURL(a);
    layer.selection->setAnchor(a);
    layer.shownIcons->store(QStringLiteral("world"), a, ThemedIcon());
    layer.shownIcons->store(std::nullopt, a, ThemedIcon());
    layer.shownIcons->store(QStringLiteral("world"), b, ThemedIcon());
    EXPECT_TRUE(layer.actions->shownIcon(a, QStringLiteral("world")).has_value());

    ASSERT_TRUE(QFile::remove(desktop() + QStringLiteral("/a.txt")));
    test::await(layer.store->refresh());

    EXPECT_EQ(layer.selection->selectedURLs(), QSet<QUrl>{b});
    EXPECT_EQ(layer.selection->renamingURL(), std::nullopt);
    EXPECT_EQ(layer.selection->anchor(), std::nullopt);
    EXPECT_FALSE(layer.actions->shownIcon(a, QStringLiteral("world")).has_value());
    EXPECT_FALSE(layer.shownIcons->lookup(std::nullopt, a).has_value());
    EXPECT_TRUE(layer.actions->shownIcon(b, QStringLiteral("world")).has_value());
}

TEST_F(DesktopLayerCompositionTest,
       ThePolicyHidesFileManagerThroughTheTakeoverThatKeepsTheAgentCurrent)
{
    SystemRestoreHelperService agent(QStringLiteral("/opt/brivel/brivel"));
    m_takeover.keepRestoreAgentCurrent(agent);
    const QString entry = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation)
                          + QStringLiteral("/autostart/")
                          + SystemRestoreHelperService::entryFileName();
    const AppComposition::DesktopLayer layer = makeLayer();
    FileManagerIconsPolicy &policy = *layer.fileManagerIcons;
    policy.setLayerVisible(true);
    policy.setWorldOnScreen(true);
    policy.setLastRead(DesktopReadOutcome::Read);

    // Hosted: the file manager's icons are hidden, the user's autostart entries stay as they are.
    policy.update();
    EXPECT_TRUE(m_takeover.fileManager().isHiddenByBrivel());
    EXPECT_FALSE(QFile::exists(entry));
    policy.setLayerVisible(false);
    policy.update();
    EXPECT_FALSE(m_takeover.fileManager().isHiddenByBrivel());

    qunsetenv("BRIVEL_HOSTED_RUN"); // TestHome puts it back
    policy.setLayerVisible(true);
    policy.update();
    EXPECT_TRUE(m_takeover.fileManager().isHiddenByBrivel());
    EXPECT_TRUE(QFile::exists(entry));
    policy.setLayerVisible(false);
    policy.update();
    EXPECT_FALSE(QFile::exists(entry));

    // With the system Dock's record left, the agent stays.
    m_defaults.set(QStringLiteral("systemDock.record"), QByteArray("{}"));
    policy.setLayerVisible(true);
    policy.update();
    policy.setLayerVisible(false);
    policy.update();
    EXPECT_FALSE(m_takeover.fileManager().isHiddenByBrivel());
    EXPECT_TRUE(QFile::exists(entry));
}

TEST_F(DesktopLayerCompositionTest, AHomeDesktopIsNeverRead)
{
    // The user-dirs setting the desktop location follows.
    const QString home = QDir::homePath();
    QDir().mkpath(home + QStringLiteral("/.config"));
    QFile dirs(home + QStringLiteral("/.config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DESKTOP_DIR=\"$HOME\"\n");
    dirs.close();
    m_home.setEnv("XDG_DESKTOP_DIR", std::nullopt);
    touch(home + QStringLiteral("/notes.txt"));
    ASSERT_EQ(QDir(AppComposition::desktopFolder()).canonicalPath(), QDir(home).canonicalPath());
    EXPECT_TRUE(AppComposition::isHomeDesktop(QDir::rootPath()));
    EXPECT_FALSE(AppComposition::isHomeDesktop(desktop()));

    test::LogCapture log;
    const AppComposition::DesktopLayer layer = makeLayer(AppComposition::desktopFolder());
    test::await(layer.store->refresh());
    test::await(layer.store->refresh());

    EXPECT_TRUE(layer.store->items().isEmpty());
    EXPECT_EQ(layer.fileManagerIcons->lastRead(), DesktopReadOutcome::Failed);
    int homeLines = 0;
    for (const test::LogCapture::Line &line : log.lines())
        homeLines += line.message
                     == QStringLiteral("The Desktop folder is the home folder; not reading it");
    EXPECT_EQ(homeLines, 1);
}

TEST_F(DesktopLayerCompositionTest, AHomeDesktopIsNeitherWatchedNorWrittenTo)
{
    const QString home = QDir::homePath();
    const QStringList before = QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QString outside = m_home.root() + QStringLiteral("/elsewhere/photo.jpg");
    QDir().mkpath(m_home.root() + QStringLiteral("/elsewhere"));
    touch(outside);
    test::LogCapture log;
    const AppComposition::DesktopLayer layer = makeLayer(home);
    const auto failedReads = [&log] {
        int count = 0;
        for (const test::LogCapture::Line &line : log.lines())
            count += line.message.startsWith(QStringLiteral("Could not read the Desktop folder"));
        return count;
    };

    layer.store->start();
    EXPECT_TRUE(layer.store->isStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return failedReads() == 1; }, 5000));
    touch(home + QStringLiteral("/notes.txt")); // the home folder changes all the time
    QTest::qWait(700); // longer than a watch's batch: room for a read, which must not come
    EXPECT_EQ(failedReads(), 1) << "nothing watches the home folder";
    ASSERT_TRUE(QFile::remove(home + QStringLiteral("/notes.txt")));

    // Nothing is placed there: no new folder (the user is told why), no dropped file.
    QString told;
    {
        const test::ModalBoxAnswer answer([&told](QMessageBox &box) {
            told = box.text() + u'|' + box.informativeText();
            box.accept();
        });
        const std::unique_ptr<QMenu> menu = layer.actions->backgroundMenu(DesktopGridLayout(), {},
                                                                          {});
        test::menuEntry(*menu, QStringLiteral("New Folder"))->trigger();
    }
    EXPECT_EQ(told, QStringLiteral("Can’t create a folder|The Desktop folder is the home folder."));
    const QList<QUrl> dropped{QUrl::fromLocalFile(outside)};
    EXPECT_EQ(layer.actions->dropOperation(dropped, 0xff), 0);
    EXPECT_FALSE(layer.actions->handleDrop(dropped, DesktopGridLayout(), QPointF(10, 10)));
    QTest::qWait(50); // room for a copy, which must not come
    EXPECT_EQ(QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    layer.store->stop();
    EXPECT_FALSE(layer.store->isStarted());
}

TEST_F(DesktopLayerCompositionTest, APlainWallpaperClickRevealsTheDesktopThroughTheChain)
{
    // Where the user turned it on: by default a click on the wallpaper hides nothing.
    m_domains.seed(QString::fromLatin1(SystemShowDesktopPreference::domain),
                   QString::fromLatin1(SystemShowDesktopPreference::clickKey), true);
    const AppComposition::DesktopLayer layer = makeLayer();
    DesktopBackgroundView view;
    view.resize(200, 100);
    view.setActions(layer.actions);
    test::LogCapture log;

    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 50));
    EXPECT_EQ(m_way->triggered, 0);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));

    EXPECT_EQ(m_way->triggered, 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Show Desktop via the fake way")));
}

// A right click on the bare desktop used to open nothing. Regression test for issue 75.
TEST_F(DesktopLayerCompositionTest, ARightClickOnTheWallpaperOpensTheComposedBackgroundMenu)
{
    const AppComposition::DesktopLayer layer = makeLayer();
    DesktopBackgroundView view;
    view.resize(400, 300);
    view.setActions(layer.actions);
    view.setGridSource([] { return DesktopGridLayout(); });

    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(100, 100), QPoint(100, 100));
    QCoreApplication::sendEvent(&view, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const QStringList titles = test::menuTitles(*menu);
    for (const char *title :
         {"New Folder", "Clean Up", "Make a Wish\u2026", "Add Widget\u2026", "Icon Size"})
        EXPECT_TRUE(titles.contains(QString::fromUtf8(title)))
            << title << " in " << titles.join(u'|').toStdString();
    EXPECT_EQ(titles.first(), QStringLiteral("New Folder"));

    // Its entries act: New Folder makes a folder on the Desktop.
    test::menuEntry(*menu, QStringLiteral("New Folder"))->trigger();
    menu->close();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QDir(desktop()).exists(QStringLiteral("untitled folder")); }, 2000));
}

// Without them the clock widget stood still, no living loop played over the wallpaper and the
// desktop moved while the user asked for less motion. Regression test for issue 75.
TEST_F(DesktopLayerCompositionTest, TheWindowsGetTheMinuteTicksTheLoopPlayersAndTheMotionSetting)
{
    const AppComposition::DesktopLayer layer = makeLayer();
    const DesktopLayerContext &context = layer.coordinator->context();
    ASSERT_NE(context.timeline, nullptr);
    QSignalSpy minutes(context.timeline, &Timeline::minuteTicked);
    m_clock->advance(std::chrono::minutes(1));
    context.timeline->tick();
    EXPECT_EQ(minutes.size(), 1);
    EXPECT_NE(context.livingPlayers, nullptr);

    ASSERT_TRUE(context.reducesMotion);
    EXPECT_FALSE(context.reducesMotion());
    LivingSignalsReading reading;
    reading.reducesMotion = true;
    auto &livingSignals = static_cast<FakeLivingSignals &>(*m_host->services().livingSignals);
    livingSignals.setReading(reading);
    m_host->power().refresh();
    EXPECT_TRUE(context.reducesMotion());
}

// ---------------------------------------------------------------------------------------------
// Scene folders and the file manager's folder icons

TEST_F(DesktopLayerCompositionTest, OnlyRealFoldersGetScenePaintings)
{
    QDir(desktop()).mkdir(QStringLiteral("Projects"));
    QDir(desktop()).mkdir(QStringLiteral("Photos"));
    touch(desktop() + QStringLiteral("/a.txt"));
    const AppComposition::DesktopLayer layer = makeLayer();
    test::await(layer.store->refresh());
    EXPECT_EQ(AppComposition::desktopFolderNames(layer.store),
              (QStringList{QStringLiteral("Photos"), QStringLiteral("Projects")}));
    SceneFolderCoordinator *folders = m_host->areas().sceneFolders;
    ASSERT_NE(folders, nullptr);
    ASSERT_TRUE(folders->folderNames());
    EXPECT_EQ(folders->folderNames()(), AppComposition::desktopFolderNames(layer.store));

    QList<DesktopItem> items = layer.store->items();
    for (DesktopItem &item : items) {
        if (item.name == QStringLiteral("Photos"))
            item.isPackage = true; // a bundle shown as a file
    }
    layer.store->setItems(items);
    EXPECT_EQ(AppComposition::desktopFolderNames(layer.store),
              QStringList{QStringLiteral("Projects")});
    EXPECT_TRUE(AppComposition::desktopFolderNames(nullptr).isEmpty());
}

TEST_F(DesktopLayerCompositionTest, APresentedWorldRunsTheEarlierHookFirstThenSchedulesAPass)
{
    QList<qsizetype> pausesSeenByEarlierHook;
    QObject::connect(m_core.themes, &ThemeController::desktopCue, [&pausesSeenByEarlierHook, this] {
        pausesSeenByEarlierHook.append(m_sleeper->requested().size());
    });
    m_sleeper->setHolding(true);
    makeLayer();
    ASSERT_NE(m_host->areas().fileManagerIcons, nullptr);
    const qsizetype pauses = m_sleeper->requested().size();

    Q_EMIT m_core.themes->desktopCue();

    // The earlier hook ran before the new pass's pause was asked for.
    EXPECT_EQ(pausesSeenByEarlierHook, QList<qsizetype>{pauses});
    EXPECT_EQ(m_sleeper->requested().size(), pauses + 1);
    EXPECT_EQ(m_sleeper->pendingCount(), 1); // the first pass's pause was cancelled
}

TEST_F(DesktopLayerCompositionTest, HidingTheLayerCancelsThePendingPassThenRestoresEveryIcon)
{
    const QString folder = m_fakes.paintedFolder(desktop());

    m_sleeper->setHolding(true);
    makeLayer();
    ASSERT_EQ(m_sleeper->pendingCount(), 1);

    AppComposition::setFolderIconsActive(m_host->areas().fileManagerIcons, false);
    EXPECT_EQ(m_sleeper->pendingCount(), 0); // cancelled before the restore
    m_sleeper->releaseAll();
    QCoreApplication::processEvents();

    EXPECT_TRUE(m_setter.calls.filter(QStringLiteral("set ")).isEmpty());
    EXPECT_TRUE(m_setter.calls.contains(QStringLiteral("restore ") + folder));
    EXPECT_EQ(m_setter.values.value(folder), QByteArray("file:///before.png"));

    // Showing it again schedules a pass.
    AppComposition::setFolderIconsActive(m_host->areas().fileManagerIcons, true);
    EXPECT_EQ(m_sleeper->pendingCount(), 1);
    AppComposition::setFolderIconsActive(nullptr, true); // nothing to do
}

TEST_F(DesktopLayerCompositionTest, AGarbageLedgerIsSetAsideAndTheIconsStillRun)
{
    const QString support = appSupportFolder();
    QDir().mkpath(support);
    QFile ledger(support + QStringLiteral("/finder-icons.json"));
    ASSERT_TRUE(ledger.open(QIODevice::WriteOnly));
    ledger.write("not a ledger {");
    ledger.close();

    makeLayer();

    EXPECT_TRUE(QFile::exists(support + QStringLiteral("/finder-icons.corrupt.json")));
    EXPECT_NE(m_host->areas().fileManagerIcons, nullptr);
}

TEST_F(DesktopLayerCompositionTest, ALedgerThatCannotBeReadKeepsFileManagerFolderIconsOffThisRun)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    const QString support = appSupportFolder();
    QDir().mkpath(support);
    QFile ledger(support + QStringLiteral("/finder-icons.json"));
    ASSERT_TRUE(ledger.open(QIODevice::WriteOnly));
    ledger.write("{}");
    ledger.close();
    ASSERT_TRUE(ledger.setPermissions(QFileDevice::Permissions()));
    test::LogCapture log;

    makeLayer();

    EXPECT_EQ(m_host->areas().fileManagerIcons, nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("Folder icons stay off this run")));
    AppComposition::setFolderIconsActive(m_host->areas().fileManagerIcons,
                                         true); // nothing to switch
    ASSERT_TRUE(ledger.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

} // namespace
} // namespace brivel
