// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

#include <QMap>
#include <QSet>
#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace brivel {

/// One named choice about how the current world looks. Values are always text (booleans
/// "true" / "false"); a value outside an option's set is kept as it stands and each reader
/// decides what it means. Raw values are the case names.
enum class AppearanceOption {
    IconSize,
    Labels,
    AccentColor,
    FolderStyle,
    FrameMaterial,
    ImageFiles,
    DocumentFiles,
    PaintsNewScenes,
    Painting,
    OwnImage,
    ClassicLook,
    DockSize,
    ShelfMaterial,
    ShelfEdge,
    CleanShelf,
    MinimizedWindows,
    AppIconStyle,
    DesignedLanes,
    LivingLightMode,
    LivingLightIntensity,
    DockBadges,
    BadgeHop,
    WeatherEffects,
    FileManagerIcons,
};

/// Where a value of an option comes from, strongest first.
enum class AppearanceOptionLayer {
    Item,
    World,
    Global
};

/// Option → value, one per layer.
using AppearanceOptionTable = QMap<AppearanceOption, QString>;

/// The value in force and the layer it came from; no layer when the built-in default applies.
struct AppearanceResolution
{
    QString value;
    std::optional<AppearanceOptionLayer> source;

    friend bool operator==(const AppearanceResolution &, const AppearanceResolution &) = default;
};

/// The title shown for the option ("Icon size", …).
QString title(AppearanceOption option);
/// The built-in default; the empty text stands for "no built-in value".
QString defaultValue(AppearanceOption option);
/// The only rule for which layers may hold a value of the option.
QSet<AppearanceOptionLayer> allowedLayers(AppearanceOption option);

/// Item, then world, then global, each only when the option allows that layer and its table
/// holds the option (an empty text is a value like any other); else the default, no source.
AppearanceResolution resolve(AppearanceOption option, const AppearanceOptionTable &item,
                             const AppearanceOptionTable &world,
                             const AppearanceOptionTable &global);

template<>
struct EnumRawValues<AppearanceOption>
{
    static constexpr std::array values{
        std::pair{AppearanceOption::IconSize, "iconSize"},
        std::pair{AppearanceOption::Labels, "labels"},
        std::pair{AppearanceOption::AccentColor, "accentColor"},
        std::pair{AppearanceOption::FolderStyle, "folderStyle"},
        std::pair{AppearanceOption::FrameMaterial, "frameMaterial"},
        std::pair{AppearanceOption::ImageFiles, "imageFiles"},
        std::pair{AppearanceOption::DocumentFiles, "documentFiles"},
        std::pair{AppearanceOption::PaintsNewScenes, "paintsNewScenes"},
        std::pair{AppearanceOption::Painting, "painting"},
        std::pair{AppearanceOption::OwnImage, "ownImage"},
        std::pair{AppearanceOption::ClassicLook, "classicLook"},
        std::pair{AppearanceOption::DockSize, "dockSize"},
        std::pair{AppearanceOption::ShelfMaterial, "shelfMaterial"},
        std::pair{AppearanceOption::ShelfEdge, "shelfEdge"},
        std::pair{AppearanceOption::CleanShelf, "cleanShelf"},
        std::pair{AppearanceOption::MinimizedWindows, "minimizedWindows"},
        std::pair{AppearanceOption::AppIconStyle, "appIconStyle"},
        std::pair{AppearanceOption::DesignedLanes, "designedLanes"},
        std::pair{AppearanceOption::LivingLightMode, "livingLightMode"},
        std::pair{AppearanceOption::LivingLightIntensity, "livingLightIntensity"},
        std::pair{AppearanceOption::DockBadges, "dockBadges"},
        std::pair{AppearanceOption::BadgeHop, "badgeHop"},
        std::pair{AppearanceOption::WeatherEffects, "weatherEffects"},
        std::pair{AppearanceOption::FileManagerIcons, "finderIcons"},
    };
};

template<>
struct EnumRawValues<AppearanceOptionLayer>
{
    static constexpr std::array values{
        std::pair{AppearanceOptionLayer::Item, "item"},
        std::pair{AppearanceOptionLayer::World, "world"},
        std::pair{AppearanceOptionLayer::Global, "global"},
    };
};

} // namespace brivel
