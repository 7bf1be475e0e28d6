// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeColor.h"

#include <QList>

namespace brivel {

/// The colour analysis of a painted wallpaper: its weighted colours and the backdrop colours
/// found behind the desktop's icon labels, the clock and the Rare Zida. A plain value, equal
/// field by field; the analysing itself belongs to the art pipeline.
struct ArtAnalysis
{
    /// One colour of the wallpaper and how much of it there is.
    struct Swatch
    {
        ThemeColor color;
        double weight = 0;

        friend bool operator==(const Swatch &, const Swatch &) = default;
    };

    QList<Swatch> swatches;
    ThemeColor labelBackdrop; // behind the icon labels
    ThemeColor clockBackdrop; // behind the clock
    ThemeColor pillBackdrop;  // behind the Rare Zida

    friend bool operator==(const ArtAnalysis &, const ArtAnalysis &) = default;
};

} // namespace brivel
