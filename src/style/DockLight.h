// SPDX-License-Identifier: MIT
#pragma once

#include "style/DockLightKind.h"
#include "style/ThemeColor.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace brivel {

/// A light given by a painted Dock object: its kind and colour. Equal when the kind and all four
/// colour components are equal.
struct DockLight
{
    DockLightKind kind = DockLightKind::Glow;
    ThemeColor color;

    friend bool operator==(const DockLight &, const DockLight &) = default;

    /// {"kind": raw kind, "color": "#RRGGBB" or "#RRGGBBAA"}.
    QJsonObject toJson() const;
    /// Reads that form strictly: both keys required, an unknown kind or a colour that is no hex
    /// colour throws DecodingError naming the field under `path` ("apps.x.light.kind").
    static DockLight fromJson(const QJsonValue &json, const QString &path = {});

    /// The light of the object named `object` (a noun phrase) and described by `description`;
    /// none when the object is no light. Only the noun phrase decides: it must hold a light word
    /// as a whole word (an optional plural "s" allowed) and no exclusion word ("unlit", "trash",
    /// "bin"...). Kinds are tried in the order neon, flame, bulb, glow, so "oil lamp" is a flame.
    /// The colour is the first colour word of the phrase and description, else the kind's
    /// default colour. Pure; any thread.
    static std::optional<DockLight> detect(const QString &object, const QString &description);
    /// `text` without the words that say a light is off ("unlit", "switched-off",
    /// "extinguished", "snuffed", any case, with the spaces after them), trimmed of spaces and
    /// tabs at both ends; `text` unchanged when nothing would be left.
    static QString strippingUnlitWords(const QString &text);

    /// The colour words of detection with their colours, in table order ("pink" first,
    /// "silver" last). Built once; any thread.
    static const std::vector<std::pair<QString, ThemeColor>> &colorWords();
};

} // namespace brivel
