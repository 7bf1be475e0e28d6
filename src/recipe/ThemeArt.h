// SPDX-License-Identifier: MIT
#pragma once

#include "style/JSONValue.h"
#include "style/RecipeCoding.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

namespace brivel {

/// Where the focal subject of the painting sits. AwayFromIcons (opposite the desktop icon column)
/// and LowerMiddle (low and centred, above the pill) are the model's usual choices; the other four
/// are used only when the wish says where the subject goes.
enum class ArtFocalPlacement {
    AwayFromIcons,
    LowerMiddle,
    Center,
    Left,
    Right,
    Top
};

template<>
struct EnumRawValues<ArtFocalPlacement>
{
    static constexpr std::array values{std::pair{ArtFocalPlacement::AwayFromIcons, "awayFromIcons"},
                                       std::pair{ArtFocalPlacement::LowerMiddle, "lowerMiddle"},
                                       std::pair{ArtFocalPlacement::Center, "center"},
                                       std::pair{ArtFocalPlacement::Left, "left"},
                                       std::pair{ArtFocalPlacement::Right, "right"},
                                       std::pair{ArtFocalPlacement::Top, "top"}};
};

/// Words the wish quotes that must appear painted, and where in the picture they go.
struct ArtText
{
    QString text;      // exactly as the wish quotes them
    QString placement; // e.g. "on the neon globe sign at the center"

    friend bool operator==(const ArtText &, const ArtText &) = default;

    QJsonObject toJson() const;
    /// Strict: both keys required. Throws DecodingError naming the field.
    static ArtText fromJson(const QJsonValue &json, const QString &path = {});
};

size_t qHash(const ArtText &text, size_t seed = 0);

/// The art direction of a world: what its painted art shows and how it is painted. Texts are kept
/// exactly as decoded; trimming, cutting and filling in is the sanitiser's job.
struct ThemeArt
{
    /// The most motifs a cleaned list keeps; also the upper count the schema asks the model for.
    static constexpr qsizetype maxMotifs = 8;
    /// The longest motif, in user-perceived characters, a cleaned list keeps (longer ones are cut).
    static constexpr qsizetype motifLength = 60;
    /// The most quoted texts a cleaned list keeps.
    static constexpr qsizetype maxRequiredTexts = 3;
    /// The longest quoted text a cleaned list keeps (longer ones are dropped, never cut).
    static constexpr qsizetype requiredTextLength = 60;
    /// The longest placement of a quoted text (longer ones are cut).
    static constexpr qsizetype placementLength = 120;

    QString subject;   // the one focal subject
    QString setting;   // surroundings and background
    QString timeOfDay; // dawn, golden hour, night…
    QString weather;   // light snow, clear, drizzle…; "none" indoors
    QString medium;    // pixel art, gouache illustration, flat vector…
    QString style;     // palette mood, lighting, texture, detail; no artist names
    ArtFocalPlacement focalPlacement = ArtFocalPlacement::AwayFromIcons;
    QString iconStyle; // how the sixteen desktop icons are drawn to belong to the world
    std::optional<QStringList> motifs;          // an absent list differs from an empty one
    std::optional<QString> widgetFrame;         // a border only
    std::optional<QList<ArtText>> requiredText; // words quoted in the wish

    friend bool operator==(const ThemeArt &, const ThemeArt &) = default;

    /// The eight non-optional keys always; "motifs", "widgetFrame" and "requiredText" only when
    /// present.
    QJsonObject toJson() const;
    /// Strict: the eight non-optional keys are required, the three optional ones may be absent or
    /// null; nothing is trimmed or filled in; unknown keys are ignored. Throws DecodingError naming
    /// the field ("art.requiredText[0].placement").
    static ThemeArt fromJson(const QJsonValue &json, const QString &path = {});
    /// The schema node the whole-recipe schema places under "art". Every key is required, the
    /// optional fields included, so the model always answers them.
    static JSONValue schema();

    /// Each motif through `RecipeSanitizer::textInLimit` to `motifLength` characters; empty ones
    /// and case-insensitive repeats of an earlier kept one dropped; at most `maxMotifs` kept.
    /// Absent counts as empty; the result is absent when nothing is left.
    static std::optional<QStringList> cleanedMotifs(const std::optional<QStringList> &motifs);
    /// Each text trimmed; an entry is dropped when its text is empty, longer than
    /// `requiredTextLength` characters (or their `RecipeSanitizer::codeUnitsPerCharacter`
    /// multiple in code units) or equal to an earlier kept text; a kept placement goes through
    /// `RecipeSanitizer::textInLimit` to `placementLength` characters, "in the scene" when
    /// empty; at most `maxRequiredTexts` kept. Absent counts as empty; the result is absent
    /// when nothing is left.
    static std::optional<QList<ArtText>>
    cleanedRequiredText(const std::optional<QList<ArtText>> &entries);

    /// This art direction normalised (defined with the other range rules in RecipeSanitizer.cpp):
    /// the seven texts trimmed and cut to 160 characters, each empty one replaced by its fallback
    /// ("a calm landscape", "open space", "day", "clear", "digital painting", "soft light, gentle
    /// textures", "simple, consistent icons in the same palette"); `motifs` through
    /// `cleanedMotifs`; `widgetFrame` trimmed and cut to 160 characters, absent when empty;
    /// `requiredText` through `cleanedRequiredText`; `focalPlacement` kept.
    ThemeArt sanitized() const;
};

/// Every field in declaration order; each optional as a presence flag then its content (a list
/// as its length then its elements).
size_t qHash(const ThemeArt &art, size_t seed = 0);

} // namespace brivel
