// SPDX-License-Identifier: MIT
#include "desktop/widgets/ClockWidgetView.h"

#include "desktop/widgets/ClockWidgetContent.h"
#include "desktop/widgets/ThemedWidgetSurface.h"

#include <cmath>

namespace brivel {

ClockWidgetView::ClockWidgetView(Timeline *timeline, QWidget *parent)
    : QWidget(parent)
    , m_content(new ClockWidgetContent(timeline))
{
    setAttribute(Qt::WA_TranslucentBackground);
    const DesktopStyle standard = DesktopStyle::standard();
    m_surface = new ThemedWidgetSurface(standard.widgetSize, m_content, this);
    setStyle(standard);
}

void ClockWidgetView::setStyle(const DesktopStyle &style)
{
    // The shadow's room depends on the style: set it first, then place the body inside it.
    m_surface->setStyle(style);
    m_surface->setSurfaceSize(style.widgetSize);
    const QMargins room = m_surface->outset();
    m_surface->placeBody(QRectF(QPointF(room.left(), room.top()), style.widgetSize));
    setFixedSize(m_surface->size());
}

const DesktopStyle &ClockWidgetView::style() const
{
    return m_surface->style();
}

void ClockWidgetView::placeBody(const QRectF &body)
{
    QRectF own(QPointF(), m_surface->surfaceSize());
    own.moveCenter(body.center());
    const QMargins room = m_surface->outset();
    move(int(std::lround(own.left())) - room.left(), int(std::lround(own.top())) - room.top());
}

} // namespace brivel
