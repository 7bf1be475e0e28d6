// SPDX-License-Identifier: MIT
#include "dock/DockModelRig.h"

#include "ui/DockReservation.h"
#include "dock/window/DockAutoHide.h"
#include "dock/window/DockEdgeWindow.h"
#include "dock/view/DockRootView.h"
#include "dock/view/DockStackController.h"
#include "dock/view/DockTileState.h"
#include "ui/DockPanel.h"
#include "dock/window/DockStackPanelPresenter.h"
#include "dock/window/DockWindowController.h"
#include "dock/window/DockWindowGeometry.h"
#include "platform/screens/SystemScreenSource.h"
#include "platform/windowlist/FakeWindowListSource.h"
#include "platform/x11/X11GlobalMouseMonitor.h"
#include "platform/x11/X11FloatingPanel.h"
#include "platform/x11/X11WindowList.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/X11TestServer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

// Xlib last: its macros clash with Qt's headers.
#include "support/X11OtherClient.h"

namespace brivel::test {
namespace {

class DockWindowControllerX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")
            || !m_server.waitForWindowManager())
            GTEST_SKIP() << "needs an X display with a window manager";
        m_sleeper.setHolding(true);
        // The Dock hovers a tile it comes under: an earlier test may have left the pointer where
        // this one's Dock will stand.
        X11OtherClient().movePointer(10, 10);
    }

    /// On the display's own window list unless `windowList` is given, animated by the system
    /// clock unless `clock` is given.
    std::unique_ptr<DockWindowController> makeController(WindowListSource *windowList = nullptr,
                                                         Clock *clock = nullptr)
    {
        DockWindowController::Dependencies deps;
        deps.appearance = &m_rig.appearance;
        deps.reservation = &m_reservation;
        deps.screens = &m_screens;
        deps.windowList = windowList ? windowList : &m_windowList;
        deps.systemDock = &m_rig.system;
        deps.sleeper = &m_sleeper;
        deps.mouseMonitor = &m_mouse;
        deps.clock = clock;
        return std::make_unique<DockWindowController>(*m_model, deps);
    }
    /// Another client's dock that keeps `pixels` at the bottom of the root window.
    void openOtherDock(uint32_t pixels)
    {
        const uint32_t width = uint32_t(m_rootSize.width());
        m_server.openWindow(m_otherPid, [&](xcb_window_t window) {
            m_server.setProperty(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM,
                                 {m_server.atom("_NET_WM_WINDOW_TYPE_DOCK")});
            m_server.setProperty(window, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL,
                                 {0, 0, 0, pixels, 0, 0, 0, 0, 0, 0, 0, width - 1});
        });
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !m_windowList.read().reservedAreas.isEmpty(); }, 5000));
    }
    xcb_window_t idOf(QWidget &widget) { return xcb_window_t(widget.winId()); }
    bool waitViewable(QWidget &widget)
    {
        return QTest::qWaitFor([&] { return m_server.isViewable(idOf(widget)); }, 5000);
    }
    /// The Dock's panel is on screen with its tiles laid out (the Trash's frame is known).
    bool waitTilesShown(DockPanel &panel)
    {
        return waitViewable(panel)
               && QTest::qWaitFor(
                   [&] { return m_model->tileFrames().contains(DockTile::trashID()); }, 5000);
    }
    /// The server and Qt agree on where `widget` stands: the window manager has placed it and Qt
    /// has taken in the news (a geometry read any sooner may still be the one before the layout).
    bool waitPlaced(QWidget &widget)
    {
        return QTest::qWaitFor(
            [&] {
                const double ratio = widget.devicePixelRatioF();
                const QRect frame = widget.geometry();
                const QRect pixels(QPointF(QPointF(frame.topLeft()) * ratio).toPoint(),
                                   QSizeF(QSizeF(frame.size()) * ratio).toSize());
                return m_server.rootGeometry(idOf(widget)) == pixels;
            },
            5000);
    }
    /// Where `point` of the panel's content (points) is on the root window (pixels), once the
    /// panel is placed.
    QPoint rootPoint(QWidget &panel, const QPointF &point)
    {
        return m_server.rootGeometry(idOf(panel)).topLeft()
               + QPointF(point * panel.devicePixelRatioF()).toPoint();
    }
    std::vector<uint32_t> strutOf(QWidget &widget)
    {
        return m_server.property(idOf(widget), "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL);
    }

    X11TestServer m_server;
    QTemporaryDir m_dir;
    DockModelRig m_rig{m_dir.path()};
    std::unique_ptr<DockModel> m_model = m_rig.makeModel();
    DockReservation m_reservation;
    SystemScreenSource m_screens;
    X11WindowList m_windowList;
    FakeSleeper m_sleeper;
    X11GlobalMouseMonitor m_mouse;
    const QSize m_rootSize = QGuiApplication::primaryScreen()->geometry().size();
    const uint32_t m_otherPid = uint32_t(QCoreApplication::applicationPid()) + 6000;
};

