// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"

#include "ui/ClosureMenuItem.h"
#include "app/CompositionHost.h"
#include "shortcuts/X11HotKeyRegistrar.h"
#include "shortcuts/GlobalHotKey.h"
#include "shortcuts/HotKeyShortcutStore.h"
#include "ui/AlertConfirmationPrompter.h"
#include "desktop/items/DesktopItemActions.h"
#include "desktop/items/DesktopItemStore.h"
#include "look/DesktopAppearance.h"
#include "engine/theme/ThemeController.h"
#include "look/WeatherEffectSettings.h"
#include "folders/SceneFolderAssignments.h"
#include "folders/SceneFolderCoordinator.h"
#include "folders/SceneFolderSettings.h"
#include "foundation/ChainedSlot.h"
#include "foundation/Logging.h"
#include "foundation/TaskHandle.h"
#include "library/LibraryPresenting.h"
#include "living/ProgressPillPanel.h"
#include "platform/workspace/Workspace.h"
#include "platform/x11/X11KeyGrabber.h"
#include "look/AppearanceSettings.h"
#include "settings/customize/CustomizePanel.h"
#include "symbols/AppIconResolver.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QStandardPaths>
#include <QUrl>

namespace brivel::AppComposition {

namespace {

// How long the pill shows the result of painting more folder pictures, in seconds.
constexpr double paintMoreResultSeconds = 4;

// `checked` set: an entry that shows a choice, marked when it is the current one.
ClosureMenuItem *customizeMenuItem(const QString &title, std::function<void()> action,
                                   std::optional<bool> checked = std::nullopt)
{
    auto *item = new ClosureMenuItem(title, {}, std::move(action));
    if (checked) {
        item->setCheckable(true);
        item->setChecked(*checked);
    }
    return item;
}

void openCustomizeFolder(Workspace &workspace, const QString &folder)
{
    if (!workspace.openURL(QUrl::fromLocalFile(folder)))
        qCWarning(lcDesktopLayer) << "Could not open" << privateValue(folder);
}

// The world's resolved weather choice: its own, else the app-wide one, else the built-in "off".
QString worldWeatherChoice(const ThemeController &themes, const QString &world)
{
    const AppearanceSettings *settings = themes.customization();
    if (!settings)
        return QStringLiteral("off");
    const AppearanceSettings::Layers layers = settings->layers(world);
    return resolve(AppearanceOption::WeatherEffects, layers.item, layers.world, layers.global)
        .value;
}

// The versions of one kind of the current world's pieces in the Library of `areas`, titled with
// the world's name.
std::function<void()> showVersionsAction(const QPointer<ThemeController> &themes,
                                         const WorldAreas &areas, LibraryItemKind kind,
                                         const QString &titleStart)
{
    return [themes, &areas, kind, titleStart] {
        if (!themes || !areas.library || !themes->history().isConsistent())
            return;
        const QString name = themes->history().currentRecipe().name;
        areas.library->showVersions(kind, titleStart + name + QStringLiteral("”"));
    };
}

} // namespace

QString applicationsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/applications");
}

void installCustomization(CompositionHost &host, DesktopItemActions &actions,
                          DesktopItemStore &store, ThemeController &themes,
                          AppIconResolver &appIcons)
{
    auto &panel = host.keep(std::make_shared<CustomizePanel>());
    if (const FileManagerFolderIcons *icons = host.areas().fileManagerIcons)
        panel.setFileManagerSettings(icons->settings());
    QObject::connect(&themes, &ThemeController::customizeRequested, &host,
                     [&panel](const CustomizeViewInputs &view) { panel.show(view); });

    const QPointer<ThemeController> weakThemes = &themes;
    // The Library puts its pieces into the engine's world: without the engine, nothing.
    actions.onLibraryDrop = [weakThemes, &areas = host.areas()](
                                const LibraryDrop &drop, const std::optional<DesktopItem> &item) {
        LibraryPresenting *library = weakThemes ? areas.library.data() : nullptr;
        return library && library->useDroppedOnDesktop(drop, item);
    };

    actions.extraBackgroundItems = [previous = std::move(actions.extraBackgroundItems),
                                    &areas = host.areas()](QPointF point) {
        return dockLightsBackgroundItems(point, previous, areas.dockLights, areas.appSymbols);
    };

    appIcons.setItemStyle(
        [weakThemes](const QString &key) { return itemAppIconStyle(weakThemes, key); });

    chainSlot(actions.extraItemMenuItems,
              ItemMenuItems([weakThemes, &areas = host.areas(),
                             weakStore = QPointer(&store)](const QUrl &url) {
                  return customizeItemItems(weakThemes, areas, weakStore, url);
              }));
    chainSlot(actions.extraBackgroundItems, BackgroundItems([&host, weakThemes](QPointF) {
                  return customizeBackgroundItems(host, weakThemes);
              }));
}

