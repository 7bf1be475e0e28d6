// SPDX-License-Identifier: MIT
#include "ui/WindowFront.h"

#include <QWidget>

namespace brivel::WindowFront {

void bringToFront(QWidget &window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace brivel::WindowFront
