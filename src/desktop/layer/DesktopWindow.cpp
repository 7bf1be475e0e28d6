// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopWindow.h"

#include "platform/x11/X11WindowType.h"
#include "ui/FirstFrameWarmup.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>

namespace brivel {

DesktopWindow::DesktopWindow(const QRect &frame, int level)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_level(level)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(QStringLiteral("Brivel Desktop"));
    setGeometry(frame);
}

DesktopWindow::~DesktopWindow() = default;

void DesktopWindow::setContent(QWidget *content)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

void DesktopWindow::orderFront()
{
    winId(); // the native window must exist before its role can be written
    if (QWindow *handle = windowHandle())
        X11WindowType::setDesktop(*handle);
    show();
}

void DesktopWindow::prepareToShow()
{
    winId();
    FirstFrameWarmup::makePixelMemory(*this);
}

void DesktopWindow::keyPressEvent(QKeyEvent *event)
{
    // A text field with the focus (the rename field) owns the keyboard: a key it lets pass, such
    // as Escape, must not act on the desktop's selection behind it.
    const QWidget *focus = focusWidget();
    const bool editing = qobject_cast<const QLineEdit *>(focus)
                         || qobject_cast<const QTextEdit *>(focus)
                         || qobject_cast<const QPlainTextEdit *>(focus);
    if (!editing && m_keyHandler && m_keyHandler(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace brivel
