// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"

#include "app/CompositionHost.h"
#include "engine/theme/ThemeController.h"
#include "living/LivingLightCoordinator.h"
#include "living/LivingLightSequencer.h"
#include "living/LivingLightSettings.h"
#include "living/LivingLightStore.h"
#include "living/LivingPlayPolicy.h"
#include "living/LivingPowerMonitor.h"
#include "living/LivingWorldSettings.h"
#include "living/LivingWorldsController.h"

#include <QPointer>

namespace brivel::AppComposition {

LivingLightCoordinator *makeLivingLight(CompositionHost &host, ThemeController &themes,
                                        LivingWorldsController &living)
{
    auto *settings = new LivingLightSettings(host.defaults(), &host);
    auto *director = new LivingLightSequencer(*settings, host.sleeper(), &host);

    // Lights move exactly when living wallpapers may play.
    const QPointer<LivingWorldsController> weakLiving = &living;
    director->allowsMotion = [weakLiving] {
        if (!weakLiving)
            return false;
        const LivingPowerMonitor *power = weakLiving->power();
        const LivingWorldSettings *livingSettings = weakLiving->parts().settings;
        if (!power || !livingSettings)
            return false;
        return LivingPlayPolicy::decision(power->state(), *livingSettings)
               == LivingPlayDecision::Play;
    };

    // The director reads allowsMotion only when its loop is updated: update it at every change
    // of what the policy reads. The connections end with either side.
    const auto updateLoop = [director, weakLiving] {
        if (weakLiving)
            director->updateLoop();
    };
    if (LivingPowerMonitor *power = living.power())
        QObject::connect(power, &LivingPowerMonitor::stateChanged, director, updateLoop);
    if (LivingWorldSettings *livingSettings = living.parts().settings)
        QObject::connect(livingSettings, &LivingWorldSettings::changed, director, updateLoop);
    QObject::connect(&living, &QObject::destroyed, director, &LivingLightSequencer::updateLoop);

    auto *coordinator = new LivingLightCoordinator(*director, LivingLightStore(), {}, &host);
    host.areas().livingLight = coordinator;
    QObject::connect(&themes, &ThemeController::worldShown, coordinator,
                     &LivingLightCoordinator::worldShown);
    return coordinator;
}

} // namespace brivel::AppComposition
