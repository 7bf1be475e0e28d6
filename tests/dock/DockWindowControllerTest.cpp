// SPDX-License-Identifier: MIT
#include "dock/DockModelRig.h"

#include "ui/DockReservation.h"
#include "dock/view/DockHostingView.h"
#include "dock/view/DockStackController.h"
#include "dock/view/DockRootView.h"
#include "dock/window/DockAutoHide.h"
#include "dock/window/DockEdgeWindow.h"
#include "ui/DockPanel.h"
#include "dock/window/DockStackPanelPresenter.h"
#include "dock/window/DockStrut.h"
#include "dock/window/DockWindowController.h"
#include "dock/window/DockWindowGeometry.h"
#include "dock/window/MinimizedFanController.h"
#include "dock/services/ClientWindowThumbnails.h"
#include "dock/services/WindowThumbnailSettings.h"
#include "dock/services/WindowThumbnails.h"
#include "platform/capture/ScreenCaptureAccessing.h"
#include "platform/clientwindows/FakeClientWindows.h"
#include "platform/files/LocalPath.h"
#include "platform/input/FakeGlobalMouseMonitor.h"
#include "platform/screens/FakeScreenSource.h"
#include "platform/windowlist/FakeWindowListSource.h"
#include "platform/workspace/FakeWorkspaceEvents.h"
#include "support/FakeSleeper.h"
#include "support/TestFiles.h"

#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <utility>

using namespace std::chrono_literals;

namespace brivel::test {
namespace {

const QRectF controllerScreen(0, 0, 1600, 1000);

/// Where each Dock panel stood when it was shown.
class ShownPanelFrames : public QObject
{
public:
    ShownPanelFrames() { qApp->installEventFilter(this); }
    QList<QRect> frames;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<DockPanel *>(watched))
            frames.append(static_cast<QWidget *>(watched)->geometry());
        return false;
    }
};

class DockWindowControllerTest : public ::testing::Test
{
protected:
    DockWindowControllerTest()
    {
        sleeper.setHolding(true);
        screens.setScreens({FakeScreenSource::screen(1, controllerScreen)});
    }

    std::unique_ptr<DockWindowController> makeController()
    {
        DockWindowController::Dependencies deps;
        deps.appearance = &rig.appearance;
        deps.reservation = &reservation;
        deps.screens = &screens;
        deps.windowList = &windows;
        deps.systemDock = &rig.system;
        deps.sleeper = &sleeper;
        deps.workspaceEvents = &workspaceEvents;
        deps.mouseMonitor = &mouse;
        deps.fanMonitor = &fanMouse;
        return std::make_unique<DockWindowController>(*model, deps);
    }
    /// A folder "<name>" under the test's folder holding empty files of `files`, made in that
    /// order (so the later ones are newer); the folder's path.
    QString makeStackFolder(const QString &name, const QStringList &files)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(path);
        test::makeFilesInOrder(path, files);
        return path;
    }
    static DockTile folderTile(const QString &path, DockFolderRole role = DockFolderRole::Plain)
    {
        DockTile tile;
        tile.id = path;
        tile.kind = DockTile::Folder{role, DockFolderDisplay::Stack};
        tile.path = path;
        tile.isPinned = true;
        return tile;
    }
    /// Clicks `tile` at `rect` and waits until its stack shows; false when none did.
    bool openShownStack(DockWindowController &controller, const DockTile &tile,
                        const QRectF &rect = QRectF(100, 10, 48, 48))
    {
        model->callbacks().onOpenStack(tile, rect);
        return QTest::qWaitFor(
            [&] {
                DockStackPanelPresenter *presenter = controller.stackPresenter();
                return presenter && presenter->panel()
                       && presenter->request().folder == controller.stacks()->openFolder();
            },
            5000);
    }
    QStringList shownNames(DockWindowController &controller) const
    {
        QStringList names;
        for (const DockStackItem &item : controller.stackPresenter()->request().items)
            names.append(item.name);
        return names;
    }
    /// Another client keeps `thickness` points at the screen's bottom.
    void reserveBottom(double thickness)
    {
        WindowListReading reading;
        reading.reservedAreas = {QRectF(0, 1000 - thickness, 1600, thickness)};
        windows.setReading(reading);
    }

    QTemporaryDir dir;
    DockModelRig rig{dir.path()};
    std::unique_ptr<DockModel> model = rig.makeModel();
    DockReservation reservation;
    FakeScreenSource screens;
    FakeWindowListSource windows;
    FakeSleeper sleeper;
    FakeWorkspaceEvents workspaceEvents;
    FakeGlobalMouseMonitor mouse;
    FakeGlobalMouseMonitor fanMouse;
};

