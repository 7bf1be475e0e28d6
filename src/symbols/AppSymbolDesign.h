// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/DockLight.h"

#include <QString>

#include <optional>

namespace brivel {

/// The design of one app's painted object: what it is, how it looks, and the light it gives,
/// if any. Equal when all three are equal.
struct AppSymbolDesign
{
    QString object;      // a short noun phrase
    QString description; // how the object is painted
    std::optional<DockLight> light;

    friend bool operator==(const AppSymbolDesign &, const AppSymbolDesign &) = default;
};

} // namespace brivel
