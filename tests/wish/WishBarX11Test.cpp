// SPDX-License-Identifier: MIT
#include "wish/WishBarPanel.h"

#include "support/TestHome.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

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
    }

    // Presses and lets the app read the events.
    void press(std::initializer_list<KeySym> keys)
    {
        m_keyboard.chord(keys);
        QTest::qWait(150);
    }

    test::X11OtherClient m_keyboard;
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
    press({XK_Shift_L, XK_Up});
    EXPECT_TRUE(field->hasSelectedText());
    press({XK_Up});
    press({XK_Down});
    EXPECT_EQ(calls, QStringList({"undo", "up", "down"}));

    // Escape while a shortcut is recorded cancels only the recording.
    recording = true;
    press({XK_Escape});
    recording = false;
    press({XK_Escape});
    EXPECT_EQ(calls, QStringList({"undo", "up", "down", "cancel recording", "cancel"}));
}

} // namespace
} // namespace brivel
