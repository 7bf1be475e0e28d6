// SPDX-License-Identifier: MIT
#pragma once

#include "style/ThemeColor.h"

#include <QJsonObject>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

namespace brivel {

/// The material a world's folder frames are drawn in: a name and the colours of the lit crest,
/// the body and the shaded valley of the frame's profile.
struct FolderFrameMaterial
{
    QString name;
    ThemeColor light;
    ThemeColor body;
    ThemeColor dark;

    friend bool operator==(const FolderFrameMaterial &, const FolderFrameMaterial &) = default;

    QJsonObject toJson() const;
    /// Strict: all four keys, each colour a hex string; throws DecodingError naming the field.
    static FolderFrameMaterial fromJson(const QJsonValue &json, const QString &path = {});

    /// Words that mark a metallic or glassy material, whose colours are kept as they are.
    static const QSet<QString> &metalWords();
    /// True when the name, lower-cased and split at every non-letter, holds one of metalWords.
    bool isMetallicOrGlassy() const;
};

/// The seven named frame presets the user can pick instead of the world's own material. The
/// position is the preset's identity; "none" stands for frameless folders and has no material.
enum class FolderFramePreset {
    GildedBronze,
    LacqueredWalnut,
    CarvedStone,
    RedLacquer,
    ParchmentAndWood,
    Glass,
    None
};

namespace FolderFramePresets {
const std::array<FolderFramePreset, 7> &all();
QString name(FolderFramePreset preset);
/// The preset whose name equals `text` exactly (case and spaces count); none otherwise.
std::optional<FolderFramePreset> named(const QString &text);
/// The preset's material; none for FolderFramePreset::None.
std::optional<FolderFrameMaterial> material(FolderFramePreset preset);
} // namespace FolderFramePresets

} // namespace brivel
