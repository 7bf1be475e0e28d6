// SPDX-License-Identifier: MIT
#include "ui/ClickOnRelease.h"

#include <QMouseEvent>
#include <QWidget>

namespace brivel {

void ClickOnRelease::press(QWidget &widget, QMouseEvent *event, bool inside)
{
    if (event->button() != Qt::LeftButton || !inside) {
        event->ignore();
        return;
    }
    m_isPressed = true;
    widget.update();
}

bool ClickOnRelease::release(QWidget &widget, QMouseEvent *event, bool inside)
{
    if (!m_isPressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return false;
    }
    m_isPressed = false;
    widget.update();
    return inside;
}

} // namespace brivel
