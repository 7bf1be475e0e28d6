// SPDX-License-Identifier: MIT
#pragma once

class QMouseEvent;
class QWidget;

namespace brivel {

/// A click the way a button takes one, for widgets that draw their own: a left press inside the
/// clickable part, then its release still inside. A press that slides off before the release is
/// no click. Presses and releases that are no part of a click are ignored, so they reach what
/// lies below; the widget is repainted whenever its pressed look changes. Main thread.
class ClickOnRelease
{
public:
    /// Whether a press is held that may still become a click (the pressed look).
    bool isPressed() const { return m_isPressed; }
    /// A left press `inside` starts a click; any other press is ignored.
    void press(QWidget &widget, QMouseEvent *event, bool inside);
    /// Ends the press a click started: true when it was released `inside`, a click. Any other
    /// release is ignored and false.
    bool release(QWidget &widget, QMouseEvent *event, bool inside);
    /// Forgets a held press without a click (the widget stopped taking clicks).
    void cancel() { m_isPressed = false; }

private:
    bool m_isPressed = false;
};

} // namespace brivel
