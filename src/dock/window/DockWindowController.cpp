// SPDX-License-Identifier: MIT
#include "dock/window/DockWindowController.h"

#include "dock/hostdock/SystemDockReading.h"
#include "look/DesktopAppearance.h"
#include "dock/model/DockModel.h"
#include "ui/DockReservation.h"
#include "dock/model/DockSizeSettings.h"
#include "dock/model/DockSources.h"
#include "dock/model/DockTile.h"
#include "dock/services/MinimizedFanModel.h"
#include "dock/services/WindowThumbnailSettings.h"
#include "dock/services/WindowThumbnails.h"
#include "dock/view/DockAccessibilityGuide.h"
#include "dock/view/DockHostingView.h"
#include "dock/view/DockIconProvider.h"
#include "dock/view/DockRootView.h"
#include "dock/view/DockStackController.h"
#include "dock/view/MinimizedFanView.h"
#include "dock/window/DockBandFrame.h"
#include "dock/window/DockEdgeWindow.h"
#include "ui/DockPanel.h"
#include "dock/window/DockStackPanelPresenter.h"
#include "dock/window/DockStrut.h"
#include "dock/window/DockWindowGeometry.h"
#include "dock/window/MinimizedFanController.h"
#include "foundation/Clock.h"
#include "foundation/Logging.h"
#include "platform/files/LocalPath.h"
#include "platform/screens/ScreenSource.h"
#include "platform/windowlist/WindowListSource.h"
#include "platform/workspace/WorkspaceEvents.h"
#include "platform/x11/X11FloatingPanel.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QMenu>
#include <QScopedValueRollback>

#include <algorithm>

