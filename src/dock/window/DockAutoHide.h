// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockOrientation.h"
#include "dock/model/DockVisibility.h"
#include "foundation/CancelToken.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace brivel {

class DockPresentation;
class Sleeper;
class WindowListSource;

/// When the Dock shows: the five inputs of `DockVisibility`, the reasons that keep the Dock in
/// use, the reveal, hide, settle, order-out and mode timers, and the occlusion test against the
/// window list. `alwaysShow` keeps the Dock up; `autoHide` hides it while an ordinary window
/// covers its band and brings it back when the desktop clears, the pointer rests 0.15 s at the
/// screen edge, a drag reaches the edge, or something holds it in use.
///
/// The windows themselves belong to the owner, reached through `Window`. Timers sleep on the
/// injected `Sleeper`; starting one cancels the pending one of its kind, and a timer does
/// nothing once cancelled or once this object is gone. Main thread only.
class DockAutoHide final : public QObject
{
    Q_OBJECT
public:
    /// The owner's side: the Dock panel, the band it covers and the mode switch.
    class Window
    {
    public:
        virtual ~Window() = default;
        virtual bool hasPanel() const = 0;
        virtual bool isPanelVisible() const = 0;
        /// Orders the panel in front without activating the app.
        virtual void orderPanelIn() = 0;
        virtual void orderPanelOut() = 0;
        /// The band the shelf covers on screen (Qt global coordinates, points); none before the
        /// view reported a shelf frame or without a panel.
        virtual std::optional<QRectF> dockBandRect() const = 0;
        /// The pointer's location (Qt global coordinates, points).
        virtual QPointF pointerLocation() const = 0;
        /// Called each time the Dock is shown (re-read the accessibility trust).
        virtual void dockWillShow() = 0;
        /// The mode changed: place the Dock again.
        virtual void layout() = 0;
    };

    static constexpr std::chrono::milliseconds revealDelay{150};
    static constexpr std::chrono::milliseconds hideDelay{450};
    static constexpr std::chrono::milliseconds settleDelay{350};
    static constexpr std::chrono::milliseconds orderOutDelay{300};
    static constexpr std::chrono::milliseconds modeStepDelay{300};
    /// The depth of the hot zone at the screen edge, in points.
    static constexpr double edgeZoneDepth = 3;

    /// None of the references is owned; all must outlive this object.
    DockAutoHide(DockPresentation &presentation, WindowListSource &windowList, Sleeper &sleeper,
                 Window &window, QObject *parent = nullptr);
    ~DockAutoHide() override;

    const DockVisibility &visibility() const { return m_visibility; }
    const QSet<QString> &inUse() const { return m_inUse; }

    DockVisibilityMode mode() const { return m_mode; }
    /// A different mode is stored and laid out at once; an equal one (with no animated change
    /// pending) does nothing.
    void setMode(DockVisibilityMode mode);
    /// Animated (and with a panel): hides the Dock without sliding at once, switches and lays out
    /// after 0.3 s, lets the Dock slide again 0.3 s later. A second change while one is pending
    /// replaces it, also one back to the current mode. Not animated: as `setMode(mode)`.
    void setMode(DockVisibilityMode mode, bool animated);
    /// Set by the owner's layout: whether the mode is `alwaysShow`.
    void setAlwaysShown(bool alwaysShown);

    /// Shows or hides the panel from the five inputs; nothing without a panel. Hiding leaves the
    /// panel in until the order-out timer finds the inputs still false 0.3 s later.
    void applyVisibility();
    /// Re-reads the window list: the desktop is clear unless an ordinary window covers the band;
    /// an unreadable or empty list counts as clear. Nothing without a band. Then applies.
    void refreshOcclusion();

    // Inputs.
    void pointerEnteredEdge(); // starts the reveal timer
    void pointerExitedEdge();  // cancels the reveal, starts the hide timer
    void dragEnteredEdge();    // reveals at once
    void setPointerInside(bool inside);
    /// Adds or removes a reason ("menu", "stack", "minimized-fan", "file-drag", "model"); applies
    /// when active, starts the hide timer when not.
    void setInUse(const QString &reason, bool active);
    /// A workspace or screen change: re-checks occlusion 0.35 s later.
    void scheduleSettle();
    void scheduleHide();
    void scheduleReveal();

    /// Cancels every timer (when the Dock goes off).
    void cancelAll();

    /// The hot zone at the screen edge for `band`: 3 points deep at the Dock's edge, as long as
    /// the band.
    static QRectF edgeZoneRect(DockOrientation orientation, const QRectF &band);

private:
    /// Cancels `slot`'s pending timer and starts a new one running `then` after `delay`.
    void startTimer(CancelToken &slot, std::chrono::milliseconds delay,
                    void (DockAutoHide::*then)());
    QCoro::Task<> runTimer(std::chrono::milliseconds delay, CancelToken token,
                           void (DockAutoHide::*then)());
    QCoro::Task<> runModeChange(DockVisibilityMode mode, CancelToken token);

    void onRevealTimer();
    void onHideTimer();
    void onOrderOutTimer();
    void switchMode(DockVisibilityMode mode);

    DockPresentation &m_presentation;
    WindowListSource &m_windowList;
    Sleeper &m_sleeper;
    Window &m_window;
    DockVisibility m_visibility{.isDesktopClear = true};
    QSet<QString> m_inUse;
    DockVisibilityMode m_mode = DockVisibilityMode::AlwaysShow;
    CancelToken m_revealTimer;
    CancelToken m_hideTimer;
    CancelToken m_settleTimer;
    CancelToken m_orderOutTimer;
    CancelToken m_modeTimer;
    bool m_modeChangePending = false;
};

} // namespace brivel
