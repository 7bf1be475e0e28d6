// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/HotKeyShortcut.h"
#include "desktop/items/DesktopGridLayout.h"
#include "ui/MenuEntrySource.h"

#include <functional>
#include <optional>

class QMenu;

namespace brivel {

class BrivelDockControlling;
class DesktopArrangement;
class DesktopItemStore;
class DesktopLayerController;
class SystemRestorer;

/// The entries through which the user drives the replacement desktop and the Brivel Dock, in
/// this order: show or hide the desktop, "Use Brivel Dock", "Dock Visibility", "Dock Width",
/// "Add Widget…", "Clean Up", "My Worlds", a divider, "Settings…", "Restore This Computer…" and
/// "Uninstall Brivel…" (only with a restorer), "Quit Brivel" (Ctrl+Q). One model fills every
/// menu that shows them (the tray, the home view, the Zuda Rur's menu). It keeps no state: each
/// fill reads the controllers afresh, and `entriesChanged` tells when a fill would differ.
/// Main thread.
class DesktopMenu final : public MenuEntrySource
{
    Q_OBJECT
public:
    /// None owned; all must outlive the menu. `controller` and `dock` are required; an unset
    /// callback does nothing.
    struct Sources
    {
        DesktopLayerController *controller = nullptr;
        BrivelDockControlling *dock = nullptr;
        /// The Dock's global shortcut, shown in the "Use Brivel Dock" entry.
        std::function<HotKeyShortcut()> dockShortcut;
        /// Opens the widget gallery.
        std::function<void()> showWidgetGallery;
        /// The primary display's icon grid; none without a primary display.
        std::function<std::optional<DesktopGridLayout>()> primaryGrid;
        DesktopItemStore *store = nullptr;
        DesktopArrangement *arrangement = nullptr;
        /// Fills the "My Worlds" submenu with the saved worlds.
        std::function<void(QMenu &)> fillWorlds;
        std::function<void()> openSettings;
        /// Optional: without it there is no "Restore This Computer…" nor "Uninstall Brivel…".
        SystemRestorer *restorer = nullptr;
        std::function<void()> quit;
    };

    explicit DesktopMenu(Sources sources, QObject *parent = nullptr);
    ~DesktopMenu() override;

    /// Replaces `menu`'s entries with the current ones.
    void fill(QMenu &menu) override;
    /// Appends the current entries to `menu`, after whatever it already holds.
    void addTo(QMenu &menu);
    /// Fills `menu` now and again each time just before it shows, so it always reflects the
    /// controllers.
    void attach(QMenu &menu);

    /// "Use Brivel Dock" followed by two spaces and the shortcut's symbols.
    static QString dockToggleTitle(const HotKeyShortcut &shortcut);
    /// Re-packs every Desktop icon into the first free slots of the primary display's grid and
    /// saves the layout; nothing without a primary display.
    void cleanUp();

    // `entriesChanged`: the desktop's visibility, the Dock's on/off, visibility mode, width or
    // shortcut changed. "My Worlds" is filled again each time it opens instead.

private:
    Sources m_sources;
};

} // namespace brivel
