// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightSpotsKey.h"

namespace brivel {

const DockLightSpotsKey::Value &DockLightSpotsKey::defaultValue()
{
    static const Value empty;
    return empty;
}

void DockLightSpotsKey::reduce(Value &value, const Value &next)
{
    for (auto it = next.cbegin(); it != next.cend(); ++it)
        value.insert(it.key(), it.value());
}

} // namespace brivel