QList<MinimizedWindow> controllerFanWindows()
{
    return {MinimizedWindow{QStringLiteral("41-1"), 41, std::nullopt, QStringLiteral("One")},
            MinimizedWindow{QStringLiteral("42-2"), 42, std::nullopt, QStringLiteral("Two")},
            MinimizedWindow{QStringLiteral("43-3"), 43, std::nullopt, QStringLiteral("Three")}};
}

DockTile controllerFanTile(const QList<MinimizedWindow> &windows)
{
    DockTile tile;
    tile.id = DockTile::minimizedID();
    tile.kind = DockTile::MinimizedCollection{windows};
    tile.label = QStringLiteral("Minimized Windows");
    return tile;
}

TEST_F(DockWindowControllerTest, OnBuildsOnePanelAtTheBottomEdgeAndOffTakesItAllDown)
{
    auto controller = makeController();
    const ShownPanelFrames shown;
    controller->on();
    DockPanel *panel = controller->panel();
    ASSERT_NE(panel, nullptr);
    controller->on();
    EXPECT_EQ(controller->panel(), panel) << "a second on builds no second panel";

    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(controller->presentation().isShown());
    EXPECT_EQ(panel->level(), DockWindowLevel::Dock);
    const QRectF expected = dockWindowFrameOnScreen(
        DockOrientation::Bottom, model->naturalMetrics(), controllerScreen, controllerScreen, 0);
    EXPECT_EQ(panel->geometry(), expected.toAlignedRect());
    EXPECT_EQ(panel->geometry().bottom(), 999);
    // Mapped at any other frame, it would flash where the window manager puts it, then move.
    EXPECT_EQ(shown.frames, QList<QRect>{expected.toAlignedRect()}) << "shown once, placed";
    EXPECT_FALSE(controller->edgeWindow()->isVisible());
    ASSERT_TRUE(model->reservedInsets().has_value());
    EXPECT_EQ(reservation.insets(1), *model->reservedInsets());
    EXPECT_TRUE(model->callbacks().onReservedInsets);
    EXPECT_TRUE(model->callbacks().onInUseChange);

    controller->off();
    EXPECT_EQ(controller->panel(), nullptr);
    EXPECT_EQ(controller->edgeWindow(), nullptr);
    EXPECT_FALSE(controller->presentation().isShown());
    EXPECT_TRUE(reservation.insetsByDisplay().isEmpty());
    EXPECT_FALSE(model->callbacks().onReservedInsets);
    EXPECT_FALSE(model->callbacks().onInUseChange);
    EXPECT_FALSE(model->callbacks().onOpenStack);
    controller->off(); // safe when off
}

