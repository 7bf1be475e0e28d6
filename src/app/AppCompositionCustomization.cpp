// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"

#include "app/CompositionHost.h"
#include "userfiles/DesktopIconPreferences.h"
#include "look/ShowcaseSettings.h"
#include "dock/model/DockModel.h"
#include "dock/model/DockSizeSettings.h"
#include "engine/theme/ThemeController.h"
#include "look/WeatherEffectSettings.h"
#include "folders/FileManagerFolderIconSettings.h"
#include "folders/FileManagerFolderIcons.h"
#include "folders/SceneFolderCoordinator.h"
#include "folders/SceneFolderSettings.h"
#include "foundation/ChainedSlot.h"
#include "foundation/Logging.h"
#include "living/LivingLightSequencer.h"
#include "living/LivingLightSettings.h"
#include "style/RecipeCoding.h"
#include "look/AppearanceSettings.h"
#include "look/AppIconStylePreference.h"
#include "symbols/AppSymbolCoordinator.h"

#include <QVariant>

namespace brivel::AppComposition {

namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

/// The Dock size settings whose options the global provider already answers: a Dock model is
/// made every time the Dock comes up, and each must not wrap the provider again.
constexpr const char *dockGlobalsProperty = "brivelDockGlobalsFor";

} // namespace

std::optional<QString> globalValue(const GlobalValueSources &sources, AppearanceOption option)
{
    switch (option) {
    case AppearanceOption::IconSize:
        if (!sources.iconPreferences)
            return std::nullopt;
        return rawValue(sources.iconPreferences->size());
    case AppearanceOption::Labels:
        // No value while the names follow the world's own choice.
        if (!sources.iconPreferences || !sources.iconPreferences->names())
            return std::nullopt;
        return rawValue(*sources.iconPreferences->names());
    case AppearanceOption::FolderStyle:
        if (!sources.sceneFolders)
            return std::nullopt;
        return sources.sceneFolders->style() == DesktopFolderStyle::Classic
                   ? QStringLiteral("classic")
                   : QStringLiteral("scene");
    case AppearanceOption::ImageFiles:
        if (!sources.sceneFolders)
            return std::nullopt;
        return rawValue(sources.sceneFolders->imageFiles());
    case AppearanceOption::DocumentFiles:
        if (!sources.sceneFolders)
            return std::nullopt;
        return rawValue(sources.sceneFolders->documentFiles());
    case AppearanceOption::PaintsNewScenes:
        if (!sources.sceneFolders)
            return std::nullopt;
        return boolText(sources.sceneFolders->paintsNewScenes());
    case AppearanceOption::AppIconStyle:
        if (!sources.iconStyle)
            return std::nullopt;
        return rawValue(sources.iconStyle->style());
    case AppearanceOption::DesignedLanes:
        if (!sources.showcase)
            return std::nullopt;
        return boolText(sources.showcase->appliesToNewWorlds());
    case AppearanceOption::LivingLightMode:
        if (!sources.livingLight)
            return std::nullopt;
        return sources.livingLight->mode() == LivingLightMode::Off ? QStringLiteral("off")
                                                                   : QStringLiteral("automatic");
    case AppearanceOption::LivingLightIntensity:
        if (!sources.livingLight)
            return std::nullopt;
        return sources.livingLight->intensity() == LivingLightIntensity::Lively
                   ? QStringLiteral("lively")
                   : QStringLiteral("subtle");
    case AppearanceOption::FileManagerIcons: {
        const FileManagerFolderIcons *icons = sources.areas ? sources.areas->fileManagerIcons
                                                            : nullptr;
        const FileManagerFolderIconSettings *settings = icons ? icons->settings() : nullptr;
        if (!settings)
            return std::nullopt;
        return rawValue(settings->mode());
    }
    case AppearanceOption::WeatherEffects:
        if (!sources.weather)
            return std::nullopt;
        return sources.weather->choice();
    default:
        return std::nullopt;
    }
}

