// SPDX-License-Identifier: MIT
#include "living/AmbientStaticFrameView.h"

#include <QPainter>

namespace brivel {

AmbientStaticFrameView::AmbientStaticFrameView(const ThemeAmbient &ambient, QWidget *parent)
    : QWidget(parent)
    , m_field(ambient)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void AmbientStaticFrameView::setAmbient(const ThemeAmbient &ambient)
{
    if (ambient == m_field.ambient())
        return;
    m_field = AmbientParticleField(ambient);
    update();
}

void AmbientStaticFrameView::paintEvent(QPaintEvent *)
{
    if (m_field.count() == 0)
        return;
    QPainter painter(this);
    m_field.paint(painter, QSizeF(size()), 0);
}

} // namespace brivel