TEST_F(DockWindowControllerTest, AlwaysShowStandsInAnotherDocksBandFromSixteenPoints)
{
    struct Case
    {
        const char *name;
        double reserved;
        bool inBand;
    };
    const Case cases[] = {
        {"40 points", 40, true}, {"16 points", 16, true}, {"15 points", 15, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reserveBottom(c.reserved);
        auto controller = makeController();
        controller->on();
        DockPanel *panel = controller->panel();
        EXPECT_EQ(panel->level(), c.inBand ? DockWindowLevel::AboveDock : DockWindowLevel::Dock);
        EXPECT_FALSE(controller->edgeWindow()->isVisible());
        if (c.inBand) {
            EXPECT_EQ(model->band(), QSizeF(1600, c.reserved));
            const QRectF around = dockWindowFrameAroundShelf(
                DockOrientation::Bottom, model->naturalMetrics(),
                QRectF(0, 1000 - c.reserved, 1600, c.reserved), 0);
            EXPECT_EQ(panel->geometry(), around.toAlignedRect());
        } else {
            EXPECT_FALSE(model->band().has_value());
            EXPECT_EQ(panel->geometry().bottom(), 999);
        }
        controller->off();
    }
}

TEST_F(DockWindowControllerTest, TheStrutMirrorsTheReservationInAlwaysShowOnly)
{
    auto controller = makeController();
    controller->on();
    const EdgeInsets reserved = reservation.insets(1);
    EXPECT_GT(reserved.bottom, 0);
    EXPECT_EQ(controller->panel()->strut(),
              dockStrutFor(reserved, controllerScreen, {controllerScreen}, 1));
    controller->setMode(DockVisibilityMode::AutoHide);
    EXPECT_TRUE(controller->panel()->strut().isEmpty());
    controller->setMode(DockVisibilityMode::AlwaysShow);
    EXPECT_FALSE(controller->panel()->strut().isEmpty());
}

TEST_F(DockWindowControllerTest, AutoHideStandsAtTheEdgeWhateverBandIsKept)
{
    reserveBottom(40);
    auto controller = makeController();
    controller->on();
    ASSERT_EQ(controller->panel()->level(), DockWindowLevel::AboveDock);
    controller->setMode(DockVisibilityMode::AutoHide);
    EXPECT_EQ(controller->panel()->level(), DockWindowLevel::Dock);
    EXPECT_FALSE(model->band().has_value());
    EXPECT_TRUE(controller->panel()->strut().isEmpty());
    EXPECT_TRUE(controller->autoHide().visibility().isDesktopClear);
    EXPECT_TRUE(controller->presentation().isShown());
}

TEST_F(DockWindowControllerTest, MovingToAnotherDisplayClearsTheOldInsetsFirst)
{
    auto controller = makeController();
    controller->on();
    ASSERT_TRUE(reservation.insetsByDisplay().contains(1));
    QList<QHash<quint32, EdgeInsets>> tables;
    QObject watching;
    QObject::connect(&reservation, &DockReservation::insetsByDisplayChanged, &watching,
                     [&] { tables.append(reservation.insetsByDisplay()); });
    screens.setScreens({FakeScreenSource::screen(2, QRectF(1600, 0, 1280, 800)),
                        FakeScreenSource::screen(1, controllerScreen)});
    ASSERT_EQ(tables.size(), 2);
    EXPECT_TRUE(tables.at(0).isEmpty());
    EXPECT_EQ(tables.at(1).keys(), QList<quint32>{2});
    EXPECT_EQ(controller->displayID(), 2u);
    EXPECT_EQ(controller->panel()->geometry().left(), 1600);
}

TEST_F(DockWindowControllerTest, MenusAndTheModelHoldTheDockInUse)
{
    auto controller = makeController();
    controller->on();
    model->callbacks().onInUseChange(true);
    EXPECT_TRUE(controller->autoHide().inUse().contains(QStringLiteral("model")));
    model->callbacks().onInUseChange(false);
    EXPECT_TRUE(controller->autoHide().inUse().isEmpty());

    QMenu menu;
    menu.addAction(QStringLiteral("Open"));
    menu.show();
    EXPECT_TRUE(controller->autoHide().inUse().contains(QStringLiteral("menu")));
    menu.hide();
    EXPECT_FALSE(controller->autoHide().inUse().contains(QStringLiteral("menu")));
}

TEST_F(DockWindowControllerTest, AWorkspaceChangeRechecksCoveringWindowsAfterTheSettleDelayWhileOn)
{
    auto controller = makeController();
    controller->on();
    controller->setMode(DockVisibilityMode::AutoHide, false);
    sleeper.releaseAll();
    // The view's shelf along the panel's bottom, as the root view reports it.
    const QSize panel = controller->panel()->size();
    controller->presentation().shelfFrame = QRectF(0, panel.height() - 60, panel.width(), 60);
    ASSERT_TRUE(controller->presentation().isShown());

    WindowListReading covering;
    covering.windows = {WindowListReading::windowEntry(controllerScreen, 0)};
    windows.setReading(covering);
    workspaceEvents.change(); // another app was activated
    sleeper.advance(349ms);
    EXPECT_TRUE(controller->presentation().isShown());
    sleeper.advance(1ms);
    EXPECT_FALSE(controller->presentation().isShown());
    EXPECT_FALSE(controller->autoHide().visibility().isDesktopClear);

    controller->off();
    sleeper.releaseAll();
    const qsizetype pauses = sleeper.requested().size();
    workspaceEvents.change();
    EXPECT_EQ(sleeper.requested().size(), pauses) << "no settle check while off";
}

TEST_F(DockWindowControllerTest, TheHostingViewReportsTheShelfAndPlacesTheEdgeZone)
{
    WindowListReading covered;
    covered.windows = {WindowListReading::windowEntry({0, 900, 1600, 100}, 0)};
    windows.setReading(covered);
    auto controller = makeController();
    controller->setMode(DockVisibilityMode::AutoHide);
    controller->on();
    DockPanel *panel = controller->panel();
    DockHostingView *hosting = controller->hostingView();
    ASSERT_NE(hosting, nullptr);
    EXPECT_EQ(hosting->parentWidget(), panel);
    EXPECT_EQ(hosting->geometry(), QRect(QPoint(), panel->size()));

    // The row spans the model's band at the panel's bottom, centred, and is reported in the
    // window's coordinates although the panel was never shown.
    const std::optional<QSizeF> band = model->bandSize();
    ASSERT_TRUE(band.has_value());
    const double across = band->height() + model->metrics().freestandingRoom();
    const double edge = DockRootView::edgePadding(model->metrics(), band);
    const QRectF row((panel->width() - band->width()) / 2, panel->height() - edge - across,
                     band->width(), across);
    EXPECT_EQ(hosting->rootView()->geometry(), QRect(QPoint(), panel->size()));
    EXPECT_EQ(controller->presentation().shelfFrame, row);

    // The frame reached the controller: the edge zone lies along the band at the screen's bottom
    // and the occlusion test found the covering window.
    const QRectF onScreen = dockEdgeBandFrame(DockOrientation::Bottom, model->unfittedMetrics(),
                                              QRectF(panel->geometry()),
                                              controller->presentation().shelfFrame);
    EXPECT_TRUE(controller->edgeWindow()->isVisible());
    EXPECT_EQ(controller->edgeWindow()->geometry(),
              DockAutoHide::edgeZoneRect(DockOrientation::Bottom, onScreen).toAlignedRect());
    EXPECT_EQ(controller->edgeWindow()->geometry().bottom(), 999);
    EXPECT_FALSE(controller->autoHide().visibility().isDesktopClear);
    EXPECT_FALSE(controller->presentation().isShown());
}

TEST_F(DockWindowControllerTest, AFileDragOverTheDockHoldsItInUse)
{
    auto controller = makeController();
    controller->on();
    DockHostingView *hosting = controller->hostingView();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("note.txt")))});
    QDragEnterEvent enter(QPoint(10, hosting->height() - 10), Qt::CopyAction | Qt::MoveAction,
                          &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(hosting, &enter);
    EXPECT_TRUE(controller->autoHide().inUse().contains(QStringLiteral("file-drag")));
    EXPECT_TRUE(controller->autoHide().visibility().isInUse);

    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(hosting, &leave);
    EXPECT_TRUE(controller->autoHide().inUse().isEmpty());
    EXPECT_FALSE(controller->autoHide().visibility().isInUse);
}

