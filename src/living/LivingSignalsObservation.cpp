// SPDX-License-Identifier: MIT
#include "living/LivingSignalsObservation.h"

#include "living/AmbientActivityMonitor.h"
#include "living/LivingPowerMonitor.h"
#include "platform/living/LivingSignals.h"

#include <QPointer>

namespace brivel {

void observeLivingSignals(LivingSignals &source, LivingPowerMonitor *power,
                          AmbientActivityMonitor *ambient)
{
    // The signals usually outlive the monitors (the composition tears the monitors down with
    // the controllers that hold them), so the action must not reach a monitor that is gone.
    source.startObserving([power = QPointer(power), ambient = QPointer(ambient)] {
        if (power)
            power->refresh();
        if (ambient)
            ambient->refresh();
    });
}

} // namespace brivel
