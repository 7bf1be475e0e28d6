// SPDX-License-Identifier: MIT
#include "living/LivingCardToggle.h"

#include "living/LivingWorldsController.h"

#include <QPainter>
#include <QSvgRenderer>

namespace brivel {

LivingCardToggle::LivingCardToggle(LivingWorldsController &living, World world, bool isAnimated,
                                   QWidget *parent)
    : QAbstractButton(parent)
    , m_living(&living)
    , m_world(std::move(world))
{
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAnimated(isAnimated);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_living)
            m_living->setLiving(m_world, !m_isAnimated);
    });
}

QString LivingCardToggle::tipFor(bool animated)
{
    return animated ? QStringLiteral("This world moves. Click to show the still.")
                    : QStringLiteral("Living world, showing the still. Click to animate.");
}

void LivingCardToggle::setAnimated(bool animated)
{
    m_isAnimated = animated;
    setToolTip(tipFor(animated));
    setAccessibleName(tipFor(animated));
    update();
}

void LivingCardToggle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A dark disc keeps the white symbol readable over any painting.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, isDown() ? 150 : 110));
    painter.drawEllipse(QRectF(rect()));
    QSvgRenderer symbol(m_isAnimated ? QStringLiteral(":/icons/livephoto.svg")
                                     : QStringLiteral(":/icons/livephoto.slash.svg"));
    const double inset = side * 0.18;
    symbol.render(&painter, QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

} // namespace brivel
