// SPDX-License-Identifier: MIT
#include "wish/WishBarPanel.h"

#include "WishBarTestSession.h"
#include "shortcuts/X11HotKeyRegistrar.h"
#include "shortcuts/DesktopShortcuts.h"
#include "shortcuts/GlobalHotKey.h"
#include "ui/DockReservation.h"
#include "platform/x11/X11FloatingPanel.h"
#include "platform/x11/X11KeyGrabber.h"
#include "support/FakeHostSettings.h"
#include "support/TestHome.h"
#include "wish/WishBarController.h"
#include "wish/WishBarView.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QScreen>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

namespace brivel {
namespace {

// Counts the ↑ presses that reach the widget it watches (defined before Xlib's KeyPress macro).
struct FieldUpCounter : QObject
{
    int ups = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Up)
            ++ups;
        return false;
    }
};

// Counts the key releases the X server delivers to this app, on any of its windows.
struct KeyReleaseCounter : QAbstractNativeEventFilter
{
    int releases = 0;
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type == "xcb_generic_event_t"
            && (static_cast<xcb_generic_event_t *>(message)->response_type & 0x7f)
                   == XCB_KEY_RELEASE)
            ++releases;
        return false;
    }
};

} // namespace
} // namespace brivel

// Includes Xlib, whose macros clash with the headers above.
#include "support/X11OtherClient.h"

namespace brivel {
namespace {

// Runs on the X server scripts/test provides (Xvfb with openbox), on Qt's xcb platform: the keys
// come from the keyboard through the window manager's focus, with the X server's lock state.
class WishBarX11Test : public test::TestHomeTest
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY")
            || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(m_keyboard.isOpen());
        QCoreApplication::instance()->installNativeEventFilter(&m_released);
    }
    void TearDown() override { QCoreApplication::instance()->removeNativeEventFilter(&m_released); }

    // Presses on a window of this app and waits until the app has read every key's release.
    void press(std::initializer_list<KeySym> keys)
    {
        const int released = m_released.releases + int(keys.size());
        m_keyboard.chord(keys);
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_released.releases >= released; }, 3000))
            << "the keys never reached the app";
        QCoreApplication::sendPostedEvents(); // what the keys started in this turn
    }
    // Presses the global shortcut, whose modifiers are released wherever the focus is, then pauses
    // as a hand does between presses: the window manager's hiding or showing of the Bar ends
    // before the next press (a Bar shown again at once may be left without the focus).
    void pressShortcut(std::initializer_list<KeySym> keys)
    {
        m_keyboard.chord(keys);
        QTest::qWait(150);
    }

    test::X11OtherClient m_keyboard;
    KeyReleaseCounter m_released;
};

