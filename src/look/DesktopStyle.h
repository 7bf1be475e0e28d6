// SPDX-License-Identifier: MIT
#pragma once

#include "look/DesktopIconSize.h"
#include "look/WidgetFrameTokens.h"
#include "look/DockStyle.h"
#include "look/SceneFolderTokens.h"
#include "look/SceneVignetteSet.h"
#include "platform/screens/EdgeInsets.h"
#include "recipe/ThemeAmbient.h"
#include "style/ThemeColor.h"
#include "recipe/ThemeGrid.h"
#include "recipe/ThemeIcons.h"
#include "recipe/ThemePalette.h"
#include "recipe/ThemeWallpaper.h"
#include "recipe/ThemeWidget.h"
#include "look/AppSymbolSet.h"

#include <QFont>
#include <QList>
#include <QMap>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

namespace brivel {

struct ThemeArtwork;

/// A case transform applied to text when it is drawn. "No transform" is an empty optional, never
/// a case that keeps the text.
enum class TextCase {
    Uppercase,
    Lowercase
};

/// Per painted item change counters ("wallpaper", "badge", "frame", "object|…", "painting|…").
using VersionTokens = QMap<QString, qint64>;

/// The one runtime style every desktop and Dock view draws with: ready-to-draw metrics, colours,
/// fonts and letter cases, plus the world-level values (Dock style, wallpaper, ambient, palette,
/// painted pieces, per-item version tokens). Sizes and insets are in points. A plain value,
/// copied freely; it has no equality of its own: views notice changes through the appearance's
/// revision and the version tokens.
struct DesktopStyle
{
    // Desktop icons, labels, plates and selection marks.
    double iconSize = 64;
    QSizeF cellSize{100, 104};
    QSizeF gridSpacing{4, 8}; // horizontal and vertical gap between cells
    EdgeInsets gridMargins{12, 12, 12, 16};
    GridAlignment gridAlignment = GridAlignment::Right;
    QFont labelFont;
    int labelLineLimit = 2;
    double labelSpacing = 4; // between icon image and label
    ThemeColor labelColor{1, 1, 1, 1};
    ThemeColor labelShadowColor{0, 0, 0, 0.75};
    double labelShadowRadius = 2;
    QSizeF labelShadowOffset{0, 1};
    double labelTracking = 0;
    std::optional<TextCase> labelCase;
    LabelPlacement labelPlacement = LabelPlacement::Below;
    bool labelFloats = false;    // the label hangs below the icon instead of taking cell room
    bool fillsGridHeight = true; // rows are spread over the icon area's height
    IconBackplate iconBackplate = IconBackplate::None;
    ThemeColor iconPlateColor{1, 1, 1, 0.2};
    double iconPlateInset = 8;
    IconTintMode iconTintMode = IconTintMode::Original;
    QList<ThemeColor> iconTintColors;
    ThemeColor iconShadowColor{0, 0, 0, 0};
    double iconShadowRadius = 0;
    QSizeF iconShadowOffset{0, 0};
    double selectionPadding = 4;
    ThemeColor selectionFill{0, 0, 0, 0.28};
    ThemeColor selectionStroke{1, 1, 1, 0.4};
    double selectionStrokeWidth = 1;
    double selectionCornerRadius = 6;
    QString cloudBadgeSymbolName = QStringLiteral("icloud.and.arrow.down");
    QFont cloudBadgeFont;

    // Desktop widgets.
    QSizeF widgetSize{220, 96}; // default size used to place a widget
    EdgeInsets widgetMargins{8, 8, 0, 8};
    double widgetCornerRadius = 18;
    WidgetMaterial widgetMaterial = WidgetMaterial::Glass;
    ThemeColor widgetFill{0, 0, 0, 0.15};
    ThemeColor widgetBorderColor{0, 0, 0, 0};
    double widgetBorderWidth = 0;
    ThemeColor widgetShadowColor{0, 0, 0, 0};
    double widgetShadowRadius = 0;
    EdgeInsets widgetPadding{12, 16, 12, 16};
    QFont widgetTimeFont;
    QFont widgetDateFont;
    ThemeColor widgetTextColor{1, 1, 1, 1};
    ThemeColor widgetSecondaryTextColor{1, 1, 1, 0.85};
    double widgetTimeTracking = 0;
    double widgetDateTracking = 0;
    std::optional<TextCase> widgetTimeCase;
    std::optional<TextCase> widgetDateCase;
    double widgetLineSpacing = 2;
    ClockFormat clockFormat = ClockFormat::TwelveHour;
    bool clockShowsDate = true;

    // The Rare Zida pill.
    QFont pillFont;
    ThemeColor pillTextColor{1, 1, 1, 1};
    ThemeColor pillFill{0, 0, 0, 0.35};
    ThemeColor pillBorderColor{1, 1, 1, 0.25};
    EdgeInsets pillPadding{10, 20, 10, 20};
    QSizeF pillReservedSize{320, 56}; // kept free at the bottom centre of each icon area

    // World-level values.
    DockStyle dock;
    ThemeWallpaper wallpaper;
    ThemeAmbient ambient;          // the particles in force
    ThemeAmbient suggestedAmbient; // the particles the world's recipe proposes
    std::shared_ptr<const ThemeArtwork> artwork;
    std::shared_ptr<const AppSymbolSet> appSymbols;
    std::shared_ptr<const SceneVignetteSet> sceneFolders;
    SceneFolderTokens sceneFolderTokens;
    std::optional<QString> worldID;
    VersionTokens versionTokens;
    ThemePalette palette;
    std::optional<WidgetFrameTokens> widgetFrame;
    double themeTransitionDuration = 0.6; // seconds of an ordinary style change animation

    // The debug overlay (kept switched off by the desktop layer).
    QFont debugFont;
    ThemeColor debugTextColor{0, 1, 0, 1};
    ThemeColor debugBackground{0, 0, 0, 0.65};
    double debugPadding = 8;
    double debugCornerRadius = 6;

    /// The built-in style: the member defaults above with the standard fonts, the standard Dock
    /// style and scene-folder tokens, and the default recipe's palette, wallpaper and ambient
    /// (in force and suggested). No painted pieces, world or widget frame. Built once on first
    /// use (thread-safe) and shared; needs the application object for its fonts.
    static const DesktopStyle &standard();

    /// How far below the top of its cell an icon reaches with its selection and its name (at
    /// the line limit), in points.
    double iconReach() const;

    /// The Showcase layout of this style on a `screenWidth` × `screenHeight` point screen: icon
    /// and cell 7.5 % of the width, the horizontal gap scaled with the icon (kept when the old
    /// icon size is not positive), the vertical gap 12 % of the height less the icon (at least
    /// 0; with names shown at all times, at least the room a name hangs below its cell), icons
    /// from the right, floating labels placed by `names` (onHover when no choice). Every other
    /// field is kept.
    DesktopStyle showcased(std::optional<DesktopNameVisibility> names, double screenWidth,
                           double screenHeight) const;

    /// This world's style with the icon size and name choice settled on for it. Showcase with a
    /// known `firstScreen` (points) is `showcased`. Otherwise small, large and extraLarge set the
    /// icon to 48, 128 or 160 points, grow the cell by as much on both axes and scale the gaps by
    /// new / old icon size (nothing changes when the old icon size is not positive); standard, and
    /// showcase without a screen, keep the metrics. A name choice sets the label placement; no
    /// choice keeps it.
    DesktopStyle withIconChoices(DesktopIconSize size, std::optional<DesktopNameVisibility> names,
                                 std::optional<QSizeF> firstScreen) const;
};

} // namespace brivel