TEST_F(DockWindowControllerX11Test, AStickyDockAtTheBottomEdgeReservingItsInset)
{
    auto controller = makeController();
    controller->on();
    DockPanel &panel = *controller->panel();
    // See-through only under a compositing manager; opaque without one, and then shaped from
    // its first show: its whole rectangle would show black until the Dock's first frame.
    const bool composited = m_server.selectionOwner("_NET_WM_CM_S0") != XCB_NONE;
    EXPECT_EQ(panel.testAttribute(Qt::WA_TranslucentBackground), composited);
    if (!composited) {
        EXPECT_FALSE(panel.mask().isEmpty());
        EXPECT_NE(panel.mask(), QRegion(panel.rect()));
    }
    ASSERT_TRUE(waitViewable(panel));
    const xcb_window_t id = idOf(panel);
    EXPECT_EQ(m_server.property(id, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM),
              std::vector<uint32_t>{m_server.atom("_NET_WM_WINDOW_TYPE_DOCK")});
    EXPECT_EQ(m_server.property(id, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL),
              std::vector<uint32_t>{0xFFFFFFFFu});
    EXPECT_FALSE(m_server.hasState(id, "_NET_WM_STATE_ABOVE"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return m_server.rootGeometry(id).bottom() == m_rootSize.height() - 1; }, 2000));
    ASSERT_TRUE(waitPlaced(panel));

    // The strut is the reserved inset, from the root window's bottom, along the whole screen.
    const double inset = m_reservation.insets(*controller->displayID()).bottom;
    ASSERT_GT(inset, 0);
    const double ratio = panel.devicePixelRatioF();
    const std::vector<uint32_t> strut = strutOf(panel);
    ASSERT_EQ(strut.size(), 12u);
    EXPECT_EQ(strut[3], uint32_t(std::ceil(inset * ratio - 1e-9)));
    EXPECT_EQ(strut[10], 0u);
    EXPECT_EQ(strut[11], uint32_t(m_rootSize.width() * ratio) - 1);

    // Our own strut is not another dock's band: a second layout keeps the Dock at the edge.
    const QRect before = panel.geometry();
    // The window manager publishes the work area without our band.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const auto area = m_server.property(m_server.root(), "_NET_WORKAREA",
                                                XCB_ATOM_CARDINAL);
            return area.size() >= 4
                   && area[1] + area[3] + strut[3] <= uint32_t(m_rootSize.height() * ratio);
        },
        10000))
        << "the work area never left room for the Dock's band";
    controller->layout();
    EXPECT_EQ(panel.level(), DockWindowLevel::Dock);
    EXPECT_EQ(panel.geometry(), before);
    EXPECT_FALSE(m_model->band().has_value());
    EXPECT_EQ(strutOf(panel), strut);
    EXPECT_FALSE(m_server.isViewable(idOf(*controller->edgeWindow())));

    controller->off();
}

