// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

/// The Bring-to-Life offer for the world on screen. The desktop only hands it to the offer chip;
/// the living-worlds controller decides what it holds.
struct LivingOffer
{
    /// The world the offer is for.
    QString worldID;

    friend bool operator==(const LivingOffer &, const LivingOffer &) = default;
};

} // namespace brivel
