// SPDX-License-Identifier: MIT
#include "app/MainWindowZoom.h"

#include "ui/VisibleFrameAboveDock.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace brivel {

MainWindowZoom::MainWindowZoom(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

bool MainWindowZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        const bool maximised = m_window->windowState() & Qt::WindowMaximized;
        if (maximised && !(change->oldState() & Qt::WindowMaximized)) {
            // Deferred: the window manager tells us of its maximise before it has finished
            // resizing the window, and would otherwise undo what we set.
            QTimer::singleShot(0, this, &MainWindowZoom::zoom);
        }
    }
    return QObject::eventFilter(watched, event);
}

void MainWindowZoom::zoom()
{
    if (!m_window || !(m_window->windowState() & Qt::WindowMaximized))
        return;
    const std::optional<QRectF> area = m_area ? m_area() : std::nullopt;
    if (!area)
        return;
    // The frame the window had before the maximise: its normal geometry with today's decorations.
    const QSize decoration = m_window->frameGeometry().size() - m_window->geometry().size();
    const QRect normal = m_window->normalGeometry();
    const QPoint offset = m_window->geometry().topLeft() - m_window->frameGeometry().topLeft();
    const QRectF before(normal.topLeft() - offset, normal.size() + decoration);

    QRectF target = *area;
    if (m_unzoomedFrame && before == *area) {
        // A second maximise of a window that already fills the area: back to where it was.
        target = *m_unzoomedFrame;
        m_unzoomedFrame.reset();
    } else {
        m_unzoomedFrame = before;
    }
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMaximized);
    setWindowFrame(*m_window, target);
}

} // namespace brivel