TEST_F(DockWindowControllerX11Test, AnotherDocksBandOfFortyPixelsTakesTheDockOneLevelUp)
{
    openOtherDock(40);
    auto controller = makeController();
    controller->on();
    DockPanel &panel = *controller->panel();
    ASSERT_TRUE(waitViewable(panel));
    EXPECT_EQ(panel.level(), DockWindowLevel::AboveDock);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return m_server.hasState(idOf(panel), "_NET_WM_STATE_ABOVE"); }, 2000));
    const double ratio = panel.devicePixelRatioF();
    EXPECT_EQ(m_model->band(), QSizeF(m_rootSize.width() / ratio, 40 / ratio));
    // Framed around the band: it ends at the screen's bottom and rises above the band.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QRect frame = m_server.rootGeometry(idOf(panel));
            return frame.bottom() == m_rootSize.height() - 1 && frame.height() > 40;
        },
        2000));
    EXPECT_FALSE(m_server.isViewable(idOf(*controller->edgeWindow())));
    controller->off();
}

TEST_F(DockWindowControllerX11Test, AFifteenPixelBandLeavesTheDockAtTheEdge)
{
    openOtherDock(15);
    auto controller = makeController();
    controller->on();
    DockPanel &panel = *controller->panel();
    ASSERT_TRUE(waitViewable(panel));
    EXPECT_EQ(panel.level(), DockWindowLevel::Dock);
    EXPECT_FALSE(m_model->band().has_value());
    EXPECT_FALSE(m_server.hasState(idOf(panel), "_NET_WM_STATE_ABOVE"));
    controller->off();
}

TEST_F(DockWindowControllerX11Test, APointerRestingAtTheEdgeRevealsTheAutoHiddenDock)
{
    // An app's window covers the whole screen, so the auto-hidden Dock goes once it has shown.
    FakeWindowListSource coveredList;
    WindowListReading covered;
    covered.windows = {WindowListReading::windowEntry(QRectF(QPoint(), m_rootSize), 0)};
    coveredList.setReading(covered);
    X11OtherClient pointer;
    ASSERT_TRUE(pointer.isOpen());
    pointer.movePointer(m_rootSize.width() / 2, m_rootSize.height() / 2);

    auto controller = makeController(&coveredList);
    controller->setMode(DockVisibilityMode::AutoHide);
    controller->on();
    DockPanel &panel = *controller->panel();
    DockEdgeWindow &edge = *controller->edgeWindow();
    ASSERT_TRUE(waitViewable(edge));
    EXPECT_FALSE(controller->presentation().isShown());

    // Mapped along the shelf's edge: 3 points deep at the screen's bottom, as long as the shelf.
    const QRectF shelf = controller->presentation().shelfFrame;
    ASSERT_FALSE(shelf.isNull());
    const QRectF zone = DockAutoHide::edgeZoneRect(
        DockOrientation::Bottom,
        dockEdgeBandFrame(DockOrientation::Bottom, m_model->unfittedMetrics(),
                          QRectF(panel.geometry()), shelf));
    EXPECT_EQ(zone.bottom(), m_rootSize.height() / panel.devicePixelRatioF());
    EXPECT_EQ(edge.geometry(), zone.toAlignedRect());
    const double ratio = edge.devicePixelRatioF();
    const QRect expected(QPointF(zone.topLeft() * ratio).toPoint(),
                         QPointF(zone.bottomRight() * ratio).toPoint() - QPoint(1, 1));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return m_server.rootGeometry(idOf(edge)) == expected; }, 2000))
        << "the edge window stands at " << m_server.rootGeometry(idOf(edge)).x() << ","
        << m_server.rootGeometry(idOf(edge)).y();

    m_sleeper.advance(DockAutoHide::orderOutDelay);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_server.isViewable(idOf(panel)); }, 5000));

    const qsizetype reveals = m_sleeper.requested().count(DockAutoHide::revealDelay);
    const QPoint inZone = QPointF(zone.center() * ratio).toPoint();
    pointer.movePointer(inZone.x(), inZone.y());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_sleeper.requested().count(DockAutoHide::revealDelay) > reveals; }, 3000));
    m_sleeper.advance(DockAutoHide::revealDelay - std::chrono::milliseconds(1));
    EXPECT_FALSE(controller->presentation().isShown()) << "not before the pointer rested 0.15 s";
    m_sleeper.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(controller->presentation().isShown());
    EXPECT_TRUE(controller->autoHide().visibility().isRevealedFromEdge);
    EXPECT_TRUE(waitViewable(panel));
    controller->off();
}

