// SPDX-License-Identifier: MIT
#pragma once

#include "look/DesktopStyle.h"
#include "dock/services/MinimizedFanModel.h"
#include "foundation/CancelToken.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QRectF>

#include <functional>

class QWidget;

namespace brivel {

class DesktopAppearance;
class DockPanel;
class GlobalMouseMonitor;
class Sleeper;

/// The minimized-windows fan: a never-focused `DockPanel` standing on the Minimized Windows
/// tile, sized to the row of cards (at most five slots) and kept on the tile's screen, whose
/// view shows the windows of a `MinimizedFanModel`. While open it closes when the pointer goes
/// more than 4 points beyond both the tile and the panel, on a press outside the Dock's panels
/// (the Dock decides about presses on itself) and on Escape, in this app (the key is then
/// swallowed) or in any other (through `monitor`). A closed fan's panel stays 0.22 s for the
/// view's fade, then goes. Main thread; the appearance, sleeper and monitor must outlive it.
class MinimizedFanController final : public QObject
{
    Q_OBJECT
public:
    /// What the fan's view is made from. `base`: the row's base point in the panel's
    /// coordinates (y grows downward); `card`: the side of every card. The model lives as long
    /// as the panel, also while it fades out; `actions` remove a card after the Dock's action.
    struct ViewSetup
    {
        MinimizedFanModel *model = nullptr;
        QPointF base;
        double card = 0;
        MinimizedFanActions actions;
        DesktopStyle style; // the appearance's style when the fan opened
    };
    /// Makes the fan's view as a child of `panel`; the controller sizes it to the panel.
    using ViewFactory = std::function<QWidget *(const ViewSetup &setup, QWidget *panel)>;
    /// The view when none is given: a plain transparent widget.
    static QWidget *plainView(const ViewSetup &setup, QWidget *panel);

    /// `monitor` (may be null: then only this app's events close the fan) is set to report
    /// presses, moves and keys and runs while the fan is open; it must serve this fan alone.
    MinimizedFanController(DesktopAppearance &appearance, Sleeper &sleeper,
                           GlobalMouseMonitor *monitor = nullptr, ViewFactory makeView = {},
                           QObject *parent = nullptr);
    ~MinimizedFanController() override;

    /// Called each time an open fan closes.
    std::function<void()> onClose;

    bool isOpen() const { return m_isOpen; }
    /// The open fan's panel and model; null while closed.
    DockPanel *panel() const { return m_panel; }
    MinimizedFanModel *model() const { return m_model; }
    /// The tile's frame given to the last open (global coordinates).
    QRectF anchor() const { return m_anchor; }
    /// The open fan's view setup (base point, card side); meaningful only while open.
    const ViewSetup &viewSetup() const { return m_setup; }

    /// Closes any open fan, then, with at least one window, shows a new one on `anchor` (the
    /// tile's frame) within `screen` (the visible frame of the Dock's screen), all in global Qt
    /// coordinates. `card` is the Dock's card side; the fan's cards are 0.95 of it.
    void open(const QList<MinimizedWindow> &windows, const MinimizedFanModel::Pictures &previews,
              const MinimizedFanModel::Pictures &seals, const QRectF &anchor, const QRectF &screen,
              double card, const MinimizedFanActions &actions);
    /// Closes the open fan: `isOpen` false at once, `onClose` told, the panel gone 0.22 s
    /// later. Nothing when closed.
    void close();
    /// Keeps only the cards whose windows are still among `windows`, in their order; closes
    /// the fan when none is left. New windows are not added.
    void update(const QList<MinimizedWindow> &windows);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Removes the window's card after an action; closes the fan when it was the last.
    void remove(const MinimizedWindow &window);
    void installMonitors();
    void removeMonitors();
    /// Whether `point` lies more than 4 points beyond both the tile and the panel.
    bool isBeyondFan(const QPointF &point) const;
    void pointerMoved(const QPointF &globalPosition);

    DesktopAppearance &m_appearance;
    Sleeper &m_sleeper;
    GlobalMouseMonitor *m_monitor = nullptr;
    ViewFactory m_makeView;
    bool m_isOpen = false;
    QPointer<DockPanel> m_panel;
    QPointer<MinimizedFanModel> m_model; // owned by the panel
    QRectF m_anchor;
    ViewSetup m_setup;
    QList<QMetaObject::Connection> m_monitors;
    bool m_filtersEvents = false;
    CancelToken m_lifetime; // cancelled when the controller goes: closing panels go at once
};

} // namespace brivel
