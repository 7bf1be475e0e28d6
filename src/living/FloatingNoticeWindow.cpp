// SPDX-License-Identifier: MIT
#include "living/FloatingNoticeWindow.h"

#include "foundation/DrawnShape.h"
#include "platform/x11/X11FloatingPanel.h"
#include "platform/x11/X11WindowType.h"

#include <QWindow>

namespace brivel {

FloatingNoticeWindow::FloatingNoticeWindow(const QString &title, double cornerRadius)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput)
    , m_cornerRadius(cornerRadius)
{
    // Untitled, it would carry the app's name and pass for the main window in window lists.
    setWindowTitle(title);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The type goes on before the first map: window managers read it only then.
    winId();
    if (QWindow *handle = windowHandle())
        X11WindowType::setNotification(*handle);
}

void FloatingNoticeWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    keepToOutline();
}

void FloatingNoticeWindow::showEvent(QShowEvent *event)
{
    // A compositor may have started or ended since the last showing.
    keepToOutline();
    QWidget::showEvent(event);
}

void FloatingNoticeWindow::keepToOutline()
{
    if (X11FloatingPanel::lacksCompositor())
        setMask(DrawnShape::ofRoundedRect(rect(), m_cornerRadius));
    else
        clearMask();
}

} // namespace brivel
