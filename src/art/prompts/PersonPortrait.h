// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

#include <QByteArray>
#include <QDebug>
#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace brivel {

/// Where the user goes in a painting made with their photo. Raw values "hero", "inScene",
/// "brivelDecides"; declaration order is the order shown to the user.
enum class PortraitRole {
    Hero,
    InScene,
    BrivelDecides
};

template<>
struct EnumRawValues<PortraitRole>
{
    static constexpr std::array values{std::pair{PortraitRole::Hero, "hero"},
                                       std::pair{PortraitRole::InScene, "inScene"},
                                       std::pair{PortraitRole::BrivelDecides, "brivelDecides"}};
};

/// The user's photo travelling with one wish, to be painted into its world. Equal when bytes and
/// role are equal. Never printed with its bytes: the debug form is
/// "PersonPortrait(<role>, photo redacted)".
struct PersonPortrait
{
    QByteArray jpeg;
    PortraitRole role = PortraitRole::BrivelDecides;

    /// SHA-256 of the JPEG bytes followed by the role's raw value (UTF-8), as 64 lowercase hex
    /// digits: a stable identity of photo plus role for art cache keys.
    QString fingerprint() const;
    /// "PersonPortrait(" + role raw value + ", photo redacted)".
    QString description() const;

    /// Screens a wish that would carry the user's photo: the refusal to reply with, or none when
    /// the wish may be painted with the user in it. Single terms match whole words only (letters
    /// and "'"), phrases match anywhere; clothing is tested before harm, harm before identity.
    static std::optional<QString> checkWish(const QString &wish);

    friend bool operator==(const PersonPortrait &, const PersonPortrait &) = default;
};

QDebug operator<<(QDebug debug, const PersonPortrait &portrait);

} // namespace brivel
