// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/DockLightKind.h"
#include "recipe/ThemeColor.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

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
};

} // namespace brivel