TEST_F(DockWindowControllerTest, AFolderTileOpensItsStackBesideItAndASecondClickClosesIt)
{
    auto controller = makeController();
    controller->on();
    const QString folder = makeStackFolder(QStringLiteral("Stack"), {QStringLiteral("a.txt")});
    ASSERT_TRUE(openShownStack(*controller, folderTile(folder)));
    EXPECT_TRUE(controller->autoHide().inUse().contains(QStringLiteral("stack")));
    EXPECT_TRUE(controller->autoHide().visibility().isInUse);
    EXPECT_TRUE(mouse.isActive()) << "presses in other apps are watched while a stack shows";

    const DockStackRequest &shown = controller->stackPresenter()->request();
    EXPECT_EQ(shown.folder, QUrl::fromLocalFile(folder + QLatin1Char('/')));
    EXPECT_EQ(shown.items.size(), 1);
    // The tile's frame in the window, moved to the screen by the panel's origin.
    const QPoint origin = controller->panel()->geometry().topLeft();
    EXPECT_EQ(shown.anchor, QRectF(origin.x() + 100, origin.y() + 10, 48, 48));
    EXPECT_EQ(shown.orientation, DockOrientation::Bottom);
    EXPECT_EQ(shown.metrics, model->unfittedMetrics());

    // The second click, also when the tile spells its folder with a trailing slash.
    model->callbacks().onOpenStack(folderTile(folder + QLatin1Char('/')), QRectF(100, 10, 48, 48));
    EXPECT_EQ(controller->stackPresenter()->panel(), nullptr);
    EXPECT_FALSE(controller->stacks()->openFolder().has_value());
    EXPECT_FALSE(controller->autoHide().inUse().contains(QStringLiteral("stack")));
    EXPECT_FALSE(mouse.isActive());

    ASSERT_TRUE(openShownStack(*controller, folderTile(folder))) << "a third click opens it again";
}

