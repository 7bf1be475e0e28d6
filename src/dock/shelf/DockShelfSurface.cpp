// SPDX-License-Identifier: MIT
#include "dock/shelf/DockShelfSurface.h"

#include <QSet>

#include <array>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace brivel {

namespace {

using SurfaceWords = std::array<std::pair<DockShelfSurface, QSet<QString>>, 4>;

// Built once on first use (a function-local static is thread-safe) and shared by every call.
const SurfaceWords &surfaceWords()
{
    static const SurfaceWords words{{
        {DockShelfSurface::Glass, {u"glass"_s, u"crystal"_s, u"frosted"_s, u"acrylic"_s}},
        {DockShelfSurface::Metal,
         {u"bronze"_s, u"brass"_s, u"gold"_s, u"golden"_s, u"gilt"_s, u"gilded"_s, u"steel"_s,
          u"iron"_s, u"silver"_s, u"copper"_s, u"metal"_s, u"chrome"_s, u"pewter"_s, u"tin"_s,
          u"aluminum"_s, u"aluminium"_s, u"titanium"_s}},
        {DockShelfSurface::Stone,
         {u"stone"_s, u"marble"_s, u"tuff"_s, u"granite"_s, u"sandstone"_s, u"basalt"_s,
          u"limestone"_s, u"slate"_s, u"travertine"_s, u"concrete"_s, u"alabaster"_s, u"onyx"_s,
          u"jade"_s, u"porphyry"_s}},
        {DockShelfSurface::Wood,
         {u"wood"_s, u"wooden"_s, u"oak"_s, u"walnut"_s, u"teak"_s, u"cedar"_s, u"ebony"_s,
          u"mahogany"_s, u"maple"_s, u"cherry"_s, u"pine"_s, u"rosewood"_s, u"bamboo"_s, u"birch"_s,
          u"elm"_s, u"ash"_s, u"timber"_s, u"lacquered"_s}},
    }};
    return words;
}

bool isMaterialWordCharacter(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

} // namespace

DockShelfSurface shelfSurfaceForMaterial(const QString &material)
{
    // Walk code points, not UTF-16 units, so letters outside the basic plane stay in their word.
    const QList<uint> codePoints = material.toLower().toUcs4();
    QString word;
    const auto classify = [&word]() -> std::optional<DockShelfSurface> {
        if (word.isEmpty())
            return std::nullopt;
        for (const auto &[surface, words] : surfaceWords()) {
            if (words.contains(word))
                return surface;
        }
        word.clear();
        return std::nullopt;
    };
    for (const uint codePoint : codePoints) {
        if (isMaterialWordCharacter(codePoint)) {
            const char32_t letter = codePoint;
            word.append(QString::fromUcs4(&letter, 1));
            continue;
        }
        if (const std::optional<DockShelfSurface> surface = classify())
            return *surface;
    }
    return classify().value_or(DockShelfSurface::Plain);
}

DockShelfSurface shelfSurfaceForShelf(DockShelf shelf)
{
    switch (shelf) {
    case DockShelf::Glass:
    case DockShelf::Neon:
        return DockShelfSurface::Glass;
    case DockShelf::Wood:
        return DockShelfSurface::Wood;
    case DockShelf::Stone:
        return DockShelfSurface::Stone;
    case DockShelf::Metal:
    case DockShelf::Bevel:
        return DockShelfSurface::Metal;
    case DockShelf::Parchment:
    case DockShelf::Paper:
    case DockShelf::Pixel:
        return DockShelfSurface::Plain;
    }
    return DockShelfSurface::Plain;
}

} // namespace brivel