TEST_F(DockWindowControllerX11Test, AMagnifiedIconIsPaintedWhereItRisesAboveTheShelf)
{
    m_rig.sizes->changeMagnifies(true);
    auto controller = makeController();
    controller->on();
    DockPanel &panel = *controller->panel();
    ASSERT_TRUE(waitTilesShown(panel));
    ASSERT_TRUE(waitPlaced(panel));
    const QPoint origin = panel.geometry().topLeft();
    const QRectF trash = m_model->tileFrames().value(DockTile::trashID()).translated(origin);
    const QRectF shelf = controller->presentation().shelfFrame.translated(origin);
    const auto pixel = [](const QPointF &at) {
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(at.toPoint());
    };
    // The Trash's plain picture is a square of one colour: at rest it shows on the shelf.
    QColor icon;
    // The Dock fades in: the colour at rest is the one that stays the same a moment later.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QColor seen = pixel(trash.center());
            const bool settled = seen == icon && seen != QColor(Qt::black);
            icon = seen;
            if (!settled)
                QTest::qWait(150); // room for a change, the sign that it is not at rest yet
            return settled;
        },
        5000));

    // Under the pointer it grows above the shelf, where the panel took no part of the screen
    // before: that part is shown and painted, not left bare.
    X11OtherClient pointer;
    ASSERT_TRUE(pointer.isOpen());
    pointer.movePointer(int(trash.center().x()), int(trash.center().y()));
    const QPointF above(trash.center().x(), shelf.top() - 10);
    // Scaled up, the picture's filtered colour may move by a few steps.
    const auto nearIcon = [&](const QColor &seen) {
        return qAbs(seen.red() - icon.red()) <= 40 && qAbs(seen.green() - icon.green()) <= 40
               && qAbs(seen.blue() - icon.blue()) <= 40;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return nearIcon(pixel(above)); }, 5000))
        << qPrintable(pixel(above).name()) << " instead of " << qPrintable(icon.name());
    controller->off();
}

TEST_F(DockWindowControllerX11Test, AClickInAnotherClientClosesTheStackOneOnTheDockOrInItDoesNot)
{
    auto controller = makeController();
    controller->on();
    DockPanel &panel = *controller->panel();
    ASSERT_TRUE(waitViewable(panel));
    const QString folder = m_dir.filePath(QStringLiteral("Stack"));
    QDir().mkpath(folder);
    for (const char *name : {"notes.txt", "plan.pdf", "photo.png"})
        QFile(folder + QLatin1Char('/') + QLatin1String(name)).open(QIODevice::WriteOnly);
    DockTile tile;
    tile.id = folder;
    tile.kind = DockTile::Folder{};
    tile.path = folder;
    // A tile's frame in the middle of the Dock's shelf. The model's callback stands for the
    // tile's click: the row of tiles that makes it is not in this Dock yet.
    const QRectF shelf = controller->presentation().shelfFrame;
    const QRectF tileFrame(shelf.center().x() - 24, shelf.bottom() - 58, 48, 48);
    const auto clickTile = [&] { m_model->callbacks().onOpenStack(tile, tileFrame); };
    DockStackPanelPresenter &presenter = *controller->stackPresenter();
    const auto waitStack = [&] {
        return QTest::qWaitFor(
            [&] { return presenter.panel() && m_server.isViewable(idOf(*presenter.panel())); },
            5000);
    };
    const auto rootCenter = [&](QWidget &widget) {
        return m_server.rootGeometry(idOf(widget)).center();
    };
    X11OtherClient pointer;
    ASSERT_TRUE(pointer.isOpen());

    // The folder tile clicked twice: its stack opens, then closes.
    clickTile();
    ASSERT_TRUE(waitStack());
    const xcb_window_t firstStack = idOf(*presenter.panel());
    clickTile();
    EXPECT_EQ(presenter.panel(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_server.isViewable(firstStack); }, 2000));
    EXPECT_FALSE(m_mouse.isActive());

    clickTile();
    ASSERT_TRUE(waitStack());
    DockPanel &stack = *presenter.panel();
    EXPECT_TRUE(m_mouse.isActive());
    if (X11FloatingPanel::lacksCompositor()) {
        // Nothing blends its clear margin: the window keeps to the rounded backdrop.
        EXPECT_FALSE(stack.mask().isEmpty());
        EXPECT_FALSE(stack.mask().contains(QPoint(2, 2)));
        EXPECT_TRUE(stack.mask().contains(stack.rect().center()));
    }
    // On the Dock (beside the tile) and in the stack's margin: the stack stays.
    const QPoint onDock = rootCenter(panel) + QPoint(200, 0);
    pointer.click(onDock.x(), onDock.y());
    const QRect stackOnRoot = m_server.rootGeometry(idOf(stack));
    pointer.click(stackOnRoot.left() + 4, stackOnRoot.top() + 4);
    QTest::qWait(300); // room for a closing, which must not come
    ASSERT_EQ(presenter.panel(), &stack);
    EXPECT_TRUE(controller->autoHide().inUse().contains(QStringLiteral("stack")));

    // In another client's window: the stack closes.
    const xcb_window_t other = m_server.openWindow(m_otherPid);
    ASSERT_TRUE(m_server.isManaged(other));
    const QRect otherOnRoot = m_server.rootGeometry(other);
    ASSERT_FALSE(otherOnRoot.intersects(stackOnRoot));
    pointer.click(otherOnRoot.center().x(), otherOnRoot.center().y());
    EXPECT_TRUE(QTest::qWaitFor([&] { return presenter.panel() == nullptr; }, 5000));
    EXPECT_FALSE(controller->autoHide().inUse().contains(QStringLiteral("stack")));
    EXPECT_FALSE(m_mouse.isActive());
    controller->off();
}

