// SPDX-License-Identifier: MIT
#pragma once

#include "style/DockLight.h"

#include <QJsonObject>
#include <QJsonValue>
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

    /// {"object", "description"} plus "light" (DockLight's form) only when there is one.
    QJsonObject toJson() const;
    /// Reads that form: "object" and "description" required, "light" missing or null for none.
    /// Throws DecodingError naming the field under `path`.
    static AppSymbolDesign fromJson(const QJsonValue &json, const QString &path = {});
};

/// Covers all three fields; a light by its kind's raw value and its colour.
size_t qHash(const AppSymbolDesign &design, size_t seed = 0);

} // namespace brivel