TEST_F(DockWindowControllerTest, AFolderWhoseNameIsNotUtf8OpensItsOwnStack)
{
    // Beside it, the folder a lossy decoding of its name would list instead.
    const QByteArray root = QFile::encodeName(dir.path()) + '/';
    test::makeNativeFolder(root + "caf\xe9");
    test::writeNativeFile(root + "caf\xe9/mine.txt", "1");
    test::makeNativeFolder(root + "caf\xef\xbf\xbd");
    test::writeNativeFile(root + "caf\xef\xbf\xbd/other.txt", "2");
    auto controller = makeController();
    controller->on();

    ASSERT_TRUE(openShownStack(*controller, folderTile(LocalPath::fromNative(root + "caf\xe9"))));
    EXPECT_EQ(shownNames(*controller), QStringList{QStringLiteral("mine.txt")});
    const QUrl shownFolder = controller->stackPresenter()->request().folder;
    EXPECT_EQ(LocalPath::toNative(LocalPath::fromUrl(shownFolder)), root + "caf\xe9/");
    test::removeNativeTree(root + "caf\xe9"); // QTemporaryDir cannot
}

TEST(DockWindowControllerStackAnchor, AStackStandsAtTheFoldersIconNotAboveTheRoomForObjects)
{
    // A showcase slot of tile size 70 is 144 tall: 74 of room above the 70-point icon.
    const DockMetrics showcase{70, true, true};
    const DockMetrics large{100, true, false}; // 30 of room
    const DockMetrics plain{48, false, false};
    const struct
    {
        const char *name;
        QRectF frame;
        DockOrientation orientation;
        DockMetrics metrics;
        QRectF anchor;
    } cases[] = {
        {"plain tiles keep their frame",
         {100, 900, 48, 54},
         DockOrientation::Bottom,
         plain,
         {100, 900, 48, 54}},
        {"bottom, showcase",
         {100, 800, 70, 152.4},
         DockOrientation::Bottom,
         showcase,
         {100, 874, 70, 78.4}},
        {"bottom, large objects",
         {100, 800, 100, 142},
         DockOrientation::Bottom,
         large,
         {100, 830, 100, 112}},
        {"left", {0, 300, 142, 100}, DockOrientation::Left, large, {0, 300, 112, 100}},
        {"right", {1000, 300, 142, 100}, DockOrientation::Right, large, {1030, 300, 112, 100}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF anchor = DockWindowController::stackAnchor(c.frame, c.orientation, c.metrics);
        EXPECT_NEAR(anchor.left(), c.anchor.left(), 1e-9);
        EXPECT_NEAR(anchor.top(), c.anchor.top(), 1e-9);
        EXPECT_NEAR(anchor.width(), c.anchor.width(), 1e-9);
        EXPECT_NEAR(anchor.height(), c.anchor.height(), 1e-9);
    }
}

TEST_F(DockWindowControllerTest, DownloadsListsNewestFirstAndAnotherFolderReplacesTheOpenStack)
{
    auto controller = makeController();
    controller->on();
    const QStringList files{QStringLiteral("a.txt"), QStringLiteral("c.txt"),
                            QStringLiteral("b.txt")};
    const QString plain = makeStackFolder(QStringLiteral("Plain"), files);
    const QString downloads = makeStackFolder(QStringLiteral("Downloads"), files);

    ASSERT_TRUE(openShownStack(*controller, folderTile(plain)));
    EXPECT_EQ(shownNames(*controller), (QStringList{"a.txt", "b.txt", "c.txt"}));
    const QPointer<DockPanel> first = controller->stackPresenter()->panel();

    ASSERT_TRUE(openShownStack(*controller, folderTile(downloads, DockFolderRole::Downloads)));
    EXPECT_TRUE(first.isNull()) << "the first stack closed";
    EXPECT_EQ(shownNames(*controller), (QStringList{"b.txt", "c.txt", "a.txt"}));
    EXPECT_TRUE(controller->autoHide().inUse().contains(QStringLiteral("stack")));
}

TEST_F(DockWindowControllerTest, AStackClosesWhenDismissedClickedOutsideOrAnItemOpens)
{
    auto controller = makeController();
    controller->on();
    const QString folder = makeStackFolder(QStringLiteral("Stack"), {QStringLiteral("a.txt")});
    const DockTile tile = folderTile(folder);
    QWidget otherWindow;
    otherWindow.resize(50, 50);
    otherWindow.show();

    struct Closer
    {
        const char *name;
        std::function<void()> close;
    };
    const QList<Closer> closers{
        {"the model dismisses stacks", [&] { model->callbacks().onDismissStacks(); }},
        {"a press in another of our windows",
         [&] {
             QTest::mousePress(&otherWindow, Qt::LeftButton, {}, QPoint(5, 5));
             QTest::mouseRelease(&otherWindow, Qt::LeftButton, {}, QPoint(5, 5));
         }},
        {"a press in another app",
         [&] {
             mouse.press(controller->stackPresenter()->panel()->geometry().topLeft()
                         - QPoint(5, 5));
         }},
        {"an item opens",
         [&] {
             controller->stackPresenter()->onOpen(
                 controller->stackPresenter()->request().items.first().url);
         }},
    };
    for (const Closer &closer : closers) {
        SCOPED_TRACE(closer.name);
        ASSERT_TRUE(openShownStack(*controller, tile));
        // A press on the Dock itself leaves the stack to the tile's own click.
        mouse.press(controller->panel()->geometry().center());
        QCoreApplication::processEvents();
        ASSERT_NE(controller->stackPresenter()->panel(), nullptr);

        closer.close();
        QCoreApplication::processEvents();
        EXPECT_EQ(controller->stackPresenter()->panel(), nullptr);
        EXPECT_FALSE(controller->stacks()->openFolder().has_value());
        EXPECT_FALSE(controller->autoHide().inUse().contains(QStringLiteral("stack")));
    }
    EXPECT_EQ(rig.workspace.openedURLs, QList<QUrl>{QUrl::fromLocalFile(folder + "/a.txt")});

    ASSERT_TRUE(openShownStack(*controller, tile));
    const QPointer<DockPanel> stackPanel = controller->stackPresenter()->panel();
    controller->off();
    EXPECT_TRUE(stackPanel.isNull()) << "off takes the stack down";
    EXPECT_FALSE(mouse.isActive());
}

TEST_F(DockWindowControllerTest, AStackClosedWhileItsFolderIsReadLetsGoOfTheDock)
{
    auto controller = makeController();
    controller->on();
    const QString folder = makeStackFolder(QStringLiteral("Stack"), {QStringLiteral("a.txt")});
    const QList<std::pair<const char *, std::function<void()>>> closers{
        {"the tile clicked again",
         [&] { model->callbacks().onOpenStack(folderTile(folder), QRectF(0, 0, 48, 48)); }},
        {"the model dismisses stacks", [&] { model->callbacks().onDismissStacks(); }},
    };
    for (const auto &[name, close] : closers) {
        SCOPED_TRACE(name);
        // Both happen before the listing's result can arrive on this thread.
        model->callbacks().onOpenStack(folderTile(folder), QRectF(0, 0, 48, 48));
        ASSERT_TRUE(controller->autoHide().inUse().contains(QStringLiteral("stack")));
        close();
        EXPECT_FALSE(controller->autoHide().inUse().contains(QStringLiteral("stack")));
        // The listing's result arrives meanwhile.
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000)) << "the listing never ended";
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(controller->stackPresenter()->panel(), nullptr)
            << "the late listing shows nothing";
    }
}

