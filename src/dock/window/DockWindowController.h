// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockMetrics.h"
#include "dock/model/DockOrientation.h"
#include "dock/model/DockPresentation.h"
#include "dock/model/DockVisibility.h"
#include "dock/window/DockAutoHide.h"
#include "dock/window/DockWindowControlling.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace brivel {

class Clock;
class DesktopAppearance;
class DockEdgeWindow;
class DockHostingView;
class DockModel;
class DockPanel;
class DockReservation;
class DockStackController;
class DockStackPanelPresenter;
struct DockTile;
class GlobalMouseMonitor;
class MinimizedFanController;
struct MinimizedFanActions;
struct MinimizedWindow;
class ScreenSource;
struct ScreenSourceScreen;
class Sleeper;
class SystemDockReading;
class WindowListSource;
class WorkspaceEvents;

/// Puts the Brivel Dock on screen: while on it owns one `DockPanel` holding the Dock's view and
/// one `DockEdgeWindow` (the hot zone of a hidden Dock), places them on the primary display at
/// the edge the system's dock uses, keeps the Dock's reserved space (`DockReservation` and, in
/// `alwaysShow`, the panel's strut) up to date, and follows screens, workspace changes, menus
/// and the system dock's settings, and opens and closes the folder stacks of its tiles (one at a
/// time) and the fan of the Minimized Windows tile. When it shows or hides is `DockAutoHide`'s.
///
/// Made per Dock model each time the Dock comes up and dropped after `off`; never reused after
/// `off`. `layout` and every placement do nothing while off. Main thread; logs in "Dock".
class DockWindowController final
    : public QObject
    , public DockWindowControlling
    , private DockAutoHide::Window
{
    Q_OBJECT
public:
    /// Collaborators, not owned; all must outlive the controller. `workspaceEvents` may be null
    /// (nothing calls `workspaceChanged` then), and so may `mouseMonitor` (a press in another app's window then leaves
    /// an open stack open).
    struct Dependencies
    {
        DesktopAppearance *appearance = nullptr;
        DockReservation *reservation = nullptr;
        ScreenSource *screens = nullptr;
        WindowListSource *windowList = nullptr;
        SystemDockReading *systemDock = nullptr;
        Sleeper *sleeper = nullptr;
        WorkspaceEvents *workspaceEvents = nullptr;
        GlobalMouseMonitor *mouseMonitor = nullptr;
        /// The minimized-windows fan's own monitor of presses, moves and keys in other apps;
        /// null: only this app's events close the fan.
        GlobalMouseMonitor *fanMonitor = nullptr;
        Clock *clock = nullptr; // times the Dock's animations; null: the system clock
    };

    /// Side Docks and bands thinner than this many points are not another dock's band.
    static constexpr double minimumBandThickness = 16;

    DockWindowController(DockModel &model, Dependencies dependencies, QObject *parent = nullptr);
    ~DockWindowController() override;

    // DockWindowControlling
    DockVisibilityMode mode() const override { return m_autoHide->mode(); }
    void setMode(DockVisibilityMode mode) override;
    void setMode(DockVisibilityMode mode, bool animated) override;
    /// Builds the panel and the edge window, wires the model and presentation callbacks, starts
    /// following, lays out and shows. A second call while on does nothing.
    void on() override;
    /// Stops following, cancels every timer, drops both windows, clears the reservation and the
    /// model's callbacks. Safe when off.
    void off() override;

    /// Places the Dock on the primary display: in `alwaysShow` inside the band another dock keeps
    /// free when it is at least 16 points thick (one level above the docks), else at the screen
    /// edge. Nothing while off or without a screen.
    void layout() override;
    /// A workspace change (an app activated, launched, terminated, hidden or shown, or another
    /// desktop): re-checks whether windows cover the Dock after the settle delay. While on, every
    /// `workspaceEvents` change calls it. Nothing while off.
    void workspaceChanged();

    /// A click on a folder tile at `rect` (the panel's content coordinates): opens the folder's
    /// stack beside the tile, closing any other one, or closes it when it is the open one. The
    /// Downloads folder lists its newest entries first. The stack holds the Dock in use while
    /// it is open. Nothing while off or for a tile without a path.
    void openStack(const DockTile &tile, const QRectF &rect);
    /// Where a folder tile at `frame` (global coordinates) stands for its stack: the folder's
    /// icon, without the room that the tile's slot keeps for freestanding objects on the side
    /// away from the screen edge, so that the stack opens right at the icon.
    static QRectF stackAnchor(const QRectF &frame, DockOrientation orientation,
                              const DockMetrics &metrics);
    /// A click on the Minimized Windows tile at `rect` (the panel's content coordinates): closes
    /// any stack and opens the fan of the tile's windows on it, with their thumbnails (when
    /// shown and allowed) and their apps' icons; the fan holds the Dock in use while it is open.
    /// Nothing while off, for another kind of tile or before the Dock knows its screen.
    void openFan(const DockTile &tile, const QRectF &rect);
    /// Whether `globalPoint` lies over the Trash tile; false while off or before it was laid out.
    bool isOverTrash(const QPointF &globalPoint) const;

    DockPresentation &presentation() { return m_presentation; }
    DockAutoHide &autoHide() { return *m_autoHide; }
    /// The Dock's windows while on; null while off.
    DockPanel *panel() const { return m_panel.get(); }
    DockEdgeWindow *edgeWindow() const { return m_edge.get(); }
    /// The panel's content view while on; null while off.
    DockHostingView *hostingView() const { return m_hosting; }
    /// The folder stacks and their panels while on; null while off.
    DockStackController *stacks() const { return m_stacks.get(); }
    DockStackPanelPresenter *stackPresenter() const { return m_stackPresenter.get(); }
    /// The minimized-windows fan, made on first use and kept; null before.
    MinimizedFanController *fan() const { return m_fan.get(); }
    /// The display the Dock stands on; none before the first layout.
    std::optional<quint32> displayID() const { return m_displayID; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // DockAutoHide::Window
    bool hasPanel() const override { return m_panel != nullptr; }
    bool isPanelVisible() const override;
    void orderPanelIn() override;
    void orderPanelOut() override;
    std::optional<QRectF> dockBandRect() const override;
    QPointF pointerLocation() const override;
    void dockWillShow() override;
    // `layout()` serves the mode switch too.

    void makeStacks();
    MinimizedFanController &fanController();
    /// What the fan's cards do: restore or close through the Dock's window provider, reading
    /// the minimized windows again after a close or a failed restore; the Trash test.
    MinimizedFanActions fanActions();
    /// Closes the open or requested stack and lets go of the Dock for it.
    void closeStack();
    /// Tells the Dock's view where the pointer is when it rests on the panel's shape: an enter
    /// without a move, or a shape grown under a still pointer, brings no motion.
    void confirmPointer();
    /// Hides the label of the tile whose stack is open or requested, none: of no tile.
    void setStackTile(const std::optional<QString> &tileId);
    void wireCallbacks();
    void clearCallbacks();
    /// Places the Dock on `primary`: in another dock's band when always shown and the band is
    /// deep enough, else at the screen's edge.
    void placeOn(const ScreenSourceScreen &primary);
    void placeAtEdge(const QRectF &frame, const QRectF &visible, quint32 displayID);
    void placeInBand(quint32 displayID, const QRectF &band);
    void placeEdgeZone();
    void setPanelFrame(const QRectF &frame);
    /// The magnified size E of the window frames: the settings' when the Dock magnifies, else 0.
    double magnifiedSize() const;
    /// Mirrors the Dock's display's reservation into the panel's strut in `alwaysShow`; clears
    /// it otherwise.
    void updateStrut();

    DockModel &m_model;
    Dependencies m_deps;
    DockPresentation m_presentation;
    std::unique_ptr<DockAutoHide> m_autoHide;
    std::unique_ptr<Clock> m_ownClock; // when no clock was given
    std::unique_ptr<DockPanel> m_panel;
    DockHostingView *m_hosting = nullptr; // owned by the panel
    std::unique_ptr<DockEdgeWindow> m_edge;
    std::unique_ptr<DockStackPanelPresenter> m_stackPresenter;
    std::unique_ptr<DockStackController> m_stacks; // shows through m_stackPresenter
    std::optional<QString> m_stackTile;            // the tile whose stack is open or requested
    std::unique_ptr<MinimizedFanController> m_fan; // kept for the controller's life
    QList<QMetaObject::Connection> m_observers;
    std::optional<quint32> m_displayID;
    std::optional<quint32> m_reservedDisplay;
    QList<QRectF> m_displayFrames; // every display's frame at the last layout
    double m_ratio = 1;            // the Dock display's device pixel ratio at the last layout
    bool m_isPlacing = false;      // a layout is giving the panel its frame
};

} // namespace brivel
