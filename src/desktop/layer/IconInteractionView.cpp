// SPDX-License-Identifier: MIT
#include "desktop/layer/IconInteractionView.h"

#include "desktop/items/DesktopIconInteracting.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

namespace brivel {

IconInteractionView::IconInteractionView(const QUrl &url, DesktopIconInteracting &handler,
                                         std::function<void(bool)> onHoverChange, QWidget *parent)
    : QWidget(parent)
    , m_url(url)
    , m_handler(handler)
    , m_onHoverChange(std::move(onHoverChange))
{
    setObjectName(QStringLiteral("iconInteraction"));
    setMouseTracking(true);
}

void IconInteractionView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (m_onHoverChange)
        m_onHoverChange(true);
}

void IconInteractionView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_onHoverChange)
        m_onHoverChange(false);
}

void IconInteractionView::mousePressEvent(QMouseEvent *event)
{
    // The right button opens the menu through contextMenuEvent; only the primary one clicks.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_handler.iconClicked(m_url, event->modifiers(), 1);
}

void IconInteractionView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_handler.iconClicked(m_url, event->modifiers(), 2);
}

void IconInteractionView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    m_handler.iconMenuRequested(m_url, event->globalPos());
}

} // namespace brivel
