// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopLayoutSnapshot.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace brivel {

/// The content of "desktop-layout.json". Version 2 (the one written): "entries", "signature"
/// (left out when none), "version". Version 1 (read only): "slots", a map from name to slot.
/// Any other version reads as that version with the empty layout.
struct DesktopLayoutFile
{
    static constexpr qint64 currentVersion = 2;

    qint64 version = currentVersion;
    DesktopLayoutSnapshot layout;

    friend bool operator==(const DesktopLayoutFile &, const DesktopLayoutFile &) = default;

    bool isSupported() const { return version == 1 || version == 2; }
    /// Written as version 2 whatever `version` holds.
    QJsonObject toJson() const;
    /// None when "version" is not an integer, or a key its version needs is missing or
    /// malformed; `problem` then says which.
    static std::optional<DesktopLayoutFile> fromJson(const QJsonObject &json,
                                                     QString *problem = nullptr);
};

} // namespace brivel