TEST_F(DockWindowControllerX11Test, AFolderTilesLabelHidesWhileItsStackOrMenuIsOpen)
{
    const QString folder = m_dir.filePath(QStringLiteral("Stack"));
    QDir().mkpath(folder);
    for (const char *name : {"notes.txt", "plan.pdf"})
        QFile(folder + QLatin1Char('/') + QLatin1String(name)).open(QIODevice::WriteOnly);
    m_model = m_rig.makeModel({{}, {dockRigFolderPin(folder)}});
    auto controller = makeController();
    controller->on();
    DockPanel &panel = *controller->panel();
    ASSERT_TRUE(waitTilesShown(panel));
    ASSERT_TRUE(waitPlaced(panel));
    QString folderID;
    for (const DockTile &tile : m_model->sections().others) {
        if (tile.folder() && tile.path == folder)
            folderID = tile.id;
    }
    ASSERT_FALSE(folderID.isEmpty());
    const QRectF frame = m_model->tileFrames().value(folderID);
    const QPoint onTile = rootPoint(panel, frame.center());
    const QPoint onTrash = rootPoint(panel,
                                     m_model->tileFrames().value(DockTile::trashID()).center());
    const DockRootView *root = panel.findChild<DockRootView *>();
    ASSERT_NE(root, nullptr);
    const DockTileState *tile = root->tileState(DockView::Section::Others, folderID);
    ASSERT_NE(tile, nullptr);
    // The label stands above the tile, where at rest (faded in, the pointer away) the Dock draws
    // at most the tile's shadow.
    X11OtherClient pointer;
    ASSERT_TRUE(pointer.isOpen());
    pointer.movePointer(10, 10);
    const QRect aboveTile = QRectF(frame.left(), frame.top() - 30, frame.width(), 26).toRect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return root->placement() == DockRootView::Placement{}; }));
    QTest::qWait(300); // a hover's label fades out: what is drawn shows no end of the fade
    const QRegion atRest = root->drawnRegion() & aboveTile;
    const auto labelShown = [&] {
        return tile->isHovering() && (root->drawnRegion() & aboveTile) != atRest;
    };
    const auto labelHidden = [&] {
        return !tile->isHovering() && (root->drawnRegion() & aboveTile) == atRest;
    };
    DockStackPanelPresenter &presenter = *controller->stackPresenter();
    const auto stackShown = [&] {
        return presenter.panel() && m_server.isViewable(idOf(*presenter.panel()));
    };
    // The pointer leaves the tile for the Trash and comes back.
    const DockTileState *trash = root->tileState(DockView::Section::Others, DockTile::trashID());
    ASSERT_NE(trash, nullptr);
    const auto hoverAnew = [&] {
        pointer.movePointer(onTrash.x() - 6, onTrash.y());
        QTest::qWait(50); // two moves apart in time, as a hand makes them
        pointer.movePointer(onTrash.x(), onTrash.y());
        // Seen there first: moves that come together reach the Dock as the last one alone.
        return QTest::qWaitFor([&] { return trash->isHovering(); }, 3000)
               && (pointer.movePointer(onTile.x(), onTile.y()), QTest::qWaitFor(labelShown, 3000));
    };
    ASSERT_TRUE(hoverAnew())
        << "the Trash's centre is "
        << (panel.mask().contains(onTrash - rootPoint(panel, QPointF())) ? "in" : "out of")
        << " the Dock's shape; buttons held: " << int(QGuiApplication::mouseButtons());

    // Open, the stack stands over the label's place: the label goes and stays away while the
    // pointer moves on the tile.
    pointer.click(onTile.x(), onTile.y());
    ASSERT_TRUE(QTest::qWaitFor(stackShown, 5000));
    EXPECT_TRUE(QTest::qWaitFor(labelHidden, 2000));
    pointer.movePointer(onTile.x() + 3, onTile.y());
    QTest::qWait(200); // room for the label, which must not come
    EXPECT_TRUE(labelHidden());
    // Closed by a second click, with the pointer still on the tile: no label until it comes anew.
    pointer.click(onTile.x() + 3, onTile.y());
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter.panel() == nullptr; }, 5000));
    pointer.movePointer(onTile.x(), onTile.y());
    QTest::qWait(200); // room for the label, which must not come
    EXPECT_TRUE(labelHidden());
    EXPECT_TRUE(hoverAnew());

    // The tile's menu stands where the label would, too.
    pointer.click(onTile.x(), onTile.y(), 3);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor(labelHidden, 2000));
    pointer.chord({XK_Escape});
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 3000));
    QTest::qWait(200); // room for the label, which must not come
    EXPECT_TRUE(labelHidden());
    EXPECT_TRUE(hoverAnew());
    controller->off();
}