TEST_F(DockWindowControllerTest, NoStackWithoutAPathOrWhileOffAndADeletedFolderOpensInstead)
{
    auto controller = makeController();
    const QString folder = makeStackFolder(QStringLiteral("Stack"), {QStringLiteral("a.txt")});
    controller->openStack(folderTile(folder), QRectF(0, 0, 48, 48)); // off: nothing, no crash
    controller->on();

    DockTile pathless = folderTile(folder);
    pathless.path.reset();
    model->callbacks().onOpenStack(pathless, QRectF(0, 0, 48, 48));
    EXPECT_FALSE(controller->stacks()->openFolder().has_value());
    EXPECT_TRUE(controller->autoHide().inUse().isEmpty());

    // The listing fails: the folder goes to the file manager and the Dock is free again.
    const QString gone = dir.filePath(QStringLiteral("Gone"));
    // The listing may fail before the callback returns: the Dock is let go of all the same.
    model->callbacks().onOpenStack(folderTile(gone), QRectF(0, 0, 48, 48));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.workspace.openedURLs.isEmpty(); }, 5000));
    EXPECT_EQ(rig.workspace.openedURLs, QList<QUrl>{QUrl::fromLocalFile(gone + "/")});
    EXPECT_FALSE(controller->autoHide().inUse().contains(QStringLiteral("stack")));
    EXPECT_EQ(controller->stackPresenter()->panel(), nullptr);
}