QList<QAction *> customizeBackgroundItems(CompositionHost &host, ThemeController *themes)
{
    QList<QAction *> items;
    const std::shared_ptr<Workspace> workspace = host.services().workspace;
    items.append(customizeMenuItem(QStringLiteral("Open Applications"), [workspace] {
        // The user's own applications folder is where XDG says to create it when needed.
        QDir().mkpath(applicationsFolder());
        openCustomizeFolder(*workspace, applicationsFolder());
    }));
    items.append(customizeMenuItem(QStringLiteral("Open Downloads"), [workspace] {
        openCustomizeFolder(*workspace,
                            QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    }));
    if (!themes)
        return items;

    const QPointer<ThemeController> weakThemes = themes;
    if (themes->customization()) {
        items.append(customizeMenuItem(QStringLiteral("Customize This World…"), [weakThemes] {
            // Without a current world there is nothing to customize.
            if (weakThemes && weakThemes->history().isConsistent())
                weakThemes->customizeWorld(weakThemes->history().currentRecipe());
        }));
        items.append(weatherEffectsMenu(*themes));
    }

    SceneFolderCoordinator *scenes = host.areas().sceneFolders;
    if (scenes && scenes->settings()) {
        items.append(customizeMenuItem(
            QStringLiteral("Hide File Previews"),
            [weakScenes = QPointer(scenes)] { toggleFilePreviews(weakScenes); },
            scenes->settings()->hidesFilePreviews()));
    }

    const WorldAreas &areas = host.areas();
    if (areas.library) {
        items.append(customizeMenuItem(QStringLiteral("Library…"), [weakThemes, &areas] {
            if (weakThemes && areas.library)
                areas.library->show();
        }));
        items.append(
            customizeMenuItem(QStringLiteral("Wallpaper Versions…"),
                              showVersionsAction(weakThemes, areas, LibraryItemKind::Wallpaper,
                                                 QStringLiteral("Wallpapers of “"))));
        items.append(
            customizeMenuItem(QStringLiteral("Frame Versions…"),
                              showVersionsAction(weakThemes, areas, LibraryItemKind::FrameSwatch,
                                                 QStringLiteral("Frames of “"))));
    }

    const bool hasScenes = themes->appearance() && themes->appearance()->style().sceneFolders;
    if (scenes && hasScenes && scenes->showsSceneFolders(themes->shownRecipeID())) {
        items.append(
            customizeMenuItem(QStringLiteral("Paint More Folder Pictures for This World…"),
                              [weakThemes, sleeper = host.services().sleeper] {
                                  // The menu closes at once; the question and the painting follow.
                                  TaskHandle<void>::start([weakThemes, sleeper](CancelToken) {
                                      return paintMoreFolderPicturesAction(weakThemes, sleeper);
                                  });
                              }));
    }
    return items;
}

QList<QAction *> customizeItemItems(ThemeController *themes, const WorldAreas &areas,
                                    const DesktopItemStore *store, const QUrl &url)
{
    if (!themes || !store || !themes->customization())
        return {};
    const QList<DesktopItem> &storeItems = store->items();
    const auto found = std::find_if(storeItems.cbegin(), storeItems.cend(),
                                    [&url](const DesktopItem &item) { return item.url == url; });
    if (found == storeItems.cend())
        return {};
    const DesktopItem item = *found;

    const QPointer<ThemeController> weakThemes = themes;
    QList<QAction *> items;
    items.append(customizeMenuItem(QStringLiteral("Customize…"), [weakThemes, item] {
        if (weakThemes)
            weakThemes->customizeItem(SceneFolderAssignments::key(item), item.displayName,
                                      item.appearanceKind());
    }));
    const std::optional<QString> &shown = themes->shownRecipeID();
    const SceneFolderCoordinator *scenes = areas.sceneFolders;
    if (scenes && shown && scenes->sceneFor(item, *shown)) {
        items.append(customizeMenuItem(QStringLiteral("Versions…"), [weakThemes, &areas, item] {
            if (weakThemes && areas.library)
                areas.library->showPaintingVersions(item);
        }));
    }
    return items;
}

QAction *weatherEffectsMenu(ThemeController &themes)
{
    const QString world = themes.shownRecipeID() || themes.history().isConsistent()
                              ? themes.currentWorldID()
                              : QString();
    const QString current = worldWeatherChoice(themes, world);
    const AmbientEffect suggested = themes.appearance()
                                        ? themes.appearance()->style().suggestedAmbient.effect
                                        : AmbientEffect::None;

    std::vector<std::pair<QString, QString>> choices;
    for (const WeatherEffectSettings::Option &option : WeatherEffectSettings::options(suggested))
        choices.emplace_back(option.label, option.value);
    auto submenu = std::make_unique<QMenu>();
    fillMenuPicker<QString>(*submenu, choices, current,
                            [weakThemes = QPointer(&themes), world](const QString &value) {
                                setWorldWeather(weakThemes, value, world);
                            });
    const QString state = current == QStringLiteral("off") ? QStringLiteral("Off")
                                                           : QStringLiteral("On");
    return submenuItem(QStringLiteral("Weather Effects: ") + state, std::move(submenu));
}

void setWorldWeather(ThemeController *themes, const QString &value, const QString &worldID)
{
    if (!themes || !themes->customization() || worldID.isEmpty())
        return;
    themes->customization()->setOverride(AppearanceOption::WeatherEffects, value, worldID);
}

void toggleFilePreviews(SceneFolderCoordinator *scenes)
{
    SceneFolderSettings *settings = scenes ? scenes->settings() : nullptr;
    if (settings)
        settings->setHidesFilePreviews(!settings->hidesFilePreviews());
}

GlobalHotKey *makeGlobalHotKey(CompositionHost &host, DesktopShortcuts &desktopShortcuts,
                               const HotKeyAction &action, std::function<void()> onPress,
                               std::unique_ptr<KeyGrabbing> grabber)
{
    if (!grabber)
        grabber = std::make_unique<X11KeyGrabber>();
    auto registrar = std::make_unique<X11HotKeyRegistrar>(action, std::move(onPress),
                                                          desktopShortcuts, std::move(grabber));
    return new GlobalHotKey(action, HotKeyShortcutStore(host.defaults(), action),
                            std::move(registrar), &host);
}

GlobalHotKey *makeHideFilePreviewsHotKey(CompositionHost &host, DesktopShortcuts &desktopShortcuts,
                                         std::unique_ptr<KeyGrabbing> grabber)
{
    return makeGlobalHotKey(
        host, desktopShortcuts, HotKeyAction::hideFilePreviews(),
        [&areas = host.areas()] { toggleFilePreviews(areas.sceneFolders); }, std::move(grabber));
}

QCoro::Task<> paintMoreFolderPicturesAction(QPointer<ThemeController> themes,
                                            std::shared_ptr<Sleeper> sleeper)
{
    if (!themes)
        co_return;
    auto prompter = std::make_shared<AlertConfirmationPrompter>(lcSafety());
    auto pill = std::make_shared<ProgressPillPanel>(*sleeper, paintMoreResultSeconds);
    QCoro::Task<> painting = themes->paintMoreFolderPictures(prompter, pill);
    co_await painting;
}

} // namespace brivel::AppComposition