std::optional<QString> dockGlobalValues(const QPointer<DockSizeSettings> &sizes,
                                        AppearanceOption option)
{
    if (!sizes)
        return std::nullopt;
    switch (option) {
    case AppearanceOption::ShelfMaterial:
        return sizes->shelfMaterial();
    case AppearanceOption::ShelfEdge:
        return rawValue(sizes->shelfEdge());
    case AppearanceOption::CleanShelf:
        return boolText(sizes->cleanShelf());
    case AppearanceOption::DockBadges:
        return boolText(sizes->showsBadges());
    case AppearanceOption::BadgeHop:
        return boolText(sizes->badgesHop());
    default:
        return std::nullopt;
    }
}

std::optional<QString> minimizedGlobalValue(const QPointer<DockSizeSettings> &sizes,
                                            AppearanceOption option)
{
    if (!sizes || option != AppearanceOption::MinimizedWindows)
        return std::nullopt;
    return sizes->minimizedStyle() == MinimizedWindowsStyle::SeparateCards
               ? QStringLiteral("separateCards")
               : QStringLiteral("collected");
}

std::optional<QString> worldLayerValue(const AppearanceSettings *settings, AppearanceOption option,
                                       const std::optional<QString> &worldID,
                                       const QStringList &accepted)
{
    if (!settings || !worldID)
        return std::nullopt;
    const AppearanceSettings::Layers layers = settings->layers(worldID);
    const AppearanceResolution resolved = resolve(option, layers.item, layers.world, layers.global);
    // A global or built-in value is the Dock's and the director's own business, not the world's.
    if (resolved.source != AppearanceOptionLayer::World
        || (!accepted.isEmpty() && !accepted.contains(resolved.value)))
        return std::nullopt;
    return resolved.value;
}

LivingLightOverride livingLightWorldOverride(const AppearanceSettings *settings,
                                             const std::optional<QString> &worldID)
{
    LivingLightOverride answer;
    if (const std::optional<QString> mode = worldLayerValue(
            settings, AppearanceOption::LivingLightMode, worldID, allRawValues<LivingLightMode>()))
        answer.mode = enumFromRawValue<LivingLightMode>(*mode);
    if (const std::optional<QString> intensity = worldLayerValue(
            settings, AppearanceOption::LivingLightIntensity, worldID,
            allRawValues<LivingLightIntensity>()))
        answer.intensity = enumFromRawValue<LivingLightIntensity>(*intensity);
    return answer;
}

std::optional<DockAppIconStyle> itemAppIconStyle(const ThemeController *themes,
                                                 const QString &itemKey)
{
    const AppearanceSettings *settings = themes ? themes->customization() : nullptr;
    if (!settings || !themes->shownRecipeID())
        return std::nullopt;
    const AppearanceSettings::Layers layers = settings->layers(themes->shownRecipeID(), itemKey);
    const AppearanceResolution resolved = resolve(AppearanceOption::AppIconStyle, layers.item,
                                                  layers.world, layers.global);
    if (resolved.source != AppearanceOptionLayer::Item)
        return std::nullopt;
    return enumFromRawValue<DockAppIconStyle>(resolved.value);
}

void refreshOnSettingsChange(ThemeController *themes)
{
    // A world being staged shows itself with the settings of the moment when it is ready.
    if (!themes || themes->stagedRecipeID())
        return;
    themes->reapplyCurrentLook();
}

void appearanceChanged(ThemeController *themes, LivingLightSequencer *director)
{
    refreshOnSettingsChange(themes);
    if (director)
        director->updateLoop();
}

