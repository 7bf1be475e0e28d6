// SPDX-License-Identifier: MIT
#pragma once

#include "account/StarterWorld.h"

#include <QString>

namespace brivel {

/// One featured tile: a starter world, shown still or, for a starter with a living clip, also as
/// its animated tile. Both tiles of a starter install the same world.
struct FeaturedEntry
{
    StarterWorld starter;
    bool isAnimated = false;

    friend bool operator==(const FeaturedEntry &, const FeaturedEntry &) = default;

    /// The starter's id; the animated tile's ends with "-animated".
    QString id() const
    {
        return isAnimated ? starter.id + QStringLiteral("-animated") : starter.id;
    }
    /// The starter's name; the animated tile's ends with " · Animated".
    QString displayName() const
    {
        return isAnimated ? starter.name + QStringLiteral(" \u00B7 Animated") : starter.name;
    }
    /// True when the starter lists a living clip.
    bool hasLivingClip() const { return starter.art.contains(QStringLiteral("living/source.mp4")); }
};

} // namespace brivel
