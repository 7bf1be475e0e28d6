// SPDX-License-Identifier: MIT
#include "living/LivingCardToggle.h"

#include "living/LivingWorldsController.h"

#include <QImage>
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
    // The glyph is drawn black like every symbol and turned white here, on a bitmap of the
    // device's own resolution so the symbol stays sharp at 2x.
    const double inset = side * 0.18;
    const QRectF symbolRect = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const qreal ratio = devicePixelRatioF();
    QImage symbol((symbolRect.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    symbol.fill(Qt::transparent);
    {
        QPainter glyph(&symbol);
        glyph.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer(m_isAnimated ? QStringLiteral(":/glyphs/livephoto.svg")
                                  : QStringLiteral(":/glyphs/livephoto.slash.svg"))
            .render(&glyph, QRectF(QPointF(0, 0), QSizeF(symbol.size())));
        glyph.setCompositionMode(QPainter::CompositionMode_SourceIn);
        glyph.fillRect(symbol.rect(), Qt::white);
    }
    symbol.setDevicePixelRatio(ratio);
    painter.drawImage(symbolRect.topLeft(), symbol);
}

} // namespace brivel
