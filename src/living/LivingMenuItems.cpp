// SPDX-License-Identifier: MIT
#include "living/LivingMenuItems.h"

#include "foundation/TaskHandle.h"
#include "living/LivingWorldSettings.h"
#include "living/LivingWorldsController.h"

#include <QAction>
#include <QMenu>

namespace brivel {
namespace {

QCoro::Task<> bringShownWorldToLife(QPointer<LivingWorldsController> controller)
{
    if (controller)
        co_await controller->bringToLife();
}

} // namespace

LivingMenuItems::LivingMenuItems(LivingWorldsController &controller, QString hotKeyText,
                                 QObject *parent)
    : QObject(parent)
    , m_controller(&controller)
    , m_hotKeyText(std::move(hotKeyText))
{
}

QString LivingMenuItems::animatedTitle() const
{
    return QStringLiteral("Animated  ") + m_hotKeyText;
}

void LivingMenuItems::addTo(QMenu &menu)
{
    if (!m_controller)
        return;
    QPointer<LivingWorldsController> controller = m_controller;
    if (m_controller->canOfferBringToLife()) {
        menu.addAction(bringToLifeTitle(), &menu, [controller] {
            // The run outlives the menu, which closes as soon as the entry is chosen.
            TaskHandle<void>::start(
                [controller](CancelToken) { return bringShownWorldToLife(controller); });
        });
    }
    if (const std::optional<LivingManifest> manifest = m_controller->currentManifest()) {
        QAction *animated = menu.addAction(animatedTitle(), this,
                                           &LivingMenuItems::toggleAnimation);
        animated->setCheckable(true);
        animated->setChecked(manifest->isEnabled);
    }
    if (LivingWorldSettings *settings = m_controller->parts().settings) {
        QAction *pauseAll = menu.addAction(pauseAllTitle());
        pauseAll->setCheckable(true);
        pauseAll->setChecked(settings->pausesAll());
        connect(pauseAll, &QAction::triggered, this, [controller](bool checked) {
            if (controller)
                controller->setPausesAll(checked);
        });
    }
}

void LivingMenuItems::toggleAnimation()
{
    if (m_controller)
        m_controller->toggleCurrentWorldLiving();
}

} // namespace brivel
