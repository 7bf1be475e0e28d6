// SPDX-License-Identifier: MIT
#include "app/DesktopMenu.h"

#include "ui/ClosureMenuItem.h"
#include "shortcuts/GlobalHotKey.h"
#include "app/shell/SystemRestorer.h"
#include "desktop/items/DesktopArrangement.h"
#include "desktop/items/DesktopItemStore.h"
#include "desktop/layer/DesktopLayerController.h"
#include "dock/model/DockSizeSettings.h"
#include "dock/window/BrivelDockControlling.h"

#include <QActionGroup>
#include <QMenu>

namespace brivel {

namespace {

void runIfSet(const std::function<void()> &action)
{
    if (action)
        action();
}

// A picker in a submenu of its own, the checked entry being the current choice.
template<typename Value>
void addDesktopMenuPicker(QMenu &menu, const QString &title,
                          const std::vector<std::pair<QString, Value>> &options, Value current,
                          std::function<void(Value)> choose)
{
    fillMenuPicker(*menu.addMenu(ClosureMenuItem::escapedTitle(title)), options, current,
                   std::move(choose));
}

} // namespace

DesktopMenu::DesktopMenu(Sources sources, QObject *parent)
    : MenuEntrySource(parent)
    , m_sources(std::move(sources))
{
    Q_ASSERT(m_sources.controller && m_sources.dock);
    // Menus that stay on screen (the main window's controls) follow changes made elsewhere:
    // the tray, the settings, the Dock's shortcut.
    connect(m_sources.controller, &DesktopLayerController::isLayerVisibleChanged, this,
            &DesktopMenu::entriesChanged);
    BrivelDockControlling *dock = m_sources.dock;
    connect(dock, &BrivelDockControlling::isEnabledChanged, this, &DesktopMenu::entriesChanged);
    connect(dock, &BrivelDockControlling::visibilityModeChanged, this,
            &DesktopMenu::entriesChanged);
    if (DockSizeSettings *sizes = dock->sizeSettings())
        connect(sizes, &DockSizeSettings::widthChanged, this, &DesktopMenu::entriesChanged);
    if (GlobalHotKey *hotKey = dock->hotKey())
        connect(hotKey, &GlobalHotKey::shortcutChanged, this, &DesktopMenu::entriesChanged);
}

DesktopMenu::~DesktopMenu() = default;

QString DesktopMenu::dockToggleTitle(const HotKeyShortcut &shortcut)
{
    return QStringLiteral("Use Brivel Dock  ") + shortcut.displayString();
}

void DesktopMenu::attach(QMenu &menu)
{
    fill(menu);
    connect(&menu, &QMenu::aboutToShow, this, [this, menu = &menu] { fill(*menu); });
}

void DesktopMenu::fill(QMenu &menu)
{
    releaseMenuEntries(menu);
    addTo(menu);
}

void DesktopMenu::addTo(QMenu &menu)
{
    DesktopLayerController *controller = m_sources.controller;
    BrivelDockControlling *dock = m_sources.dock;

    const bool visible = controller->isLayerVisible();
    menu.addAction(new ClosureMenuItem(
        visible ? QStringLiteral("Hide Brivel Desktop") : QStringLiteral("Show Brivel Desktop"), {},
        [controller, visible] { controller->userSetLayerVisible(!visible); }, &menu));

    auto *useDock = new ClosureMenuItem(
        dockToggleTitle(m_sources.dockShortcut ? m_sources.dockShortcut() : HotKeyShortcut{}), {},
        {}, &menu);
    useDock->setCheckable(true);
    useDock->setChecked(dock->isEnabled());
    connect(useDock, &QAction::toggled, this, [dock](bool on) { dock->setEnabledByUser(on); });
    menu.addAction(useDock);

    addDesktopMenuPicker<DockVisibilityMode>(
        menu, QStringLiteral("Dock Visibility"),
        {{QStringLiteral("Always on Top"), DockVisibilityMode::AlwaysShow},
         {QStringLiteral("Yield to Windows"), DockVisibilityMode::AutoHide}},
        dock->visibilityMode(), [dock](DockVisibilityMode mode) { dock->setVisibilityMode(mode); });

    DockSizeSettings *sizes = dock->sizeSettings();
    addDesktopMenuPicker<DockWidth>(menu, QStringLiteral("Dock Width"),
                                    {{QStringLiteral("Full Width"), DockWidth::FullWidth},
                                     {QStringLiteral("Fit to Icons"), DockWidth::FitToIcons}},
                                    sizes ? sizes->width() : DockWidth::FullWidth,
                                    [sizes](DockWidth width) {
                                        if (sizes)
                                            sizes->setWidth(width);
                                    });

    menu.addAction(new ClosureMenuItem(
        QStringLiteral("Add Widget\u2026"), {},
        [show = m_sources.showWidgetGallery] { runIfSet(show); }, &menu));
    menu.addAction(new ClosureMenuItem(
        QStringLiteral("Clean Up"), {}, [this] { cleanUp(); }, &menu));

    QMenu *worlds = menu.addMenu(QStringLiteral("My Worlds"));
    if (const auto fillWorlds = m_sources.fillWorlds) {
        fillWorlds(*worlds);
        // A menu filled a while ago (the main window's link) still opens on today's worlds.
        connect(worlds, &QMenu::aboutToShow, worlds, [fillWorlds, worlds] { fillWorlds(*worlds); });
    }

    menu.addSeparator();

    // The settings window and the restorer's questions come to the front by themselves.
    menu.addAction(new ClosureMenuItem(
        QStringLiteral("Settings\u2026"), {}, [open = m_sources.openSettings] { runIfSet(open); },
        &menu));
    if (SystemRestorer *restorer = m_sources.restorer) {
        menu.addAction(new ClosureMenuItem(
            QStringLiteral("Restore This Computer\u2026"), {},
            [restorer] { restorer->confirmAndRestore(); }, &menu));
        menu.addAction(new ClosureMenuItem(
            QStringLiteral("Uninstall Brivel\u2026"), {},
            [restorer] {
                // Runs on by itself; the restorer reports its outcome.
                restorer->uninstall();
            },
            &menu));
    }
    menu.addAction(new ClosureMenuItem(
        QStringLiteral("Quit Brivel"), QKeySequence(Qt::CTRL | Qt::Key_Q),
        [quit = m_sources.quit] { runIfSet(quit); }, &menu));
}

void DesktopMenu::cleanUp()
{
    if (!m_sources.primaryGrid || !m_sources.store || !m_sources.arrangement)
        return;
    const std::optional<DesktopGridLayout> grid = m_sources.primaryGrid();
    if (!grid)
        return;
    m_sources.arrangement->cleanUp(m_sources.store->items(), *grid);
}

} // namespace brivel