AppearanceSettings *wireCustomization(CompositionHost &host, ThemeController &themes,
                                      LivingLightSequencer *director, const DesktopExtras &extras)
{
    AppearanceSettings *settings = themes.customization();
    WeatherEffectSettings *weather = themes.weatherEffects();
    if (!settings || !weather)
        return settings;

    SceneFolderCoordinator *scenes = host.areas().sceneFolders;
    GlobalValueSources sources;
    sources.iconPreferences = themes.iconPreferences();
    sources.sceneFolders = scenes ? scenes->settings() : nullptr;
    sources.iconStyle = extras.iconStyle;
    sources.showcase = themes.showcase();
    sources.livingLight = director ? &director->settings() : nullptr;
    sources.areas = &host.areas();
    sources.weather = weather;
    settings->setGlobal(
        [sources](AppearanceOption option) { return globalValue(sources, option); });

    const QPointer<ThemeController> weakThemes = &themes;
    weather->setOnChange([weakThemes] { refreshOnSettingsChange(weakThemes); });

    if (scenes)
        scenes->setAppearance(settings);

    if (director) {
        director->worldOverride =
            [weakSettings = QPointer(settings)](const std::optional<QString> &worldID) {
                return livingLightWorldOverride(weakSettings, worldID);
            };
    }
    settings->setOnChange([weakThemes, weakDirector = QPointer(director)] {
        appearanceChanged(weakThemes, weakDirector);
    });
    return settings;
}

void wireDockGlobals(DockSizeSettings &sizes, ThemeController &themes)
{
    const QPointer<ThemeController> weakThemes = &themes;
    sizes.setOnStyleChange([weakThemes] { refreshOnSettingsChange(weakThemes); });

    AppearanceSettings *settings = themes.customization();
    if (settings
        && settings->property(dockGlobalsProperty).value<QObject *>()
               != static_cast<QObject *>(&sizes)) {
        const QPointer<DockSizeSettings> weakSizes = &sizes;
        AppearanceSettings::GlobalProvider global = settings->globalProvider();
        chainSlot(global, AppearanceSettings::GlobalProvider([weakSizes](AppearanceOption option) {
                      return dockGlobalValues(weakSizes, option);
                  }));
        chainSlot(global, AppearanceSettings::GlobalProvider([weakSizes](AppearanceOption option) {
                      return minimizedGlobalValue(weakSizes, option);
                  }));
        settings->setGlobal(std::move(global));
        settings->setProperty(dockGlobalsProperty, QVariant::fromValue<QObject *>(&sizes));
    }
}

void wireDockCustomization(DockModel &model, ThemeController &themes, AppSymbolCoordinator *symbols)
{
    const QPointer<ThemeController> weakThemes = &themes;
    if (DockSizeSettings *sizes = model.sizes())
        wireDockGlobals(*sizes, themes);

    if (symbols) {
        symbols->setShowsOwnApp([weakModel = QPointer(&model)] {
            return weakModel && weakModel->sizes() && weakModel->sizes()->showsBrivel();
        });
    }

    // Each answers only from the shown world's own layer: the Dock applies the global choices
    // itself.
    const auto shownWorldValue = [weakThemes](AppearanceOption option,
                                              const QStringList &accepted) {
        if (!weakThemes)
            return std::optional<QString>();
        return worldLayerValue(weakThemes->customization(), option, weakThemes->shownRecipeID(),
                               accepted);
    };
    DockModel::Callbacks &callbacks = model.callbacks();
    callbacks.worldDockSize = [shownWorldValue] {
        return shownWorldValue(AppearanceOption::DockSize, {});
    };
    callbacks.worldCleanShelf = [shownWorldValue]() -> std::optional<bool> {
        const std::optional<QString> value = shownWorldValue(
            AppearanceOption::CleanShelf, {QStringLiteral("true"), QStringLiteral("false")});
        if (!value)
            return std::nullopt;
        return *value == QStringLiteral("true");
    };
    callbacks.worldMinimizedStyle = [shownWorldValue]() -> std::optional<MinimizedWindowsStyle> {
        const std::optional<QString> value = shownWorldValue(AppearanceOption::MinimizedWindows,
                                                             allRawValues<MinimizedWindowsStyle>());
        if (!value)
            return std::nullopt;
        return enumFromRawValue<MinimizedWindowsStyle>(*value);
    };
}

} // namespace brivel::AppComposition
