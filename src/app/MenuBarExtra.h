// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace brivel {

class DesktopMenu;
class GlobalHotKey;
class LivingMenuItems;
class LivingWorldsController;
class SceneFolderSettings;

/// The app's permanent menu: a tray icon ("Brivel", the sparkles icon) with its menu. The menu
/// exists without a tray (tests, desktops without a status area) and is reachable via `menu()`.
/// It is rebuilt each time it is about to show, so it reads every source afresh: "Make a Wish…"
/// with the Zuda Rur shortcut, "Open Brivel", "Library…", the living worlds' entries, the "Hide
/// File Previews" toggle with its shortcut, a divider, then the desktop menu, whose "Quit Brivel" comes last. A left click on
/// the icon opens the main window. Main thread.
class MenuBarExtra final : public QObject
{
    Q_OBJECT
public:
    /// What the menu shows and does; each part may be missing. A missing action leaves its entry
    /// disabled; a missing hot key shows its action's default shortcut.
    struct Sources
    {
        QPointer<GlobalHotKey> wishBarHotKey;
        std::function<void()> showWishBar;
        std::function<void()> showMainWindow;
        std::function<void()> showLibrary;
        /// The living-worlds controller in force, read at each opening; no living entries while
        /// it answers null.
        std::function<LivingWorldsController *()> living;
        QPointer<GlobalHotKey> animationHotKey;
        /// The scene-folder coordinator's settings, read at each opening; no "Hide File
        /// Previews" while it answers null.
        std::function<SceneFolderSettings *()> sceneFolderSettings;
        QPointer<GlobalHotKey> previewsHotKey;
        /// The desktop menu shown after the divider. Without it the menu ends with its own
        /// "Restore This Computer…", "Uninstall Brivel…" and "Quit Brivel", which emit the signals below.
        QPointer<DesktopMenu> desktopMenu;
    };

    /// With no sources: only the rows that need none, and the menu's own end.
    explicit MenuBarExtra(QObject *parent = nullptr);
    explicit MenuBarExtra(Sources sources, QObject *parent = nullptr);
    ~MenuBarExtra() override;

    QMenu *menu() const { return m_menu.get(); }
    /// Shows the tray icon when the desktop has a status area; false when it has none.
    bool show();
    /// Replaces the menu's entries with the current ones (done before every opening).
    void rebuild();

    /// "Make a Wish…", two spaces, then the shortcut's symbols.
    static QString wishTitle(const QString &shortcut);
    /// "Hide File Previews", two spaces, then the shortcut's symbols.
    static QString hidePreviewsTitle(const QString &shortcut);

Q_SIGNALS:
    /// "Restore This Computer…" was chosen (only without a desktop menu); the receiver asks first.
    void restoreRequested();
    /// "Uninstall Brivel…" was chosen (only without a desktop menu); the receiver asks first.
    void uninstallRequested();
    /// "Quit Brivel" was chosen (only without a desktop menu).
    void quitRequested();

private:
    void addAppEntries();
    void addLivingEntries();
    void addHidePreviewsToggle();
    void addOwnEndEntries();

    Sources m_sources;
    std::unique_ptr<QMenu> m_menu; // a QMenu cannot take a QObject parent
    QPointer<LivingMenuItems> m_livingItems;
    QSystemTrayIcon *m_tray = nullptr;
};

} // namespace brivel
