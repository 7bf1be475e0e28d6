// SPDX-License-Identifier: MIT
#pragma once

#include "style/DockAppIconStyle.h"
#include "style/DockTintEffect.h"

#include "style/JSONValue.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace brivel {

/// How the real app icons look in the Dock. Travels in a world recipe's dock part and in the
/// runtime Dock style. Equal when all three fields are equal (`tintStrength` as a plain double).
struct DockAppIcons
{
    DockAppIconStyle style = DockAppIconStyle::Framed;
    DockTintEffect tint = DockTintEffect::Gold; // used when `style` is Tinted
    double tintStrength = 0.45;                 // meant to be 0.2…0.8; decoding keeps any number

    friend bool operator==(const DockAppIcons &, const DockAppIcons &) = default;

    /// The look used when a recipe says nothing and has no art: framed, gold, 0.45.
    static DockAppIcons plain() { return {}; }

    /// {"style", "tint", "tintStrength"}: all three, always.
    QJsonObject toJson() const;
    /// Strict: all three members required, of their JSON types, the strings raw values; other
    /// members are ignored. Throws DecodingError naming the field under `path`.
    static DockAppIcons fromJson(const QJsonValue &json, const QString &path = {});

    /// The schema node under which a language model fills the look ("appIcons" of the dock node).
    /// The strength range is written in the current locale.
    static JSONValue toolSchema();
};

/// Hashes the style and tint raw strings, then the strength (0 and -0 alike).
size_t qHash(const DockAppIcons &icons, size_t seed = 0);

} // namespace brivel
