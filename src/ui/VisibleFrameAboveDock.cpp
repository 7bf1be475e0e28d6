// SPDX-License-Identifier: MIT
#include "ui/VisibleFrameAboveDock.h"

#include "ui/DockFreeRect.h"
#include "ui/DockPanel.h"
#include "foundation/ClampedWindowFrame.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace brivel {

QScreen *pointerScreen()
{
    const QPointF pointer = QCursor::pos();
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRectF frame = screen->geometry();
        if (pointer.x() >= frame.left() && pointer.x() < frame.right() && pointer.y() >= frame.top()
            && pointer.y() < frame.bottom())
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

std::optional<QRectF> visibleFrameAboveDock(QScreen *screen)
{
    if (!screen)
        screen = pointerScreen();
    if (!screen)
        return std::nullopt;
    QList<QRectF> panels;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<DockPanel *>(window) && window->isVisible())
            panels.append(window->frameGeometry());
    }
    return dockFreeRect(screen->availableGeometry(), panels);
}

void setWindowFrame(QWidget &window, const QRectF &frame)
{
    // `move` places the frame, `resize` sizes what is inside it.
    const QSize decoration = window.frameGeometry().size() - window.geometry().size();
    const QRect rounded = frame.toAlignedRect();
    window.resize(rounded.size() - decoration);
    window.move(rounded.topLeft());
}

KeepsAboveDock::KeepsAboveDock(QWidget *window)
    : QObject(window)
{
    window->installEventFilter(this);
}

void KeepsAboveDock::fit(QWidget *window)
{
    QScreen *screen = window->screen();
    const std::optional<QRectF> area = visibleFrameAboveDock(screen ? screen : pointerScreen());
    if (!area)
        return;
    const QRectF frame = window->frameGeometry();
    const QRectF clamped = clampedWindowFrame(frame, *area);
    if (clamped == frame)
        return;
    // The frame includes the window manager's decorations: move and size the client inside it.
    const QMargins decorations(window->geometry().left() - window->frameGeometry().left(),
                               window->geometry().top() - window->frameGeometry().top(),
                               window->frameGeometry().right() - window->geometry().right(),
                               window->frameGeometry().bottom() - window->geometry().bottom());
    window->setGeometry(clamped.toRect().marginsRemoved(decorations));
}

bool KeepsAboveDock::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        // Deferred: the window's own placement happens first.
        QTimer::singleShot(0, this, [window = QPointer<QWidget>(qobject_cast<QWidget *>(watched))] {
            if (window)
                fit(window);
        });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brivel
