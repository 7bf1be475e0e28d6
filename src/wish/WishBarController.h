// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QMenu;

namespace brivel {

class Clock;
class DockReservation;
class GlobalHotKey;
class WishBarModel;
class WishBarPanel;
class WishBarView;
class WishSession;

/// Owns the floating Zuda Rur: its model, its panel and the view inside, built once and kept for
/// the app's life (hidden, never destroyed). Places the panel on the primary screen clear of the
/// Brivel Dock, shows and hides it, and wires the panel's keys to the model and to the shortcut.
/// `session`, `hotKey` (may be null), `reservation` and `clock` must outlive the controller;
/// `menu` (may be null) gives the extra items of the controls menu. Main thread.
class WishBarController final : public QObject
{
    Q_OBJECT
public:
    WishBarController(WishSession &session, GlobalHotKey *hotKey, DockReservation &reservation,
                      const Clock &clock, QMenu *menu = nullptr, QObject *parent = nullptr);
    ~WishBarController() override;

    WishBarModel &model() const { return *m_model; }
    WishBarPanel &panel() const { return *m_panel; }
    WishBarView &view() const { return *m_view; }

    /// Places the panel, clears a finished status, ends recalling, brings the panel to the front
    /// as the active window and asks the view to focus the field. `xTimestamp`: the X server time
    /// of the input that asked (a hot key press), 0 when unknown.
    void show(quint32 xTimestamp = 0);
    /// When the panel is visible: ends any shortcut recording and hides it. Otherwise nothing.
    void hide();
    /// show() when hidden, hide() when shown.
    void toggle(quint32 xTimestamp = 0);
    bool isVisible() const;

private:
    void place();
    void installHooks();

    WishSession &m_session;
    QPointer<GlobalHotKey> m_hotKey;
    DockReservation &m_reservation;
    std::unique_ptr<WishBarModel> m_model;
    std::unique_ptr<WishBarPanel> m_panel;
    WishBarView *m_view = nullptr; // owned by the panel
};

} // namespace brivel