TEST_F(WishBarX11Test, PanelTakesUndoEscapeAndPlainArrowsFromTheKeyboard)
{
    WishBarPanel panel;
    QStringList calls;
    bool recording = false;
    panel.onUndo = [&] { calls << "undo"; };
    panel.onCancel = [&] { calls << "cancel"; };
    panel.onRecall = [&](bool up) { calls << (up ? "up" : "down"); };
    panel.isRecordingShortcut = [&] { return recording; };
    panel.onCancelRecording = [&] { calls << "cancel recording"; };
    auto *content = new QWidget;
    auto *field = new QLineEdit(content);
    (new QVBoxLayout(content))->addWidget(field);
    panel.setContent(content);
    panel.setGeometry(100, 100, WishBarPanel::width, WishBarPanel::height);
    panel.present(0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    // Qt may count the panel active a moment before the server sends it the keys; a key typed
    // in between goes elsewhere.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_keyboard.inputFocus() == xcb_window_t(panel.winId()); }, 3000));
    field->setFocus();
    press({XK_a});
    press({XK_b});
    ASSERT_EQ(field->text(), "ab");

    press({XK_Control_L, XK_z});
    EXPECT_EQ(calls, QStringList{"undo"});
    EXPECT_EQ(field->text(), "ab");

    // ⌘⇧Z and ⌘Z with Caps Lock on are not the undo shortcut.
    press({XK_Control_L, XK_Shift_L, XK_z});
    press({XK_Caps_Lock});
    press({XK_Control_L, XK_z});
    press({XK_Caps_Lock});
    EXPECT_EQ(calls, QStringList{"undo"});

    // Shift+↑ selects in the field; the plain arrows recall.
    field->setText("wish");
    field->setCursorPosition(4);
    FieldUpCounter fieldUps;
    field->installEventFilter(&fieldUps);
    press({XK_Shift_L, XK_Up});
    EXPECT_EQ(fieldUps.ups, 1);
    press({XK_Up});
    press({XK_Down});
    EXPECT_EQ(calls, QStringList({"undo", "up", "down"}));
    EXPECT_EQ(fieldUps.ups, 1);

    // Escape while a shortcut is recorded cancels only the recording.
    recording = true;
    press({XK_Escape});
    recording = false;
    press({XK_Escape});
    EXPECT_EQ(calls, QStringList({"undo", "up", "down", "cancel recording", "cancel"}));
}

// Under a window manager alone the translucent corners would show black, so the window is cut to
// the rounded outline it draws; with a compositor it stays whole and blends.
TEST_F(WishBarX11Test, PanelIsCutToItsOutlineOnlyWithoutACompositor)
{
    WishBarPanel panel;
    panel.setGeometry(100, 100, WishBarPanel::width, WishBarPanel::height);
    panel.present(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    if (X11FloatingPanel::lacksCompositor())
        EXPECT_EQ(panel.mask(), WishBarPanel::drawnShape());
    else
        EXPECT_TRUE(panel.mask().isEmpty());
}

// Space between the panel's lower edge and the bottom of the primary screen's available area.
int liftOf(const QWidget &panel)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = panel.geometry();
    return (available.y() + available.height()) - (frame.y() + frame.height());
}

TEST_F(WishBarX11Test, ControllerPlacesThePanelAboveTheDockReservation)
{
    test::WishBarTestSession parts;
    DockReservation reservation;
    WishBarController controller(*parts.session, nullptr, reservation, parts.clock);
    controller.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller.panel()));
    EXPECT_EQ(controller.panel().size(), QSize(660, 200));
    EXPECT_TRUE(QTest::qWaitFor([&] { return liftOf(controller.panel()) == 110; }, 2000))
        << liftOf(controller.panel());

    controller.hide();
    const auto screen = ScreenGeometry::fromScreen(QGuiApplication::primaryScreen());
    ASSERT_TRUE(screen);
    reservation.setInsets(EdgeInsets{0, 0, 80, 0}, screen->displayID);
    controller.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return liftOf(controller.panel()) == 190; }, 2000))
        << liftOf(controller.panel());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(controller.panel().geometry().center().x(), available.center().x());
}

TEST_F(WishBarX11Test, HotKeyShowsThenHidesAndAnotherWindowTakingFocusHides)
{
    test::WishBarTestSession parts;
    DockReservation reservation;
    test::FakeHostSettings hostSettings; // no desktop of its own runs here
    DesktopShortcuts desktopShortcuts(hostSettings, {});
    // A combination of its own: Control-Option-J, so no other test's grab is in the way.
    HotKeyAction action = HotKeyAction::wishBar();
    action.defaultShortcut = {38, HotKeyShortcut::controlKey | HotKeyShortcut::optionKey, "J"};
    WishBarController *target = nullptr;
    auto registrar = std::make_unique<X11HotKeyRegistrar>(
        action, [&target] { target->toggle(X11KeyGrabber::lastPressTime()); }, desktopShortcuts,
        std::make_unique<X11KeyGrabber>());
    GlobalHotKey hotKey(action, HotKeyShortcutStore(parts.defaults, action), std::move(registrar));
    hotKey.registerShortcut();
    ASSERT_EQ(hotKey.notice(), std::nullopt);
    WishBarController controller(*parts.session, &hotKey, reservation, parts.clock);
    target = &controller;

    pressShortcut({XK_Control_L, XK_Alt_L, XK_j});
    ASSERT_TRUE(QTest::qWaitForWindowActive(&controller.panel()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }));
    pressShortcut({XK_Control_L, XK_Alt_L, XK_j});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !controller.isVisible(); }));

    pressShortcut({XK_Control_L, XK_Alt_L, XK_j});
    ASSERT_TRUE(QTest::qWaitForWindowActive(&controller.panel()));
    // The controls menu is a popup of the Bar, not another window: the Bar stays.
    QMenu *controls = controller.view().controlsMenu();
    ASSERT_NE(controls, nullptr);
    controls->popup(controller.panel().geometry().center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controls));
    QTest::qWait(300); // room for the Bar to hide, which it must not
    EXPECT_TRUE(controller.isVisible());
    controls->close();
    QTest::qWait(100); // room for the Bar to hide, which it must not
    EXPECT_TRUE(controller.isVisible());

    QWidget other;
    other.setGeometry(50, 50, 200, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !controller.isVisible(); }, 3000));
}

} // namespace
} // namespace brivel
