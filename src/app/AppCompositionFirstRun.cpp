// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"
#include "app/CompositionHost.h"

#include "shortcuts/GlobalHotKey.h"
#include "shortcuts/HotKeyShortcutStore.h"
#include "look/DesktopAppearance.h"
#include "desktop/layer/DesktopLayerController.h"
#include "dock/window/BrivelDockController.h"
#include "look/history/ThemeHistory.h"
#include "engine/theme/ThemeController.h"
#include "folders/FileManagerIconsPolicy.h"
#include "foundation/CancelToken.h"
#include "foundation/TaskHandle.h"
#include "foundation/Preferences.h"
#include "living/ProgressPillPanel.h"
#include "worlds/FirstRun.h"
#include "worlds/WorldDesktop.h"

#include <QPointer>

#include <algorithm>

namespace brivel::AppComposition {

namespace {

// How long a first-run notice stays up.
constexpr double firstRunNoticeSeconds = 4;

bool historyHasArtDirection(const ThemeHistory &history)
{
    return std::any_of(history.entries.cbegin(), history.entries.cend(),
                       [](const ThemeHistoryEntry &entry) { return entry.recipe.art.has_value(); });
}

// Holds the panel until its hide has run.
QCoro::Task<> hideFirstRunNoticeLater(std::shared_ptr<PaintingProgressShowing> panel,
                                      CancelToken token)
{
    co_await panel->hideLater(token);
}

// A newer notice takes the panel over: the older one's pending hide must not cut it short.
void showFirstRunNotice(const std::shared_ptr<PaintingProgressShowing> &panel, const QString &text)
{
    panel->hideTask.cancel();
    panel->show(text);
    panel->hideTask = TaskHandle<void>::start(
        [panel](CancelToken token) { return hideFirstRunNoticeLater(panel, token); });
}

// The Dock hot key's text as the user has it now; the stored (or default) one while the Dock
// has no hot key of its own.
QString dockHotKeyText(const BrivelDockController &dock, Preferences &defaults)
{
    if (const GlobalHotKey *hotKey = dock.hotKey())
        return hotKey->shortcut().displayString();
    return HotKeyShortcutStore(defaults, HotKeyAction::brivelDock()).load().displayString();
}

} // namespace

FirstRun *makeFirstRun(CompositionHost &host, ThemeController &themes, BrivelDockController &dock,
                       DesktopLayerController &layer,
                       std::shared_ptr<PaintingProgressShowing> notices,
                       const QString &hostIconsName)
{
    Preferences &defaults = host.defaults();
    const bool hasWorld = historyHasArtDirection(themes.history())
                          || defaults.boolValue(QString::fromLatin1(FirstRun::worldAppliedKey));
    auto *firstRun = new FirstRun(&defaults, hasWorld, &host);

    if (!notices)
        notices = std::make_shared<ProgressPillPanel>(host.sleeper(), firstRunNoticeSeconds);
    host.keep(notices);

    const QPointer<DesktopLayerController> weakLayer(&layer);
    const QPointer<BrivelDockController> weakDock(&dock);
    WorldDesktop::Actions actions;
    actions.showWorld = [weakLayer](const QString &worldID, bool forced) {
        return weakLayer && weakLayer->applyWorldChoice(worldID, forced);
    };
    actions.turnOnDock = [weakDock](const QString &worldID) {
        return weakDock && weakDock->worldApplied(worldID);
    };
    actions.toast = [notices](const QString &text) { showFirstRunNotice(notices, text); };
    auto *worldDesktop = new WorldDesktop(firstRun, std::move(actions),
                                          dockHotKeyText(dock, defaults), &host);
    // The toast names the shortcut the user has now, not the one at launch.
    if (GlobalHotKey *hotKey = dock.hotKey()) {
        QObject::connect(hotKey, &GlobalHotKey::shortcutChanged, worldDesktop,
                         [worldDesktop](const HotKeyShortcut &shortcut) {
                             worldDesktop->setDockHotKey(shortcut.displayString());
                         });
    }
    worldDesktop->install(&themes);

    dock.setCurrentWorldID([weakThemes = QPointer(&themes)]() -> std::optional<QString> {
        if (!weakThemes || !weakThemes->appearance())
            return std::nullopt;
        return weakThemes->appearance()->style().worldID;
    });

    if (FileManagerIconsPolicy *policy = layer.fileManagerIcons()) {
        // Once per process, and only while our Dock is what the icons sit behind.
        auto told = std::make_shared<bool>(false);
        const QString icons = hostIconsName.isEmpty()
                                  ? QStringLiteral("The file manager’s lowest desktop icons")
                                  : QStringLiteral("The lowest of %1").arg(hostIconsName);
        policy->setOnFileManagerIconsOverWorld([weakDock, notices, told, icons] {
            if (*told || !weakDock || !weakDock->isEnabled())
                return;
            *told = true;
            showFirstRunNotice(notices, icons
                                            + QStringLiteral(" can sit behind the Brivel Dock. "
                                                             "Settings › Desktop has options."));
        });
    }
    return firstRun;
}

} // namespace brivel::AppComposition
