// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QWidget;

namespace brivel {

/// Keeps the mouse wheel scrolling a long form: over a pop-up, a slider or a spin box that does
/// not have the keyboard focus the wheel scrolls the page and leaves the value alone; a control
/// the user has clicked or tabbed into takes the wheel as before. Such controls get their focus
/// from a click or Tab only, never from the wheel. Call `guard` again when controls are added.
/// Main thread.
class FormWheelGuard final : public QObject
{
    Q_OBJECT
public:
    /// Guards the controls inside `form` now; the guard belongs to `form`.
    explicit FormWheelGuard(QWidget &form);

    /// Guards the controls inside the form not yet guarded.
    void guard();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_form;
};

} // namespace brivel
