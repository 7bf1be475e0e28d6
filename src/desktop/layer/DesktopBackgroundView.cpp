// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopBackgroundView.h"

#include "desktop/items/DesktopItemActions.h"
#include "desktop/items/DesktopSelection.h"
#include "desktop/layer/DesktopRevealController.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace brivel {

DesktopBackgroundView::DesktopBackgroundView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("desktopBackground"));
}

QPointF DesktopBackgroundView::relativePoint(QPointF point, QSizeF size)
{
    return QPointF(point.x() / std::max(size.width(), 1.0),
                   point.y() / std::max(size.height(), 1.0));
}

void DesktopBackgroundView::mousePressEvent(QMouseEvent *event)
{
    press(event, 1);
}

void DesktopBackgroundView::mouseDoubleClickEvent(QMouseEvent *event)
{
    press(event, 2);
}

void DesktopBackgroundView::press(QMouseEvent *event, int clickCount)
{
    // The right button belongs to the menu (contextMenuEvent).
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    m_start = event->position();
    m_mode = modifiers.testFlag(Qt::ControlModifier) ? SelectionMode::Toggle
             : modifiers.testFlag(Qt::ShiftModifier) ? SelectionMode::Extend
                                                     : SelectionMode::Replace;
    m_isDragging = false;
    m_clickCount = clickCount;
    m_hasModifiers = bool(
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // The desktop's key commands reach it only while its window is active.
    if (QWidget *top = window(); top && top->isVisible())
        top->activateWindow();
}

void DesktopBackgroundView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_start || !m_actions || !m_layout) {
        event->ignore();
        return;
    }
    event->accept();
    const QPointF current = event->position();
    const QPointF delta = current - *m_start;
    if (!m_isDragging) {
        if (std::hypot(delta.x(), delta.y()) < kMarqueeThreshold)
            return;
        m_isDragging = true;
        const DesktopSelection *selection = m_actions->selection();
        m_actions->setMarqueeBase(selection ? selection->selectedURLs() : QSet<QUrl>());
    }
    const QRectF marquee(std::min(m_start->x(), current.x()), std::min(m_start->y(), current.y()),
                         std::abs(delta.x()), std::abs(delta.y()));
    m_actions->updateMarquee(m_mode, m_layout(), marquee);
}

void DesktopBackgroundView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_start) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_actions) {
        if (DesktopSelection *selection = m_actions->selection()) {
            if (m_isDragging) {
                selection->setMarquee(std::nullopt); // the marquee's selection stays
            } else if (m_mode == SelectionMode::Replace) {
                selection->clear();
                selection->setRenamingURL(std::nullopt);
            }
        }
    }
    const bool isDrag = m_isDragging;
    m_start.reset();
    m_isDragging = false;
    Q_EMIT wallpaperClicked(m_clickCount, m_hasModifiers, isDrag);
    // The system would reveal the desktop for this click, had our window not taken it.
    if (m_actions) {
        if (DesktopRevealController *reveal = m_actions->reveal())
            reveal->click({WallpaperClick::Button::Primary, m_clickCount, m_hasModifiers, isDrag});
    }
}

std::unique_ptr<QMenu> DesktopBackgroundView::contextMenu(QPointF point) const
{
    if (!m_actions || !m_layout)
        return nullptr;
    return m_actions->backgroundMenu(m_layout(), point, relativePoint(point, size()));
}

void DesktopBackgroundView::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu = contextMenu(event->pos());
    if (!menu) {
        event->ignore();
        return;
    }
    event->accept();
    // Not exec(): the scene may be rebuilt while the menu is up, taking this view along.
    QMenu *shown = menu.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(event->globalPos());
}

} // namespace brivel
