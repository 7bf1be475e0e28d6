// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"

#include "app/CompositionHost.h"
#include "dock/shelf/ComputerLocation.h"
#include "look/DesktopAppearance.h"
#include "look/DesktopStyle.h"
#include "dock/shelf/DockLightCoordinator.h"
#include "dock/shelf/DockLightSettings.h"
#include "dock/shelf/DockLightStore.h"
#include "engine/theme/ThemeController.h"
#include "foundation/TaskHandle.h"
#include "living/LivingProgressPanel.h"
#include "living/LivingWorldSource.h"
#include "living/LivingWorldsController.h"
#include "living/ProgressPillPanel.h"
#include "living/UserNotificationLivingNotifier.h"
#include "look/AppSymbolSet.h"
#include "platform/screens/SystemScreenSource.h"
#include "symbols/AppSymbolActivity.h"
#include "symbols/AppSymbolCoordinator.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace brivel::AppComposition {

namespace {

// How long a Dock-light notice stays up.
constexpr double dockLightNoticeSeconds = 4;

// The world the shown Dock objects were painted for: the app-symbol coordinator's.
std::function<std::optional<QString>()> appSymbolWorld(AppSymbolCoordinator &symbols)
{
    return [weak = QPointer(&symbols)]() -> std::optional<QString> {
        if (!weak || !weak->world())
            return std::nullopt;
        return weak->world()->recipeID;
    };
}

// The Dock's objects and their lights are held at the pixels the sharpest screen shows them at:
// a 1x machine needs a ninth of what a 3x one does. Set before any world is read, and followed as
// screens come, go or change their scale, when both are made again from the stored pictures.
void holdForScreens(CompositionHost &host, AppSymbolCoordinator &symbols,
                    DockLightCoordinator &lights)
{
    auto *screens = new SystemScreenSource(&host);
    const auto hold = [screens, symbols = QPointer(&symbols), lights = QPointer(&lights)] {
        // With every screen gone for a moment (outputs off in a sleep), what is held stays.
        const QList<ScreenSourceScreen> shown = screens->screens();
        if (shown.isEmpty())
            return;
        const int side = AppSymbolSet::heldSide(shown);
        if (lights)
            lights->setHeldSide(side);
        if (symbols)
            symbols->setHeldSide(side);
    };
    QObject::connect(screens, &ScreenSource::screensChanged, screens, hold);
    hold();
}

} // namespace

std::function<void(const QString &)> pillNotice(std::shared_ptr<ProgressPillPanel> pill)
{
    return [pill = std::move(pill)](const QString &text) {
        // A newer notice replaces the older one and has its full time up.
        pill->hideTask.cancel();
        pill->show(text);
        pill->hideTask = TaskHandle<void>::start(
            [panel = pill.get()](CancelToken token) { return panel->hideLater(std::move(token)); });
    };
}

ThemeController &attachDockLights(CompositionHost &host, DockLightPainter painter,
                                  ComputerLocation &location, ThemeController &themes)
{
    AppSymbolCoordinator *symbols = host.areas().appSymbols;
    if (!symbols)
        return themes;

    auto *settings = new DockLightSettings(host.defaults(), &host);
    // The copy of the app-symbol store keeps its root's write lock: the lights live in the
    // symbols' world folders.
    auto *lights = new DockLightCoordinator(*settings, DockLightStore(symbols->store()),
                                            DockLightCoordinator::paintingWith(std::move(painter)),
                                            host.services().clock.get(), &host.sleeper(), &host);
    lights->currentWorld = appSymbolWorld(*symbols);
    lights->activity = symbols->activity().get();
    lights->onNotice = pillNotice(
        std::make_shared<ProgressPillPanel>(host.sleeper(), dockLightNoticeSeconds));
    const QPointer<ComputerLocation> place = &location;
    lights->location = [place]() -> std::optional<SunSchedule::Location> {
        return place ? place->current() : std::nullopt;
    };
    lights->requestLocation = [place] {
        if (place)
            place->requestLocation();
    };
    // The first fix usually comes after the schedule has started: its pause was worked out
    // without the sun, so a new place starts it again.
    QObject::connect(&location, &ComputerLocation::currentChanged, lights,
                     &DockLightCoordinator::restartSchedule);

    host.areas().dockLights = lights;
    // A world's symbols, arriving with its lights' plan, let the lights of that world load.
    QObject::connect(symbols, &WorldSymbolPainting::symbolsChanged, lights,
                     [lights](const std::shared_ptr<const AppSymbolSet> &set) {
                         if (set)
                             lights->worldApplied(set->recipeID);
                     });
    holdForScreens(host, *symbols, *lights);
    lights->restartSchedule();
    return themes;
}

LivingProgressPanel *makeLivingProgress(CompositionHost &host, LivingWorldsController &living,
                                        ThemeController &themes, UserNotificationCentering &center)
{
    living.setNotifier(&host.keep(std::make_shared<UserNotificationLivingNotifier>(center)));

    const QPointer<ThemeController> engine = &themes;
    const QPointer<LivingWorldsController> weakLiving = &living;
    QObject::connect(&themes, &ThemeController::desktopCue, &living, [engine, weakLiving] {
        if (!engine || !weakLiving || !engine->appearance()->revealsWorld())
            return;
        // The offer is for the saved world now on screen; without one, the call still takes down
        // an offer for the world before.
        const LivingWorldSource *source = weakLiving->parts().source;
        const std::optional<World> shown = source ? source->shownWorld() : std::nullopt;
        weakLiving->worldRevealed(shown ? shown->id : QString());
    });

    return new LivingProgressPanel(
        living,
        [engine] { return engine ? engine->appearance()->style() : DesktopStyle::standard(); },
        &host);
}

} // namespace brivel::AppComposition
