// SPDX-License-Identifier: MIT
#include "living/LivingWorldsController.h"

#include "foundation/SetIfChanged.h"

namespace brivel {

LivingWorldsController::LivingWorldsController(QObject *parent)
    : QObject(parent)
{
}

LivingWorldsController::~LivingWorldsController() = default;

void LivingWorldsController::setOffer(std::optional<LivingOffer> offer)
{
    setIfChanged(this, m_offer, std::move(offer), &LivingWorldsController::offerChanged);
}

std::optional<LivingManifest> LivingWorldsController::manifestForWorld(const World &) const
{
    return std::nullopt;
}

void LivingWorldsController::reloadManifests()
{
}

void LivingWorldsController::setLiving(const World &, bool)
{
}

} // namespace brivel
