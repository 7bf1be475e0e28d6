// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/DockLightSpot.h"

#include <QMap>
#include <QString>

namespace brivel {

/// How views that show a light report their spots up the view tree: each publishes a map from a
/// key of its choosing (one per light) to the spot, and a reading view folds them with `reduce`.
struct DockLightSpotsKey
{
    using Value = QMap<QString, DockLightSpot>;

    /// The shared empty map.
    static const Value &defaultValue();
    /// Merges `next` into `value`; for a key in both, `next`'s spot replaces the earlier one.
    static void reduce(Value &value, const Value &next);
};

} // namespace brivel
