// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QMenu;
class QSystemTrayIcon;

namespace brivel {

/// The app's permanent menu: a tray icon ("Brivel", the sparkles icon) with its menu. The menu
/// exists without a tray (tests, desktops without a status area) and is reachable via `menu()`.
class MenuBarExtra final : public QObject
{
    Q_OBJECT
public:
    explicit MenuBarExtra(QObject *parent = nullptr);
    ~MenuBarExtra() override;

    QMenu *menu() const { return m_menu.get(); }
    /// Shows the tray icon when the desktop has a status area; false when it has none.
    bool show();

Q_SIGNALS:
    /// "Restore My Mac…" was chosen; the receiver asks before restoring.
    void restoreRequested();
    /// "Uninstall Brivel…" was chosen; the receiver asks before uninstalling.
    void uninstallRequested();
    void quitRequested();

private:
    std::unique_ptr<QMenu> m_menu; // a QMenu cannot take a QObject parent
    QSystemTrayIcon *m_tray = nullptr;
};

} // namespace brivel
