// SPDX-License-Identifier: MIT
#include "dock/model/DockPresentation.h"

#include "foundation/SetIfChanged.h"

namespace brivel {

DockPresentation::DockPresentation(QObject *parent)
    : QObject(parent)
{
}

DockPresentation::~DockPresentation() = default;

void DockPresentation::setShown(bool shown)
{
    setIfChanged(this, m_isShown, shown, &DockPresentation::shownChanged);
}

void DockPresentation::setSlides(bool slides)
{
    setIfChanged(this, m_slides, slides, &DockPresentation::slidesChanged);
}

} // namespace brivel