TEST_F(DockWindowControllerX11Test, ATilesLabelShowsOnHoverWhileAnotherClientsWindowIsActive)
{
    auto controller = makeController();
    controller->on();
    DockPanel &panel = *controller->panel();
    ASSERT_TRUE(waitTilesShown(panel));
    // Another app's window, active: the Dock is not the window with focus.
    const xcb_window_t other = m_server.openWindow(m_otherPid);
    ASSERT_TRUE(m_server.isManaged(other));
    m_server.activate(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.activeWindow() == other; }, 5000));
    // Where the tile is on the screen is read once the window manager and Qt agree on where the
    // Dock stands: the first frames may still be the ones of the window's first placement.
    ASSERT_TRUE(waitPlaced(panel));

    const double ratio = panel.devicePixelRatioF();
    const QPoint origin = m_server.rootGeometry(idOf(panel)).topLeft();
    const QRectF trash = m_model->tileFrames().value(DockTile::trashID());
    const QPoint onTrash = origin + QPointF(trash.center() * ratio).toPoint();
    // The label stands above the tile, where the Dock's window shows nothing at rest.
    const QRect aboveTrash(origin + QPointF(trash.topLeft() * ratio).toPoint() - QPoint(0, 40),
                           QSize(int(trash.width() * ratio), int(30 * ratio)));
    const auto strip = [&] {
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(aboveTrash);
    };
    // An earlier test may have left the pointer over the Dock: at rest means away from it.
    X11OtherClient pointer;
    ASSERT_TRUE(pointer.isOpen());
    pointer.movePointer(10, 10);
    QTest::qWait(300); // a hover's label fades out: what is drawn shows no end of the fade
    const QImage atRest = strip();
    pointer.movePointer(onTrash.x() - 6, onTrash.y());
    QTest::qWait(50); // two moves apart in time, as a hand makes them
    pointer.movePointer(onTrash.x(), onTrash.y());
    const DockRootView *root = panel.findChild<DockRootView *>();
    ASSERT_NE(root, nullptr);
    const DockTileState *trashState = root->tileState(DockView::Section::Others,
                                                      DockTile::trashID());
    EXPECT_TRUE(QTest::qWaitFor([&] { return strip() != atRest; }, 3000))
        << "no label above the hovered tile; hovering: " << (trashState && trashState->isHovering())
        << ", drawn above it: " << root->drawnRegion().intersects(aboveTrash.translated(-origin))
        << ", shaped above it: " << panel.mask().intersects(aboveTrash.translated(-origin));
    EXPECT_EQ(m_server.activeWindow(), other) << "hovering the Dock takes no focus";
    controller->off();
}

