// SPDX-License-Identifier: MIT
#pragma once

#include "style/ThemeColor.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace brivel {

/// The colour analysis of a painted wallpaper: its weighted colours and the backdrop colours
/// found behind the desktop's icon labels, the clock and the Rare Zida. A plain value, equal
/// field by field; measured by PaletteExtractor::analyze.
struct ArtAnalysis
{
    /// One colour of the wallpaper and how much of it there is.
    struct Swatch
    {
        ThemeColor color;
        double weight = 0; // share of the picture's samples, in (0, 1] when measured

        friend bool operator==(const Swatch &, const Swatch &) = default;

        /// {"color": hex text, "weight": number}.
        QJsonObject toJson() const;
        /// Strict: both keys required. Throws DecodingError naming the field under `path`.
        static Swatch fromJson(const QJsonValue &json, const QString &path = {});
    };

    QList<Swatch> swatches;   // heaviest first, at most 6
    ThemeColor labelBackdrop; // behind the icon labels
    ThemeColor clockBackdrop; // behind the clock
    ThemeColor pillBackdrop;  // behind the Rare Zida

    friend bool operator==(const ArtAnalysis &, const ArtAnalysis &) = default;

    /// The keys "swatches", "labelBackdrop", "clockBackdrop" and "pillBackdrop".
    QJsonObject toJson() const;
    /// Strict: all four keys required (null counts as missing), colours as hex text, swatches an
    /// array whose bad element is named by index ("analysis.swatches[2].weight"). The record is
    /// taken as stored: weights and their order are not checked. Throws DecodingError.
    static ArtAnalysis fromJson(const QJsonValue &json, const QString &path = {});
};

} // namespace brivel
