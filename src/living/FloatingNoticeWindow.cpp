// SPDX-License-Identifier: MIT
#include "living/FloatingNoticeWindow.h"

#include "platform/x11/X11WindowType.h"

#include <QWindow>

namespace brivel {

FloatingNoticeWindow::FloatingNoticeWindow()
    : QWidget(nullptr,
              Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                  | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The type goes on before the first map: window managers read it only then.
    winId();
    if (QWindow *handle = windowHandle())
        X11WindowType::setNotification(*handle);
}

} // namespace brivel