TEST(DockStrut, MirrorsTheInsetFromTheRootEdgeExceptOnSharedEdges)
{
    const QRectF left(0, 0, 1600, 1000);
    const QRectF right(1600, 0, 1280, 1200); // taller: the root reaches 1200 down
    const QRectF below(0, 1000, 1600, 900);
    const EdgeInsets bottom{.bottom = 70.4};

    const X11Strut alone = dockStrutFor(bottom, left, {left}, 2);
    EXPECT_EQ(alone.bottom, 141u);
    EXPECT_EQ(alone.bottomStartX, 0u);
    EXPECT_EQ(alone.bottomEndX, 3199u);

    // Measured from the root window's bottom, which lies 200 points below this display's.
    const X11Strut beside = dockStrutFor(bottom, left, {left, right}, 1);
    EXPECT_EQ(beside.bottom, 200u + 71u);
    EXPECT_EQ(beside.bottomEndX, 1599u);

    EXPECT_TRUE(dockStrutFor(bottom, left, {left, below}, 1).isEmpty());
    const X11Strut side = dockStrutFor({.trailing = 80}, right, {left, right}, 1);
    EXPECT_EQ(side.right, 80u);
    EXPECT_EQ(side.rightStartY, 0u);
    EXPECT_EQ(side.rightEndY, 1199u);
    EXPECT_TRUE(dockStrutFor({.leading = 80}, right, {left, right}, 1).isEmpty());
}

TEST(DockStrut, OtherClientsReservedAreasShrinkTheFrame)
{
    const QRectF frame(0, 0, 1600, 1000);
    const QList<QRectF> areas = {QRectF(0, 960, 1600, 40), QRectF(0, 0, 1600, 25),
                                 QRectF(1550, 0, 50, 1000), QRectF(2000, 0, 10, 10)};
    EXPECT_EQ(frameLessReservedAreas(frame, areas), QRectF(0, 25, 1550, 935));
    EXPECT_EQ(frameLessReservedAreas(frame, {}), frame);
}

TEST_F(DockWindowControllerTest, TheMinimizedTileTogglesTheFanWhichHoldsTheDockAndFollowsTheList)
{
    auto controller = makeController();
    controller->on();
    const QList<MinimizedWindow> windows = controllerFanWindows();
    const DockTile tile = controllerFanTile(windows);
    const QRectF rect(300, 12, 48, 48);
    ASSERT_TRUE(openShownStack(*controller, folderTile(makeStackFolder("Stack", {"a"}))));

    model->callbacks().onOpenMinimizedFan(tile, rect);
    MinimizedFanController *fan = controller->fan();
    ASSERT_NE(fan, nullptr);
    ASSERT_TRUE(fan->isOpen());
    EXPECT_EQ(controller->stackPresenter()->panel(), nullptr) << "the fan closes the stack";
    EXPECT_EQ(fan->anchor(), rect.translated(controller->panel()->geometry().topLeft()));
    EXPECT_DOUBLE_EQ(fan->viewSetup().card, model->metrics().tileSize * 1.3 * 0.95);
    EXPECT_EQ(fan->model()->windows(), windows);
    EXPECT_EQ(controller->autoHide().inUse(), QSet<QString>{QStringLiteral("minimized-fan")});
    EXPECT_TRUE(fanMouse.isActive()) << "the fan watches other apps through its own monitor";

    const DockPanel *panel = fan->panel();
    model->callbacks().onRestMinimizedFan(tile, rect);
    EXPECT_EQ(fan->panel(), panel) << "resting on the tile leaves an open fan as it is";
    model->callbacks().onMinimizedChange({windows[2], windows[0]});
    EXPECT_EQ(fan->model()->windows(), (QList<MinimizedWindow>{windows[0], windows[2]}));

    model->callbacks().onOpenMinimizedFan(tile, rect);
    EXPECT_FALSE(fan->isOpen()) << "a second click closes it";
    EXPECT_TRUE(controller->autoHide().inUse().isEmpty());
    model->callbacks().onRestMinimizedFan(tile, rect);
    EXPECT_TRUE(fan->isOpen());

    controller->off();
    EXPECT_FALSE(fan->isOpen());
    EXPECT_FALSE(model->callbacks().onOpenMinimizedFan);
    EXPECT_FALSE(model->callbacks().onRestMinimizedFan);
    EXPECT_FALSE(model->callbacks().onMinimizedChange);
}

