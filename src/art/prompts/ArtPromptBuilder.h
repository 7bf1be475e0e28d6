// SPDX-License-Identifier: MIT
#pragma once

#include "art/prompts/PersonPortrait.h"
#include "style/RecipeCoding.h"
#include "recipe/ThemeArt.h"
#include "recipe/ThemeGrid.h"
#include "recipe/ThemePalette.h"
#include "style/AppSymbolCategory.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

namespace brivel {

struct AppSymbolWorld;

/// Builds every prompt of the art pipeline and the symbol painters from a world's art direction
/// and palette. Pure functions; safe on any thread.
class ArtPromptBuilder
{
public:
    /// The width of the desktop icon column the wallpaper keeps quiet. Raw values "fifth",
    /// "quarter", "third"; the raw value is also the word the zone prompt uses.
    enum class IconZone {
        Fifth,
        Quarter,
        Third
    };

    /// The share of the picture's width the wallpaper analysis treats as the icon column:
    /// 0.2, 0.25 and 0.33 (not 1/3).
    static double widthFraction(IconZone zone);

    /// The wallpaper composed like a painted stage: a quiet edge (the last 12 %) on the icon side
    /// and a calm foreground (the lowest 18 %), ending with `textRule(art, emphasis)`.
    static QString laneWallpaperPrompt(const ThemeArt &art, const ThemePalette &palette,
                                       GridAlignment iconSide, bool emphasis);
    /// The wallpaper with three plain areas: the icon column of width `zone` on `iconSide`, the
    /// clock corner opposite it and a band along the bottom; ends with `textRule(art, emphasis)`.
    static QString zoneWallpaperPrompt(const ThemeArt &art, const ThemePalette &palette,
                                       GridAlignment iconSide, IconZone zone, bool emphasis);
    /// The sheet of the 20 desktop icons, 4 columns × 5 rows in `IconCategory` order.
    static QString iconSheetPrompt(const ThemeArt &art, const ThemePalette &palette);
    /// The clause that paints the person of the attached photo into the wallpaper as `role`.
    static QString portraitRule(PortraitRole role);

    /// A sheet of small isolated objects: `subjects` row by row in runs of `columns`, in a grid
    /// of `columns` × `rows` whose cells after `filledCells` stay empty. `columns` must be at
    /// least 1. Reads the world's art direction and palette.
    static QString symbolSheetPrompt(const AppSymbolWorld &world, const QStringList &motifs,
                                     const QStringList &subjects, qint64 filledCells,
                                     qint64 columns, qint64 rows, const QString &kind);
    /// The sample sheet of one `sampleMotif` per `AppSymbolCategory`, laid out by
    /// `chooseSheetGrid` under the default Dock-object preset; `afterBackgrounds` adds a warning
    /// against painted backdrops. None when no grid fits.
    static std::optional<QString> sampleSymbolMotifs(const AppSymbolWorld &world,
                                                     const QStringList &motifs,
                                                     bool afterBackgrounds);

    /// `prompt` with each of `standingRules()` it does not already contain appended after a
    /// blank line, in order. Idempotent.
    static QString withStandingRules(const QString &prompt);
    /// The closing text clause of both wallpaper prompts: no text at all, or the required texts
    /// quoted with their placements; `emphasis` spells them out letter by letter as well.
    static QString textRule(const ThemeArt &art, bool emphasis);
    /// The palette's background, accent, surface and textPrimary as opaque "#RRGGBB", joined
    /// with ", ".
    static QString paletteList(const ThemePalette &palette);
    /// The ornament clause of the sheet prompts: from `motifs`, or from `setting` when `motifs`
    /// is empty.
    static QString motifRule(const QStringList &motifs, const QString &setting);
    /// "Row <rowIndex + 1>, left to right: " and the sheet subjects of `count` icon categories
    /// from position `first`. The range must lie within the 20 categories; positions outside
    /// it are left out.
    static QString sheetRow(int rowIndex, int first, int count);

    /// The two rules every image prompt carries: distinct people, no brand marks.
    static const QStringList &standingRules();
    /// The motif the sample symbol sheet paints for `category` ("a globe with lines of
    /// latitude", …).
    static QString sampleMotif(AppSymbolCategory category);
};

template<>
struct EnumRawValues<ArtPromptBuilder::IconZone>
{
    static constexpr std::array values{std::pair{ArtPromptBuilder::IconZone::Fifth, "fifth"},
                                       std::pair{ArtPromptBuilder::IconZone::Quarter, "quarter"},
                                       std::pair{ArtPromptBuilder::IconZone::Third, "third"}};
};

} // namespace brivel