namespace brivel {

namespace {

const QString kMenuInUse = QStringLiteral("menu");
const QString kFileDragInUse = QStringLiteral("file-drag");
const QString kStackInUse = QStringLiteral("stack");
const QString kFanInUse = QStringLiteral("minimized-fan");

} // namespace

DockWindowController::DockWindowController(DockModel &model, Dependencies dependencies,
                                           QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_deps(dependencies)
{
    DockAutoHide::Window &window = *this;
    m_autoHide = std::make_unique<DockAutoHide>(m_presentation, *m_deps.windowList, *m_deps.sleeper,
                                                window);
}

DockWindowController::~DockWindowController()
{
    off();
    // The timers go before the windows and presentation they would touch.
    m_autoHide.reset();
}

void DockWindowController::setMode(DockVisibilityMode mode)
{
    m_autoHide->setMode(mode);
}

void DockWindowController::setMode(DockVisibilityMode mode, bool animated)
{
    m_autoHide->setMode(mode, animated);
}

void DockWindowController::on()
{
    if (m_panel)
        return;
    m_panel = std::make_unique<DockPanel>();
    m_panel->setLevel(DockWindowLevel::Dock);
    // The content fills the panel; `setPanelFrame` sizes both together, also while the panel is
    // hidden, when a layout would wait for the next show.
    if (!m_deps.clock) {
        m_ownClock = std::make_unique<SystemClock>();
        m_deps.clock = m_ownClock.get();
    }
    m_hosting = new DockHostingView(m_model, m_presentation, *m_deps.clock, *m_deps.sleeper,
                                    m_panel.get());
    // The panel is as large as the Dock can grow; it shows and takes the pointer only where the
    // Dock draws now. A Dock drawn nowhere (faded out) keeps its last shape: a window shaped to
    // nothing would no longer be exposed, and so never painted back.
    // Without a compositor the shadows cannot blend and the shape keeps to the solid parts; the
    // panel tells when a compositing manager starts or stops.
    m_hosting->rootView()->setRegionIncludesShadows(!X11FloatingPanel::lacksCompositor());
    connect(m_panel.get(), &DockPanel::compositingChanged, m_hosting->rootView(),
            &DockRootView::setRegionIncludesShadows);
    connect(
        m_hosting->rootView(), &DockRootView::drawnRegionChanged, m_panel.get(),
        [this, root = QPointer(m_hosting->rootView())](const QRegion &region) {
            if (!root)
                return;
            const QRegion before = m_panel->mask();
            m_panel->setShape(region.translated(root->mapTo(m_panel.get(), QPoint())));
            if (m_panel->mask() != before)
                confirmPointer();
        },
        Qt::QueuedConnection);
    // A drag over the Dock keeps it up until the drag leaves or drops.
    m_hosting->setOnDragActive(
        [this](bool active) { m_autoHide->setInUse(kFileDragInUse, active); });

    m_edge = std::make_unique<DockEdgeWindow>();
    m_edge->onPointerEntered = [this] { m_autoHide->pointerEnteredEdge(); };
    m_edge->onPointerExited = [this] { m_autoHide->pointerExitedEdge(); };
    m_edge->onDragEntered = [this] { m_autoHide->dragEnteredEdge(); };

    makeStacks();
    wireCallbacks();

    // Screens: the Dock follows the primary display, and a new arrangement may uncover it.
    m_observers.append(connect(m_deps.screens, &ScreenSource::screensChanged, this, [this] {
        layout();
        m_autoHide->scheduleSettle();
    }));
    // A launched or quit app may cover or uncover the Dock, and its minimized windows change.
    m_observers.append(connect(&m_model.running(), &RunningAppsProviding::changed, this, [this] {
        m_autoHide->scheduleSettle();
        m_model.refreshMinimizedWindows();
    }));
    // Another app activated, a window shown or hidden, another desktop: what covers the Dock
    // may differ once the window manager has settled.
    if (m_deps.workspaceEvents) {
        m_observers.append(connect(m_deps.workspaceEvents, &WorkspaceEvents::changed, this,
                                   &DockWindowController::workspaceChanged));
    }
    // Menus of this app hold the Dock while they are open, and the panel's enter is heard here.
    qApp->installEventFilter(this);

    layout();
    m_autoHide->applyVisibility();
    m_autoHide->refreshOcclusion();
    qCInfo(lcDock) << "Brivel Dock is on";
}

void DockWindowController::off()
{
    // First, so that the hide timers their closing starts go with the others below.
    if (m_stacks)
        m_stacks->close();
    if (m_fan)
        m_fan->close();
    for (const QMetaObject::Connection &connection : std::as_const(m_observers))
        disconnect(connection);
    m_observers.clear();
    if (qApp)
        qApp->removeEventFilter(this);
    m_autoHide->cancelAll();
    if (!m_panel)
        return;
    m_stacks.reset();
    m_stackPresenter.reset();
    m_edge->hide();
    m_panel->hide();
    m_edge.reset();
    m_hosting = nullptr;
    m_stackTile.reset();
    m_panel.reset();
    m_presentation.setShown(false);
    if (!m_deps.reservation->insetsByDisplay().isEmpty())
        m_deps.reservation->setInsetsByDisplay({});
    clearCallbacks();
    qCInfo(lcDock) << "Brivel Dock is off";
}

void DockWindowController::makeStacks()
{
    m_stackPresenter = std::make_unique<DockStackPanelPresenter>(
        [appearance = m_deps.appearance]() -> const DesktopStyle & { return appearance->style(); },
        m_model.icons(), m_deps.mouseMonitor);
    m_stacks = std::make_unique<DockStackController>(m_model.workspace(), *m_stackPresenter);
    // Both live and die with the controller's on-state, so plain `this` captures are safe.
    m_stackPresenter->onOpen = [this](const QUrl &url) { m_stacks->openItem(url); };
    m_stackPresenter->onClickOutside = [this] { m_stacks->close(); };
    m_stacks->onClose = [this] {
        m_autoHide->setInUse(kStackInUse, false);
        setStackTile(std::nullopt);
    };
}

void DockWindowController::confirmPointer()
{
    // X tells of a pointer that comes without moving (the Dock mapped or grew its shape under
    // it) only by an enter, and Qt hands that to the widget its own copy of the shape finds
    // there, which may be the panel rather than the Dock's view while the two disagree.
    if (!m_panel || !m_panel->isVisible() || !m_hosting
        || QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activePopupWidget())
        return;
    // A view that already has the pointer hears its moves; asking X again (a round trip) at
    // every frame of a sweep would only repeat the last move and cost the Dock a second paint.
    DockRootView *root = m_hosting->rootView();
    if (root->underMouse())
        return;
    const QPoint global = QCursor::pos();
    const QPoint local = m_panel->mapFromGlobal(global);
    const QRegion shape = m_panel->mask();
    if (!m_panel->rect().contains(local) || !(shape.isEmpty() || shape.contains(local)))
        return;
    root->pointerMoved(root->mapFromGlobal(global));
}

void DockWindowController::setStackTile(const std::optional<QString> &tileId)
{
    DockRootView *root = m_hosting ? m_hosting->rootView() : nullptr;
    if (m_stackTile && root)
        root->setLabelHeld(*m_stackTile, false);
    m_stackTile = tileId;
    // The stack opens over the tile's label, which would show under its edge.
    if (m_stackTile && root)
        root->setLabelHeld(*m_stackTile, true);
}

void DockWindowController::wireCallbacks()
{
    // The controller owns the presentation and outlives the model's use of these callbacks:
    // `off` clears them, and the controller goes down no later than the model.
    m_presentation.onPointerInside = [this](bool inside) { m_autoHide->setPointerInside(inside); };
    m_presentation.onShelfFrameChange = [this](const QRectF &) {
        placeEdgeZone();
        m_autoHide->refreshOcclusion();
    };
    DockModel::Callbacks &callbacks = m_model.callbacks();
    callbacks.onInUseChange = [this](bool active) {
        m_autoHide->setInUse(QStringLiteral("model"), active);
    };
    callbacks.onOpenStack = [this](const DockTile &tile, const QRectF &rect) {
        openStack(tile, rect);
    };
    callbacks.onReservedInsets = [this](std::optional<EdgeInsets> insets) {
        if (m_reservedDisplay)
            m_deps.reservation->setInsets(insets, *m_reservedDisplay);
        updateStrut();
    };
    callbacks.onDismissStacks = [this] { closeStack(); };
    // A click on the tile toggles the fan; resting on it during a drag only opens it.
    callbacks.onOpenMinimizedFan = [this](const DockTile &tile, const QRectF &rect) {
        if (m_fan && m_fan->isOpen())
            m_fan->close();
        else
            openFan(tile, rect);
    };
    callbacks.onRestMinimizedFan = [this](const DockTile &tile, const QRectF &rect) {
        if (!m_fan || !m_fan->isOpen())
            openFan(tile, rect);
    };
    callbacks.onMinimizedChange = [this](const QList<MinimizedWindow> &windows) {
        if (m_fan)
            m_fan->update(windows);
    };
    if (DockSizeSettings *sizes = m_model.sizes())
        sizes->setOnChange([this] { layout(); });
}

void DockWindowController::clearCallbacks()
{
    m_presentation.onPointerInside = nullptr;
    m_presentation.onShelfFrameChange = nullptr;
    DockModel::Callbacks &callbacks = m_model.callbacks();
    callbacks.onOpenStack = nullptr;
    callbacks.onReservedInsets = nullptr;
    callbacks.onDismissStacks = nullptr;
    callbacks.onInUseChange = nullptr;
    callbacks.onOpenMinimizedFan = nullptr;
    callbacks.onRestMinimizedFan = nullptr;
    callbacks.onMinimizedChange = nullptr;
    if (DockSizeSettings *sizes = m_model.sizes())
        sizes->setOnChange(nullptr);
}

void DockWindowController::layout()
{
    if (!m_panel)
        return;
    const QList<ScreenSourceScreen> screens = m_deps.screens->screens();
    if (screens.isEmpty())
        return;
    const ScreenSourceScreen &primary = screens.first();
    const quint32 display = primary.geometry.displayID;
    // The old display's space goes back before the new one's is taken.
    if (m_displayID && *m_displayID != display) {
        m_reservedDisplay.reset();
        m_deps.reservation->setInsets(std::nullopt, *m_displayID);
    }
    m_displayID = display;
    m_displayFrames.clear();
    for (const ScreenSourceScreen &screen : screens)
        m_displayFrames.append(screen.geometry.frame);
    m_ratio = primary.devicePixelRatio;

    // The model's changes while placing run the occlusion test again, which would show a hidden
    // panel before it has its frame: mapped at its default size, it would flash wherever the
    // window manager puts such a window, then move. It shows at the end of the layout, placed.
    {
        const QScopedValueRollback placing(m_isPlacing, true);
        placeOn(primary);
    }

    m_autoHide->setAlwaysShown(mode() == DockVisibilityMode::AlwaysShow);
    updateStrut();
    m_autoHide->applyVisibility();
}

void DockWindowController::placeOn(const ScreenSourceScreen &primary)
{
    const quint32 display = primary.geometry.displayID;
    m_model.setOrientation(m_deps.systemDock->orientation());
    m_model.setDisplayScale(primary.devicePixelRatio);

    // Measured against the other clients' struts only: the screen's own visible frame already
    // lacks our strut, which would read back as a band and move the Dock into it.
    const QRectF frame = primary.geometry.frame;
    const QRectF visible = frameLessReservedAreas(frame, m_deps.windowList->read().reservedAreas);
    if (mode() == DockVisibilityMode::AlwaysShow) {
        QRectF band;
        double thickness = 0;
        switch (m_model.orientation()) {
        case DockOrientation::Bottom:
            band = QRectF(QPointF(frame.left(), visible.bottom()), frame.bottomRight());
            thickness = band.height();
            break;
        case DockOrientation::Left:
            band = QRectF(QPointF(frame.left(), visible.top()),
                          QPointF(visible.left(), visible.bottom()));
            thickness = band.width();
            break;
        case DockOrientation::Right:
            band = QRectF(QPointF(visible.right(), visible.top()),
                          QPointF(frame.right(), visible.bottom()));
            thickness = band.width();
            break;
        }
        if (thickness >= minimumBandThickness) {
            placeInBand(display, pixelAlignedRect(band, primary.devicePixelRatio));
            return;
        }
    }
    placeAtEdge(frame, visible, display);
}

void DockWindowController::placeAtEdge(const QRectF &frame, const QRectF &visible,
                                       quint32 displayID)
{
    m_model.setBand(std::nullopt);
    m_model.setScreenFrames(DockModel::ScreenFrames{frame, visible});
    const double length = m_model.isVertical() ? visible.height() : visible.width();
    m_model.setAvailableLength(std::max(0.0, length - 16));

    const DockMetrics metrics = m_model.naturalMetrics();
    m_reservedDisplay = displayID;
    m_deps.reservation->setInsets(m_model.reservedInsets(), displayID);

    m_panel->setLevel(DockWindowLevel::Dock);
    setPanelFrame(
        dockWindowFrameOnScreen(m_model.orientation(), metrics, frame, visible, magnifiedSize()));
    if (mode() == DockVisibilityMode::AutoHide)
        placeEdgeZone();
    else
        m_edge->hide();
}

void DockWindowController::placeInBand(quint32 displayID, const QRectF &band)
{
    const bool vertical = m_model.isVertical();
    m_model.setBand(vertical ? QSizeF(band.height(), band.width())
                             : QSizeF(band.width(), band.height()));
    m_model.setAvailableLength(vertical ? band.height() : band.width());

    const DockMetrics metrics = m_model.naturalMetrics();
    m_reservedDisplay = displayID;
    m_deps.reservation->setInsets(m_model.reservedInsets(), displayID);

    // Above the other docks: the Dock stands over the area the system's own dock keeps.
    m_panel->setLevel(DockWindowLevel::AboveDock);
    setPanelFrame(
        dockWindowFrameAroundShelf(m_model.orientation(), metrics, band, magnifiedSize()));
    m_edge->hide();
}

void DockWindowController::placeEdgeZone()
{
    if (mode() != DockVisibilityMode::AutoHide || !m_edge)
        return;
    const std::optional<QRectF> band = dockBandRect();
    if (!band)
        return;
    m_edge->setGeometry(DockAutoHide::edgeZoneRect(m_model.orientation(), *band).toAlignedRect());
    if (!m_edge->isVisible())
        m_edge->show();
    m_edge->raise();
}

void DockWindowController::setPanelFrame(const QRectF &frame)
{
    m_panel->setGeometry(frame.toAlignedRect());
    m_hosting->setGeometry(QRect(QPoint(), m_panel->size()));
    m_hosting->layoutContent();
}

double DockWindowController::magnifiedSize() const
{
    const DockSizeSettings *sizes = m_model.sizes();
    return sizes && sizes->effectiveMagnifies() ? sizes->values().magnifiedSize : 0;
}

void DockWindowController::updateStrut()
{
    if (!m_panel)
        return;
    if (mode() != DockVisibilityMode::AlwaysShow || !m_displayID) {
        m_panel->setStrut({});
        return;
    }
    const QRectF display = m_displayFrames.isEmpty() ? QRectF() : m_displayFrames.first();
    m_panel->setStrut(
        dockStrutFor(m_deps.reservation->insets(*m_displayID), display, m_displayFrames, m_ratio));
}

void DockWindowController::workspaceChanged()
{
    if (m_panel)
        m_autoHide->scheduleSettle();
}

void DockWindowController::openStack(const DockTile &tile, const QRectF &rect)
{
    if (!m_panel || !tile.path)
        return;
    // One spelling per folder, so that the second click on a tile finds its own stack open.
    QString directory = QDir::cleanPath(*tile.path);
    if (!directory.endsWith(QLatin1Char('/')))
        directory += QLatin1Char('/');
    const QUrl folder = LocalPath::toUrl(directory);
    // Tile frames and the panel's frame share the top-left origin: no flip, just an offset.
    const QRectF anchor = stackAnchor(rect.translated(m_panel->geometry().topLeft()),
                                      m_model.orientation(), m_model.metrics());

    if (m_stacks->openFolder() == folder) {
        closeStack();
        return;
    }
    m_stacks->close();
    m_stacks->setOpenFolder(folder);
    // Held before the listing starts: a listing that fails at once may finish, and let go of
    // the Dock, before `open` returns.
    m_autoHide->setInUse(kStackInUse, true);
    setStackTile(tile.id);
    const bool isDownloads = tile.folder() && tile.folder()->role == DockFolderRole::Downloads;
    m_stacks->open(folder, isDownloads, anchor, m_model.orientation(), m_model.unfittedMetrics());
}

QRectF DockWindowController::stackAnchor(const QRectF &frame, DockOrientation orientation,
                                         const DockMetrics &metrics)
{
    const double room = std::min(metrics.freestandingRoom(), orientation == DockOrientation::Bottom
                                                                 ? frame.height()
                                                                 : frame.width());
    switch (orientation) {
    case DockOrientation::Bottom:
        return frame.adjusted(0, room, 0, 0);
    case DockOrientation::Left:
        return frame.adjusted(0, 0, -room, 0);
    case DockOrientation::Right:
        return frame.adjusted(room, 0, 0, 0);
    }
    return frame;
}

void DockWindowController::closeStack()
{
    m_stacks->close();
    // A stack closed while its folder was still being read never showed, so `onClose` stays
    // silent; the Dock must not stay held for it.
    if (m_autoHide->inUse().contains(kStackInUse))
        m_autoHide->setInUse(kStackInUse, false);
    setStackTile(std::nullopt);
}

void DockWindowController::openFan(const DockTile &tile, const QRectF &rect)
{
    const DockTile::MinimizedCollection *collection = tile.minimizedCollection();
    if (!m_panel || !collection || !m_model.screenFrames())
        return;
    closeStack();
    const QRectF anchor = rect.translated(m_panel->geometry().topLeft());
    const DockMetrics metrics = m_model.metrics();
    const double card = metrics.tileSize * (metrics.showcase ? 36.0 / 35.0 : 1.3);

    MinimizedFanModel::Pictures previews;
    MinimizedFanModel::Pictures seals;
    const WindowThumbnails *thumbnails = m_model.thumbnails();
    const bool showsPreviews = thumbnails && thumbnails->settings().isEnabled()
                               && thumbnails->settings().isAuthorized();
    const DesktopStyle &style = m_deps.appearance->style();
    for (const MinimizedWindow &window : collection->windows) {
        if (showsPreviews) {
            if (const PaintedImage preview = thumbnails->image(window.id); !preview.isNull())
                previews.insert(window.id, preview.image());
        }
        // The emblem is the window's app as the Dock draws it: its entry's icon in the current
        // world, else the running process's icon, else the generic application icon.
        DockTile single;
        single.kind = DockTile::Window{window};
        single.path = window.appBundlePath;
        single.processIdentifier = window.processIdentifier;
        if (const PaintedImage seal = m_model.icons().styledIcon(single, style, false).image;
            !seal.isNull())
            seals.insert(window.id, seal.image());
    }

    MinimizedFanController &fan = fanController();
    fan.open(collection->windows, previews, seals, anchor, m_model.screenFrames()->visible, card,
             fanActions());
    // Only an open fan lets go of the Dock again when it closes.
    if (fan.isOpen())
        m_autoHide->setInUse(kFanInUse, true);
}

MinimizedFanController &DockWindowController::fanController()
{
    if (!m_fan) {
        Clock *clock = m_deps.clock;
        Sleeper *sleeper = m_deps.sleeper;
        auto fanView = [clock, sleeper](const MinimizedFanController::ViewSetup &setup,
                                        QWidget *panel) -> QWidget * {
            auto *view = new MinimizedFanView(setup.model, setup.base, setup.card, setup.actions,
                                              setup.style, *clock, *sleeper, panel);
            auto *dockPanel = qobject_cast<DockPanel *>(panel);
            if (dockPanel && X11FloatingPanel::lacksCompositor()) {
                // Shaped before it first shows, so its clear room never flashes black.
                view->setGeometry(QRect(QPoint(), panel->size()));
                dockPanel->setShape(view->drawnShape());
                view->setTracksShape(true);
                QObject::connect(view, &MinimizedFanView::drawnShapeChanged, dockPanel,
                                 &DockPanel::setShape, Qt::QueuedConnection);
            }
            return view;
        };
        m_fan = std::make_unique<MinimizedFanController>(*m_deps.appearance, *m_deps.sleeper,
                                                         m_deps.fanMonitor, fanView);
        m_fan->onClose = [this] { m_autoHide->setInUse(kFanInUse, false); };
    }
    return *m_fan;
}

MinimizedFanActions DockWindowController::fanActions()
{
    // The fan may call back after it closed (a restore waits for its card's animation), when
    // the Dock may be off or gone.
    const QPointer<DockWindowController> self(this);
    MinimizedFanActions actions;
    actions.restore = [self](const MinimizedWindow &window) {
        if (self && !self->m_model.windows().restoreWindow(window))
            self->m_model.refreshMinimizedWindows();
    };
    actions.close = [self](const MinimizedWindow &window) {
        if (!self)
            return;
        self->m_model.windows().closeWindow(window);
        self->m_model.refreshMinimizedWindows();
    };
    actions.isOverTrash = [self](const QPointF &point) { return self && self->isOverTrash(point); };
    return actions;
}

bool DockWindowController::isOverTrash(const QPointF &globalPoint) const
{
    if (!m_panel)
        return false;
    const auto frame = m_model.tileFrames().constFind(DockTile::trashID());
    if (frame == m_model.tileFrames().constEnd())
        return false;
    return frame->translated(m_panel->geometry().topLeft()).contains(globalPoint);
}

bool DockWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (m_panel && watched == m_panel.get() && event->type() == QEvent::Enter)
        confirmPointer();
    // Any menu of the app counts, also a tile's context menu that is not parented to the Dock.
    if (m_panel && qobject_cast<QMenu *>(watched)) {
        if (event->type() == QEvent::Show)
            m_autoHide->setInUse(kMenuInUse, true);
        else if (event->type() == QEvent::Hide)
            m_autoHide->setInUse(kMenuInUse, false);
    }
    return QObject::eventFilter(watched, event);
}

bool DockWindowController::isPanelVisible() const
{
    return m_panel && m_panel->isVisible();
}

void DockWindowController::orderPanelIn()
{
    if (!m_panel || m_isPlacing)
        return;
    // Opaque and not yet shaped, the panel would show its whole rectangle black until the
    // Dock's first drawn region comes (later on a busy machine, and not before the slide in
    // reaches the window): it starts with the row's frame, where the Dock comes to rest.
    if (m_panel->mask().isEmpty() && !m_panel->testAttribute(Qt::WA_TranslucentBackground)
        && !m_presentation.shelfFrame.isEmpty())
        m_panel->setShape(m_presentation.shelfFrame.toAlignedRect());
    m_panel->show();
}

void DockWindowController::orderPanelOut()
{
    if (m_panel)
        m_panel->hide();
}

std::optional<QRectF> DockWindowController::dockBandRect() const
{
    if (!m_panel || m_presentation.shelfFrame.isNull())
        return std::nullopt;
    return dockEdgeBandFrame(m_model.orientation(), m_model.unfittedMetrics(),
                             QRectF(m_panel->geometry()), m_presentation.shelfFrame);
}

QPointF DockWindowController::pointerLocation() const
{
    return QCursor::pos();
}

void DockWindowController::dockWillShow()
{
    if (m_model.guide().refreshTrust())
        m_model.refreshMinimizedWindows();
}

} // namespace brivel
