// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeGrid.h"

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace brivel {

/// The part of a grid's geometry saved with a layout: a layout made for another signature was
/// made for another grid. Numbers compare exactly; -0 equals and hashes like 0. JSON: "cellWidth",
/// "cellHeight", "spacingWidth", "spacingHeight" (numbers) and "alignment" ("right" or "left").
struct GridSignature
{
    double cellWidth = 0;
    double cellHeight = 0;
    double spacingWidth = 0;
    double spacingHeight = 0; // the base row gap, never the grown one
    GridAlignment alignment = GridAlignment::Right;

    friend bool operator==(const GridSignature &, const GridSignature &) = default;

    QJsonObject toJson() const;
    /// None when a key is missing or of the wrong type, or the alignment is unknown.
    static std::optional<GridSignature> fromJson(const QJsonValue &json);
};

size_t qHash(const GridSignature &signature, size_t seed = 0);

} // namespace brivel
