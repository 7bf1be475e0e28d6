// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"

#include "ui/ClosureMenuItem.h"
#include "ui/AlertConfirmationPrompter.h"
#include "style/FontCatalog.h"
#include "userfiles/DesktopIconPreferences.h"
#include "look/DesktopAppearance.h"
#include "desktop/widgets/WidgetController.h"
#include "dock/shelf/DockLightCoordinator.h"
#include "look/history/ThemeHistory.h"
#include "engine/theme/ThemeController.h"
#include "folders/SceneFolderCoordinator.h"
#include "foundation/ConfirmationPrompting.h"
#include "foundation/FormatUSD.h"
#include "foundation/Logging.h"
#include "foundation/TaskHandle.h"
#include "living/LivingLightCoordinator.h"
#include "living/LivingMenuItems.h"
#include "living/LivingWorldsController.h"
#include "recipe/RecipeSanitizer.h"
#include "symbols/AppIconResolver.h"
#include "symbols/AppSymbolCoordinator.h"
#include "wish/WishBarLauncher.h"
#include "wish/WishPillSettings.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QUrl>

#include <algorithm>

namespace brivel::AppComposition {

namespace {

// What painting a world's folder pictures is said to cost, whatever the number of folders.
constexpr double kFolderPicturesEstimateUSD = 0.2;
constexpr int kFolderPictureSubjects = 12;
// Above what one repaint costs, so the desktop's request is not asked about again.
constexpr double kRepaintApprovedUSD = 0.05;

/// What the layers below give: a layer wraps the one before it and starts from its entries.
QList<QAction *> previousItems(const BackgroundItems &previous, QPointF point)
{
    return previous ? previous(point) : QList<QAction *>();
}

QAction *menuItem(const QString &title, std::function<void()> handler)
{
    return new ClosureMenuItem(title, {}, std::move(handler));
}

/// The glow coordinator's points are pixels of the primary display's background; the menu's
/// click point is a fraction of the clicked view, so it is scaled to that display.
QPointF glowPoint(const LivingLightCoordinator &lights, QPointF fraction)
{
    const QSizeF screen = lights.screenSize();
    return QPointF(fraction.x() * screen.width(), fraction.y() * screen.height());
}

QCoro::Task<> paintCurrentFolderPictures(QPointer<ThemeController> themes,
                                         QPointer<SceneFolderCoordinator> scenes)
{
    if (!themes || !themes->history().isConsistent())
        co_return;
    const ThemeHistoryEntry entry = themes->history().currentEntry();
    QCoro::Task<std::optional<SceneFolderPaintOutcome>> painting = paintFolderPicturesAction(
        entry, std::make_shared<AlertConfirmationPrompter>(lcSafety()), themes, scenes);
    co_await std::move(painting);
}

} // namespace

QCoro::Task<> repaintAppSymbol(QPointer<AppSymbolCoordinator> symbols, PaintedApp app,
                               AppSymbolCoordinator::RepaintSource source)
{
    if (!symbols)
        co_return;
    QCoro::Task<AppSymbolCoordinator::RepaintOutcome> repaint = symbols->repaintSymbol(
        std::move(app), source, kRepaintApprovedUSD);
    co_await std::move(repaint);
}

QList<QAction *> desktopBackgroundItems(QPointF point, const DesktopMenuSources &sources)
{
    QList<QAction *> items;
    items.append(menuItem(QStringLiteral("Make a Wish\u2026"), [launcher = sources.launcher] {
        if (launcher)
            launcher->open();
    }));
    items.append(menuItem(QStringLiteral("Add Widget\u2026"), [widgets = sources.widgets] {
        if (widgets)
            widgets->showGallery();
    }));
    if (sources.pill)
        items.append(showWishPillMenu(*sources.pill));
    ThemeController *themes = sources.themes;
    if (!themes)
        return items;
    const WorldAreas noAreas;
    const WorldAreas &areas = sources.areas ? *sources.areas : noAreas;
    if (DesktopIconPreferences *preferences = themes->iconPreferences())
        items.append(iconSizeMenu(*preferences));
    const ThemeHistory &history = themes->history();
    if (history.isConsistent() && themes->canPaintFolderPictures(history.currentRecipe())) {
        items.append(menuItem(QStringLiteral("Paint Folder Pictures for This World"),
                              [engine = sources.themes, scenes = areas.sceneFolders] {
                                  paintFolderPicturesMenuAction(engine, scenes);
                              }));
    }
    items.append(makeThisGlowMenu(*themes, areas.livingLight, point));
    return items;
}

QAction *showWishPillMenu(WishPillSettings &pill)
{
    auto submenu = std::make_unique<QMenu>();
    std::vector<std::pair<QString, WishPillMode>> options;
    for (const WishPillMode mode :
         {WishPillMode::Always, WishPillMode::OnHover, WishPillMode::Hidden})
        options.emplace_back(wishPillModeMenuTitle(mode), mode);
    fillMenuPicker<WishPillMode>(*submenu, options, pill.mode(),
                                 [settings = QPointer(&pill)](WishPillMode mode) {
                                     if (settings)
                                         settings->setMode(mode);
                                 });
    return submenuItem(QStringLiteral("Show Rare Zida"), std::move(submenu));
}

QAction *iconSizeMenu(DesktopIconPreferences &preferences)
{
    auto submenu = std::make_unique<QMenu>();
    fillMenuPicker<DesktopIconSize>(*submenu,
                                    {{QStringLiteral("Small"), DesktopIconSize::Small},
                                     {QStringLiteral("Default"), DesktopIconSize::Standard},
                                     {QStringLiteral("Large"), DesktopIconSize::Large},
                                     {QStringLiteral("Extra Large"), DesktopIconSize::ExtraLarge},
                                     {QStringLiteral("Showcase"), DesktopIconSize::Showcase}},
                                    preferences.size(),
                                    [target = QPointer(&preferences)](DesktopIconSize size) {
                                        if (target)
                                            target->chooseSize(size);
                                    });
    return submenuItem(QStringLiteral("Icon Size"), std::move(submenu));
}

QList<QAction *> makeThisGlowMenu(ThemeController &themes, LivingLightCoordinator *lights,
                                  QPointF point)
{
    if (!lights || !themes.appearance() || !themes.appearance()->style().artwork)
        return {};
    const QPointer<LivingLightCoordinator> target(lights);
    const QPointF at = glowPoint(*lights, point);
    auto submenu = std::make_unique<QMenu>();
    const std::pair<const char *, LivingLightEffect> effects[] = {
        {"Flicker", LivingLightEffect::Flicker},
        {"Glint", LivingLightEffect::Glint},
        {"Sparkle", LivingLightEffect::Sparkle},
        {"Breathe", LivingLightEffect::Breathe}};
    for (const auto &[title, effect] : effects) {
        submenu->addAction(new ClosureMenuItem(
            QString::fromLatin1(title), {},
            [target, effect, at] {
                if (target)
                    target->addGlow(effect, at);
            },
            submenu.get()));
    }
    QList<QAction *> items{submenuItem(QStringLiteral("Make This Glow"), std::move(submenu))};
    if (lights->glowAt(at)) {
        items.append(menuItem(QStringLiteral("Remove Glow"), [target, at] {
            if (target)
                target->removeGlow(at);
        }));
    }
    return items;
}

QList<QAction *> livingBackgroundItems(QPointF point, const BackgroundItems &previous,
                                       const QPointer<LivingWorldsController> &living)
{
    QList<QAction *> items = previousItems(previous, point);
    if (!living)
        return items;
    // Right after "Make a Wish…", or first when nothing came before.
    const qsizetype at = std::min<qsizetype>(1, items.size());
    if (living->canOfferBringToLife()) {
        items.insert(at, menuItem(LivingMenuItems::bringToLifeTitle(), [living] {
                         // The run outlives the menu, which closes as soon as the entry is chosen.
                         TaskHandle<void>::start(
                             [living](CancelToken) { return bringToLifeAction(living); });
                     }));
        return items;
    }
    if (const std::optional<LivingManifest> manifest = living->currentManifest()) {
        const bool isLiving = manifest->isEnabled;
        QAction *animated = menuItem(QStringLiteral("Animated"), [living, isLiving] {
            if (living)
                living->setCurrentWorldLiving(!isLiving);
        });
        animated->setCheckable(true);
        animated->setChecked(isLiving);
        items.insert(at, animated);
    }
    return items;
}

QList<QAction *> dockLightsBackgroundItems(QPointF point, const BackgroundItems &previous,
                                           DockLightCoordinator *lights,
                                           const AppSymbolCoordinator *symbols)
{
    QList<QAction *> items = previousItems(previous, point);
    if (!lights || !symbols || !symbols->world())
        return items;
    const QString world = symbols->world()->recipeID;
    const QStringList keys = lights->pairedLightKeys(world);
    if (keys.isEmpty())
        return items;
    // The mark and the switch both follow the state at the moment the menu opened.
    const bool on = lights->areLightsOn(world);
    QAction *item = menuItem(QStringLiteral("Lights"),
                             [coordinator = QPointer(lights), keys, world, on] {
                                 if (coordinator)
                                     coordinator->setLightsOn(!on, keys, world, true);
                             });
    item->setCheckable(true);
    item->setChecked(on);
    items.append(item);
    return items;
}

QList<QAction *> repaintIconItems(const QUrl &url, const QPointer<ThemeController> &themes,
                                  const QPointer<AppSymbolCoordinator> &symbols,
                                  AppIconResolver *appIcons)
{
    if (!themes || !appIcons || !themes->appearance())
        return {};
    if (themes->appearance()->style().dock.appIcons.style != DockAppIconStyle::Painted)
        return {};
    // Apps are desktop entries here; the comparison is exact, as the file system's is.
    const QString path = url.toLocalFile();
    if (path.isEmpty() || QFileInfo(path).suffix() != QStringLiteral("desktop"))
        return {};
    const PaintedApp app = appIcons->paintedApp(path);
    return {menuItem(QStringLiteral("Repaint Icon"), [symbols, app] {
        TaskHandle<void>::start([symbols, app](CancelToken) {
            return repaintAppSymbol(symbols, app, AppSymbolCoordinator::RepaintSource::DesktopMenu);
        });
    })};
}

QCoro::Task<std::optional<SceneFolderPaintOutcome>>
paintFolderPicturesAction(ThemeHistoryEntry entry, std::shared_ptr<ConfirmationPrompting> prompter,
                          QPointer<ThemeController> themes, QPointer<SceneFolderCoordinator> scenes)
{
    if (!themes || !prompter || !scenes)
        co_return std::nullopt;
    const ThemeRecipe sanitizedRecipe = RecipeSanitizer::sanitized(entry.recipe,
                                                                   themes->fonts().availableSet());
    if (!sanitizedRecipe.art)
        co_return std::nullopt;
    SceneFolderWorld world;
    world.recipeID = ThemeController::recipeID(entry.recipe);
    world.name = entry.recipe.name;
    world.art = *sanitizedRecipe.art;
    world.palette = sanitizedRecipe.palette;
    world.subjectCount = kFolderPictureSubjects;

    const QString estimate = formatUSD(kFolderPicturesEstimateUSD, 2);
    const ConfirmationRequest question{
        QStringLiteral("Paint folder pictures for \u201c") + world.name + QStringLiteral("\u201d?"),
        QStringLiteral("Brivel will paint %1 small pictures from this world for your folders, for "
                       "about %2.")
            .arg(kFolderPictureSubjects)
            .arg(estimate),
        QStringLiteral("Paint"), QStringLiteral("Not Now")};
    const bool confirmed = prompter->confirm(question, false).confirmed;
    // The question is modal: the coordinator may have gone while it was up.
    if (!confirmed || !scenes)
        co_return std::nullopt;
    QCoro::Task<SceneFolderPaintOutcome> painting = scenes->paintScenes(std::move(world));
    co_return co_await std::move(painting);
}

void paintFolderPicturesMenuAction(const QPointer<ThemeController> &themes,
                                   const QPointer<SceneFolderCoordinator> &scenes)
{
    TaskHandle<void>::start(
        [themes, scenes](CancelToken) { return paintCurrentFolderPictures(themes, scenes); });
}

QCoro::Task<> bringToLifeAction(QPointer<LivingWorldsController> living)
{
    if (!living)
        co_return;
    QCoro::Task<std::optional<QString>> run = living->bringToLife();
    co_await std::move(run);
}

} // namespace brivel::AppComposition
