// SPDX-License-Identifier: MIT
#include "dock/window/DockEdgeWindow.h"
#include "ui/DockPanel.h"

#include "support/X11TestServer.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

// Xlib last: its macros clash with Qt's headers.
#include "support/X11OtherClient.h"

namespace brivel {
namespace {

class DockPanelX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")
            || !m_server.waitForWindowManager())
            GTEST_SKIP() << "needs an X display with a window manager";
    }

    xcb_window_t idOf(QWidget &widget) { return xcb_window_t(widget.winId()); }
    bool showAndWait(QWidget &widget)
    {
        widget.show();
        return QTest::qWaitFor([&] { return m_server.isViewable(idOf(widget)); }, 5000);
    }

    test::X11TestServer m_server;
    const uint32_t m_otherPid = uint32_t(QCoreApplication::applicationPid()) + 5000;
};

TEST_F(DockPanelX11Test, MapsAsAStickyDockOutOfTaskbarsWhereAsked)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Partly off the screen's bottom: the frame stays as asked.
    const QRect asked(40, screen.bottom() - 50, 400, 80);
    DockPanel panel;
    panel.setGeometry(asked);
    ASSERT_TRUE(showAndWait(panel));
    const xcb_window_t id = idOf(panel);

    EXPECT_EQ(m_server.property(id, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM),
              std::vector<uint32_t>{m_server.atom("_NET_WM_WINDOW_TYPE_DOCK")});
    EXPECT_EQ(m_server.property(id, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL),
              std::vector<uint32_t>{0xFFFFFFFFu});
    // Window managers keep only the states they know (openbox shows "sticky" by the desktop).
    const auto supported = m_server.property(m_server.root(), "_NET_SUPPORTED", XCB_ATOM_ATOM);
    for (const char *state :
         {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        if (std::find(supported.begin(), supported.end(), m_server.atom(state))
            != supported.end()) {
            EXPECT_TRUE(m_server.hasState(id, state)) << state;
        }
    }
    EXPECT_FALSE(m_server.hasState(id, "_NET_WM_STATE_ABOVE"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_server.rootGeometry(id) == asked; }, 2000))
        << m_server.rootGeometry(id).y() << " vs " << asked.y();

    // Shown again after hiding: the window manager dropped the states on unmap.
    panel.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_server.isViewable(id); }, 5000));
    ASSERT_TRUE(showAndWait(panel));
    EXPECT_EQ(m_server.property(id, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL),
              std::vector<uint32_t>{0xFFFFFFFFu});
    EXPECT_TRUE(m_server.hasState(id, "_NET_WM_STATE_SKIP_TASKBAR"));
}

TEST_F(DockPanelX11Test, AClickLeavesTheActiveWindowAlone)
{
    const xcb_window_t other = m_server.openWindow(m_otherPid);
    ASSERT_TRUE(m_server.isManaged(other));
    m_server.activate(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.activeWindow() == other; }, 5000));

    DockPanel panel;
    panel.setGeometry(600, 20, 200, 60);
    ASSERT_TRUE(showAndWait(panel));
    test::X11OtherClient pointer;
    ASSERT_TRUE(pointer.isOpen());
    pointer.click(700, 50);
    QTest::qWait(300); // room for a change of focus, which must not come

    EXPECT_EQ(m_server.activeWindow(), other);
    EXPECT_EQ(QGuiApplication::focusWindow(), nullptr);
    EXPECT_FALSE(panel.isActiveWindow());
}

TEST_F(DockPanelX11Test, StrutAndLevelAreWrittenAndTakenBack)
{
    DockPanel panel;
    panel.setGeometry(0, 0, 300, 50);
    const X11Strut strut{.bottom = 96, .bottomStartX = 10, .bottomEndX = 609};
    panel.setStrut(strut); // before the native window exists: applied on show
    ASSERT_TRUE(showAndWait(panel));
    const xcb_window_t id = idOf(panel);
    EXPECT_EQ(m_server.property(id, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL),
              (std::vector<uint32_t>{0, 0, 0, 96, 0, 0, 0, 0, 0, 0, 10, 609}));
    EXPECT_EQ(m_server.property(id, "_NET_WM_STRUT", XCB_ATOM_CARDINAL),
              (std::vector<uint32_t>{0, 0, 0, 96}));

    panel.setLevel(DockWindowLevel::AboveDock);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return m_server.hasState(id, "_NET_WM_STATE_ABOVE"); }, 5000));
    panel.setLevel(DockWindowLevel::Dock);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !m_server.hasState(id, "_NET_WM_STATE_ABOVE"); }, 5000));

    panel.setStrut({});
    // Read on another connection: the deletion reaches it once Qt's connection flushed.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return m_server.property(id, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL).empty(); },
        2000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return m_server.property(id, "_NET_WM_STRUT", XCB_ATOM_CARDINAL).empty(); }, 2000));
}

TEST_F(DockPanelX11Test, EdgeWindowReportsThePointerComingAndGoing)
{
    DockEdgeWindow edge;
    int entered = 0;
    int exited = 0;
    edge.onPointerEntered = [&] { ++entered; };
    edge.onPointerExited = [&] { ++exited; };
    edge.setGeometry(300, 500, 400, 3);
    ASSERT_TRUE(showAndWait(edge));
    test::X11OtherClient pointer;
    ASSERT_TRUE(pointer.isOpen());
    pointer.movePointer(100, 100);
    QTest::qWait(100); // the pointer stands away first, so that coming to the edge is an entry

    pointer.movePointer(500, 501);
    EXPECT_TRUE(QTest::qWaitFor([&] { return entered == 1; }, 3000));
    EXPECT_EQ(exited, 0);
    pointer.movePointer(500, 300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return exited == 1; }, 3000));
    EXPECT_EQ(entered, 1);
}

TEST_F(DockPanelX11Test, EdgeWindowNoticesFileAndLibraryDragsAndRefusesThem)
{
    DockEdgeWindow edge;
    int dragged = 0;
    edge.onDragEntered = [&] { ++dragged; };
    const auto enter = [&](QMimeData &data) {
        QDragEnterEvent event(QPoint(1, 1), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&edge, &event);
        return event.isAccepted() || event.dropAction() != Qt::IgnoreAction;
    };

    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
    EXPECT_FALSE(enter(file));
    EXPECT_EQ(dragged, 1);
    QMimeData piece;
    piece.setData(QStringLiteral("com.quillforge.brivel.library-item"), "{}");
    EXPECT_FALSE(enter(piece));
    EXPECT_EQ(dragged, 2);
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    EXPECT_FALSE(enter(text));
    QMimeData link;
    link.setUrls({QUrl(QStringLiteral("https://example.org/a.txt"))});
    EXPECT_FALSE(enter(link));
    EXPECT_EQ(dragged, 2) << "other drags do not reveal the Dock";
}

} // namespace
} // namespace brivel
