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
    // Placed by its frame, as the app's other windows are: the window manager puts the frame's
    // corner where it is asked to, title bar included. Placed by what is inside the frame, as
    // it stands before the window manager has told the frame's size, the title bar went above
    // the screen's top on a screen lower than the window.
    setWindowFrame(*window, clamped);
}

bool KeepsAboveDock::eventFilter(QObject *watched, QEvent *event)
{
    const auto fitLater = [this, window = QPointer<QWidget>(qobject_cast<QWidget *>(watched))] {
        QTimer::singleShot(0, this, [window] {
            if (window)
                fit(window);
        });
    };
    if (event->type() == QEvent::Show) {
        // Deferred: the window's own placement happens first.
        fitLater();
        m_awaitsFrame = true;
    } else if (m_awaitsFrame && (event->type() == QEvent::Move || event->type() == QEvent::Resize)
               && static_cast<QWidget *>(watched)->frameGeometry()
                      != static_cast<QWidget *>(watched)->geometry()) {
        // Fitted once more when the window manager has framed the window: only then is the
        // title bar's height known, which the first fit could not leave room for.
        m_awaitsFrame = false;
        fitLater();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brivel
