// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

/// A living world's record, as far as My Worlds reads it: whose loop it is, the painting it was
/// made from and the world's Living/Still choice.
struct LivingManifest
{
    QString worldID;
    QString artID;
    bool isEnabled = true; // Living (true) or showing the still (false)

    friend bool operator==(const LivingManifest &, const LivingManifest &) = default;
};

} // namespace brivel