TEST_F(DockWindowControllerTest, NoFanForAnotherTileWhileOffOrForAnEmptyCollection)
{
    auto controller = makeController();
    controller->openFan(controllerFanTile(controllerFanWindows()), QRectF(0, 0, 48, 48));
    EXPECT_EQ(controller->fan(), nullptr) << "off";
    controller->on();
    controller->openFan(folderTile(dir.path()), QRectF(0, 0, 48, 48));
    EXPECT_EQ(controller->fan(), nullptr);
    controller->openFan(controllerFanTile({}), QRectF(0, 0, 48, 48));
    ASSERT_NE(controller->fan(), nullptr);
    EXPECT_FALSE(controller->fan()->isOpen());
    EXPECT_TRUE(controller->autoHide().inUse().isEmpty()) << "no fan, nothing holds the Dock";
}

TEST_F(DockWindowControllerTest, FanCardsActThroughTheWindowProviderAndTheTrashTile)
{
    rig.windows.trusted = true;
    rig.guide.setShowsMinimizedWindows(true);
    rig.workspace.processIcons.insert(42, FakeWorkspace::solidIcon(qRgb(0, 0, 255)));
    auto controller = makeController();
    controller->on();
    const QList<MinimizedWindow> windows = controllerFanWindows();
    controller->openFan(controllerFanTile(windows), QRectF(300, 12, 48, 48));
    MinimizedFanController *fan = controller->fan();
    ASSERT_TRUE(fan && fan->isOpen());
    EXPECT_TRUE(fan->model()->previews().isEmpty()) << "no thumbnails";
    ASSERT_TRUE(fan->model()->seals().contains(QStringLiteral("42-2")));
    EXPECT_EQ(fan->model()->seals().value(QStringLiteral("42-2")), rig.workspace.processIcons[42])
        << "a window without an entry wears its process's icon";

    const MinimizedFanActions actions = fan->viewSetup().actions;
    const int reads = rig.windows.minimizedWindowsCalls;
    actions.restore(windows[0]);
    EXPECT_EQ(rig.windows.restored, QList<MinimizedWindow>{windows[0]});
    EXPECT_EQ(rig.windows.minimizedWindowsCalls, reads) << "a restore that worked reads nothing";
    rig.windows.restoreSucceeds = false;
    actions.restore(windows[1]);
    EXPECT_EQ(rig.windows.minimizedWindowsCalls, reads + 1) << "a failed restore reads again";
    actions.close(windows[2]);
    EXPECT_EQ(rig.windows.closed, QList<MinimizedWindow>{windows[2]});
    EXPECT_EQ(rig.windows.minimizedWindowsCalls, reads + 2) << "a close reads again";

    const QPoint origin = controller->panel()->geometry().topLeft();
    EXPECT_FALSE(actions.isOverTrash(origin + QPointF(510, 20))) << "no Trash laid out";
    model->setTileFrames({{DockTile::trashID(), QRectF(500, 10, 48, 48)}});
    EXPECT_TRUE(actions.isOverTrash(origin + QPointF(510, 20)));
    EXPECT_FALSE(actions.isOverTrash(origin + QPointF(490, 20)));
    controller->off();
    EXPECT_FALSE(actions.isOverTrash(origin + QPointF(510, 20)));
}

TEST_F(DockWindowControllerTest, FanPreviewsAreTheWindowsThumbnailsWhileThumbnailsAreOn)
{
    rig.defaults.set(QString::fromLatin1(WindowThumbnailSettings::enabledKey), true);
    X11ScreenCaptureAccess access;
    WindowThumbnailSettings settings(rig.defaults, access);
    FakeClientWindows clients;
    ClientWindowThumbnails capturer(clients);
    WindowThumbnails thumbnails(settings, capturer);
    QImage picture(32, 20, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(Qt::green);
    thumbnails.store(picture, QStringLiteral("41-1"));
    DockModel::Dependencies deps = rig.dependencies();
    deps.thumbnails = &thumbnails;
    model = std::make_unique<DockModel>(DockPinList{}, DockOrientation::Bottom, std::move(deps));
    auto controller = makeController();
    controller->on();
    const DockTile tile = controllerFanTile(controllerFanWindows());

    controller->openFan(tile, QRectF(300, 12, 48, 48));
    MinimizedFanModel::Pictures previews = controller->fan()->model()->previews();
    EXPECT_EQ(previews.keys(), QStringList{QStringLiteral("41-1")});
    EXPECT_EQ(previews.value(QStringLiteral("41-1")).cacheKey(),
              thumbnails.image(QStringLiteral("41-1")).image().cacheKey());

    settings.setEnabled(false);
    controller->openFan(tile, QRectF(300, 12, 48, 48));
    EXPECT_TRUE(controller->fan()->model()->previews().isEmpty()) << "thumbnails turned off";
    controller.reset();
    model.reset();
}

} // namespace
} // namespace brivel::test
