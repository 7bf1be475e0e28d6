// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QString>

struct _XDisplay;

namespace brivel::test {

/// A person's hands on the X server: pointer moves, clicks, drags, typed text and key
/// combinations, sent through the XTest extension as if they came from the real devices, so
/// they reach whichever window is under the pointer or has the focus. Does nothing without a
/// display (`isOpen` says so).
class X11Input
{
public:
    /// X's buttons: 4 and 5 turn the wheel up and down a notch each click.
    enum class Button {
        Left = 1,
        Middle = 2,
        Right = 3,
        WheelUp = 4,
        WheelDown = 5
    };

    X11Input();
    ~X11Input();
    X11Input(const X11Input &) = delete;
    X11Input &operator=(const X11Input &) = delete;

    /// True when the display is open and has the XTest extension.
    bool isOpen() const { return m_display != nullptr; }

    void moveTo(QPoint point);
    void click(QPoint point, Button button = Button::Left);
    void rightClick(QPoint point) { click(point, Button::Right); }
    /// Presses at `from`, glides to `to`, rests there, and releases.
    void drag(QPoint from, QPoint to);
    /// The parts of a drag, for a look at the screen on the way: the left button pressed at
    /// `point`, moves in small steps with pauses (so a drag starts and its target sees the
    /// moves), and the release where the pointer rests.
    void pressAt(QPoint point);
    void glideTo(QPoint point);
    void release();
    /// Types `text` key by key, with Shift where a character needs it; characters no key of the
    /// keyboard map produces are skipped.
    void type(const QString &text);
    /// Presses and releases one combination: key names as X spells them, joined by "+", with
    /// "ctrl", "alt", "shift" and "super" for the modifiers ("ctrl+alt+g", "Return", "Tab").
    void press(const QString &combination);

private:
    void button(Button button, bool down);
    void key(unsigned keycode, bool down);
    void flush(int pauseMs = 20);

    _XDisplay *m_display = nullptr;
    QPoint m_pointer;
};

} // namespace brivel::test