// A fast machine paints the Dock's first frame before its slide in has moved: the shelf is drawn
// just past the window's edge, and the window's shape must not follow it there, or the window
// shows nothing, repaints nothing and the Dock never comes.
TEST_F(DockWindowControllerX11Test, ADockWhoseFirstFrameIsPastItsEdgeSlidesInAndHovers)
{
    FakeClock clock; // the slide held just after its start until the clock moves on
    auto controller = makeController(nullptr, &clock);
    controller->on();
    clock.advance(std::chrono::milliseconds(1));
    DockPanel &panel = *controller->panel();
    ASSERT_TRUE(waitTilesShown(panel));
    ASSERT_TRUE(waitPlaced(panel));
    const DockRootView *root = panel.findChild<DockRootView *>();
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !root->drawnRegion().isEmpty(); }, 3000));
    if (X11FloatingPanel::lacksCompositor()) { // no shadow reaches into the window
        QTest::qWait(200); // room for the held frames to draw in the window, which they must not
        EXPECT_FALSE(root->drawnRegion().intersects(root->rect()));
    }

    clock.advance(std::chrono::seconds(2));
    const QPointF trashCenter = m_model->tileFrames().value(DockTile::trashID()).center();
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.mask().contains(trashCenter.toPoint()); }, 3000))
        << "the Dock's shape starts at " << panel.mask().boundingRect().y() << " of "
        << panel.height();
    const QPoint onTrash = rootPoint(panel, trashCenter);
    X11OtherClient pointer;
    ASSERT_TRUE(pointer.isOpen());
    pointer.movePointer(onTrash.x(), onTrash.y());
    const DockTileState *trash = root->tileState(DockView::Section::Others, DockTile::trashID());
    ASSERT_NE(trash, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return trash->isHovering(); }, 3000));
    controller->off();
}

// X tells of a pointer the Dock comes under without a move only by an enter.
TEST_F(DockWindowControllerX11Test, ADockShownUnderAStillPointerHoversTheTileBeneathIt)
{
    QPoint onTrash;
    {
        auto first = makeController();
        first->on();
        DockPanel &panel = *first->panel();
        ASSERT_TRUE(waitTilesShown(panel));
        ASSERT_TRUE(waitPlaced(panel));
        onTrash = rootPoint(panel, m_model->tileFrames().value(DockTile::trashID()).center());
        first->off();
    }
    X11OtherClient pointer;
    ASSERT_TRUE(pointer.isOpen());
    pointer.movePointer(onTrash.x(), onTrash.y());

    auto controller = makeController();
    controller->on();
    DockPanel &panel = *controller->panel();
    ASSERT_TRUE(waitTilesShown(panel));
    const DockRootView *root = panel.findChild<DockRootView *>();
    ASSERT_NE(root, nullptr);
    const DockTileState *trash = root->tileState(DockView::Section::Others, DockTile::trashID());
    ASSERT_NE(trash, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return trash->isHovering(); }, 3000));
    controller->off();
}

} // namespace
} // namespace brivel::test
