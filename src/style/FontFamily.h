// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace brivel {

/// The closed list of font families a world recipe may name. The raw value is the family name:
/// the JSON form, the text shown and sent to the model, and the name looked up among the
/// installed fonts. Declaration order is the catalog order; the first four are drawn with the
/// desktop's own designs (sans, rounded sans, monospace, serif).
enum class FontFamily {
    SfPro,
    SfRounded,
    SfMono,
    NewYork,
    AvenirNext,
    Futura,
    Didot,
    Baskerville,
    Georgia,
    Menlo,
    AmericanTypewriter,
    ChalkboardSE,
    MarkerFelt,
    Copperplate,
    Optima,
    GillSans,
    HoeflerText,
    SnellRoundhand,
    Papyrus,
    Zapfino,
};

template<>
struct EnumRawValues<FontFamily>
{
    static constexpr std::array values{
        std::pair{FontFamily::SfPro, "SF Pro"},
        std::pair{FontFamily::SfRounded, "SF Rounded"},
        std::pair{FontFamily::SfMono, "SF Mono"},
        std::pair{FontFamily::NewYork, "New York"},
        std::pair{FontFamily::AvenirNext, "Avenir Next"},
        std::pair{FontFamily::Futura, "Futura"},
        std::pair{FontFamily::Didot, "Didot"},
        std::pair{FontFamily::Baskerville, "Baskerville"},
        std::pair{FontFamily::Georgia, "Georgia"},
        std::pair{FontFamily::Menlo, "Menlo"},
        std::pair{FontFamily::AmericanTypewriter, "American Typewriter"},
        std::pair{FontFamily::ChalkboardSE, "Chalkboard SE"},
        std::pair{FontFamily::MarkerFelt, "Marker Felt"},
        std::pair{FontFamily::Copperplate, "Copperplate"},
        std::pair{FontFamily::Optima, "Optima"},
        std::pair{FontFamily::GillSans, "Gill Sans"},
        std::pair{FontFamily::HoeflerText, "Hoefler Text"},
        std::pair{FontFamily::SnellRoundhand, "Snell Roundhand"},
        std::pair{FontFamily::Papyrus, "Papyrus"},
        std::pair{FontFamily::Zapfino, "Zapfino"},
    };
};

/// The family name shown to people and sent to the model (the raw value).
QString displayName(FontFamily family);

/// The family whose name is exactly `name`, case and spaces included; none for any other text.
std::optional<FontFamily> fontFamilyNamed(const QString &name);

/// The twenty families in declaration order.
QList<FontFamily> allFontFamilies();

/// True for "SF Pro", "SF Rounded", "SF Mono" and "New York", which every system offers.
bool isSystemFamily(FontFamily family);

/// Hashes the family name, so a family hashes like its raw value.
size_t qHash(FontFamily family, size_t seed = 0);

} // namespace brivel
