// SPDX-License-Identifier: MIT
#include "account/RoundedFillPanel.h"

#include <QPainter>
#include <QPainterPath>

namespace brivel {

RoundedFillPanel::RoundedFillPanel(double opacity, double cornerRadius, QWidget *parent)
    : QWidget(parent)
    , m_opacity(opacity)
    , m_cornerRadius(cornerRadius)
{
}

void RoundedFillPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(m_opacity);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    painter.fillPath(path, fill);
}

} // namespace brivel
