// SPDX-License-Identifier: MIT
#include "dock/window/MinimizedFanController.h"

#include "look/DesktopAppearance.h"
#include "dock/services/MinimizedFan.h"
#include "dock/view/DockLabelTag.h"
#include "dock/view/MinimizedFanView.h"
#include "ui/DockPanel.h"
#include "foundation/Error.h"
#include "foundation/Sleeper.h"
#include "platform/input/GlobalMouseMonitor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace brivel {

namespace {

using namespace std::chrono_literals;

// As long as the view's fade-out lasts, with a little to spare.
constexpr std::chrono::milliseconds kFanClosingDelay = 220ms;
// How far the pointer may stray beyond the tile and the fan before the fan closes.
constexpr double kFanPointerSlack = 4;
// The fan's cards are a little smaller than the Dock's.
constexpr double kFanCardScale = 0.95;
// Room on each side of the title tag for its shadow.
constexpr double kFanTagMargin = 8;

// Every text the title tag may show: the collection's name and each window's title.
QStringList fanTitles(const QList<MinimizedWindow> &windows)
{
    QStringList titles{MinimizedFanView::collectionTitle()};
    for (const MinimizedWindow &window : windows)
        titles.append(window.title);
    return titles;
}

QCoro::Task<> orderFanPanelOutLater(Sleeper &sleeper, std::unique_ptr<DockPanel> panel,
                                    CancelToken token)
{
    try {
        co_await sleeper.sleep(kFanClosingDelay, token);
    } catch (const Error &) {
        // Cancelled: the controller went, and its panels go with it at once.
    }
    panel->hide();
}

} // namespace

QWidget *MinimizedFanController::plainView(const ViewSetup &, QWidget *panel)
{
    auto *view = new QWidget(panel);
    view->setAttribute(Qt::WA_TranslucentBackground);
    return view;
}

MinimizedFanController::MinimizedFanController(DesktopAppearance &appearance, Sleeper &sleeper,
                                               GlobalMouseMonitor *monitor, ViewFactory makeView,
                                               QObject *parent)
    : QObject(parent)
    , m_appearance(appearance)
    , m_sleeper(sleeper)
    , m_monitor(monitor)
    , m_makeView(makeView ? std::move(makeView) : ViewFactory(&MinimizedFanController::plainView))
{
    if (m_monitor) {
        m_monitor->setReports(GlobalMouseMonitor::Report::Presses
                              | GlobalMouseMonitor::Report::Moves
                              | GlobalMouseMonitor::Report::Keys);
    }
}

MinimizedFanController::~MinimizedFanController()
{
    onClose = nullptr;
    close();
    // Panels still fading out go now, while the sleeper they wait on surely exists.
    m_lifetime.cancel();
}

void MinimizedFanController::open(const QList<MinimizedWindow> &windows,
                                  const MinimizedFanModel::Pictures &previews,
                                  const MinimizedFanModel::Pictures &seals, const QRectF &anchor,
                                  const QRectF &screen, double card,
                                  const MinimizedFanActions &actions)
{
    close();
    if (windows.isEmpty())
        return;

    const double side = card * kFanCardScale;
    const int slots = MinimizedFan::slotCount(int(windows.size()));
    const MinimizedFan::Extent extent = MinimizedFan::extent(MinimizedFan::placements(slots, side),
                                                             side);

    // The title tag under the row names the collection or the hovered card's window; a panel
    // only as wide as one card would cut it off.
    double tagWidth = 0;
    const DockStyle &dock = m_appearance.style().dock;
    for (const QString &title : fanTitles(windows))
        tagWidth = std::max(tagWidth, DockLabelTag{title, dock}.size().width() + 2 * kFanTagMargin);

    // The panel stands on the tile: its bottom edge is the tile's top, and it is never taller
    // than the room above the tile nor wider than the screen, whose edges it keeps within.
    const double width = std::min(std::max(2 * extent.halfWidth, std::ceil(tagWidth)),
                                  screen.width());
    const double height = std::min(extent.height, std::max(0.0, anchor.top() - screen.top()));
    const double tileCenter = anchor.center().x();
    double x = std::max(tileCenter - width / 2, screen.left());
    x = std::min(x, screen.right() - width);
    const double y = anchor.top() - height;
    m_anchor = anchor;

    // The row stays under the tile as long as it fits in the panel; a panel pushed in from the
    // screen's edge moves the row off its centre.
    const double row = side > 0 ? side + side * (slots - 1) * 1.08 : 0;
    double baseX = tileCenter - x;
    if (row > width)
        baseX = width / 2;
    else
        baseX = std::clamp(baseX, row / 2, width - row / 2);

    // Whole pixels for the window; the base point follows the rounding so the row keeps its
    // place on screen.
    const int left = int(std::lround(x));
    const int top = int(std::lround(y));
    const QRect frame(QPoint(left, top),
                      QPoint(int(std::lround(x + width)) - 1, int(std::lround(y + height)) - 1));

    auto *panel = new DockPanel;
    panel->setLevel(DockWindowLevel::Dock);
    panel->setGeometry(frame);
    auto *model = new MinimizedFanModel(windows, previews, seals, panel);

    const QPointer<MinimizedFanController> self(this);
    MinimizedFanActions wrapped;
    wrapped.restore = [self, restore = actions.restore](const MinimizedWindow &window) {
        if (restore)
            restore(window);
        if (self)
            self->remove(window);
    };
    wrapped.close = [self, close = actions.close](const MinimizedWindow &window) {
        if (close)
            close(window);
        if (self)
            self->remove(window);
    };
    wrapped.isOverTrash = actions.isOverTrash;

    m_setup = ViewSetup{model, QPointF(baseX + (x - left), frame.height()), side,
                        std::move(wrapped), m_appearance.style()};
    if (QWidget *view = m_makeView(m_setup, panel))
        view->setGeometry(QRect(QPoint(), frame.size()));
    panel->show();

    m_panel = panel;
    m_model = model;
    m_isOpen = true;
    installMonitors();
}

void MinimizedFanController::close()
{
    removeMonitors();
    if (!m_panel)
        return;
    if (m_model)
        m_model->setClosing(true);
    std::unique_ptr<DockPanel> panel(m_panel.data());
    m_panel = nullptr;
    m_model = nullptr;
    m_isOpen = false;
    orderFanPanelOutLater(m_sleeper, std::move(panel), m_lifetime);
    if (onClose)
        onClose();
}

void MinimizedFanController::update(const QList<MinimizedWindow> &windows)
{
    if (!m_model)
        return;
    m_model->keepOnly(windows);
    if (m_model->windows().isEmpty())
        close();
}

void MinimizedFanController::remove(const MinimizedWindow &window)
{
    if (!m_model)
        return;
    m_model->removeWindow(window.id);
    if (m_model->windows().isEmpty())
        close();
}

void MinimizedFanController::installMonitors()
{
    qApp->installEventFilter(this);
    m_filtersEvents = true;
    if (!m_monitor)
        return;
    m_monitors.append(connect(m_monitor, &GlobalMouseMonitor::moved, this,
                              [this](const QPoint &at) { pointerMoved(at); }));
    m_monitors.append(
        connect(m_monitor, &GlobalMouseMonitor::pressed, this, [this](const QPoint &at) {
            // The monitor sees this app's presses as well: those over the Dock's own panels (or
            // the fan's menu) are the Dock's to judge, and the others close the fan through the
            // app's own events too.
            const QWidget *menu = QApplication::activePopupWidget();
            if (!DockPanel::isShownAt(at) && !(menu && menu->frameGeometry().contains(at)))
                close();
        }));
    m_monitors.append(
        connect(m_monitor, &GlobalMouseMonitor::keyPressed, this, [this](quint32 keysym) {
            // While a window of this app has the keyboard, its own key event decides (and is
            // swallowed there).
            if (keysym == GlobalMouseMonitor::escapeKeysym && !QGuiApplication::focusWindow())
                close();
        }));
    m_monitor->start();
}

void MinimizedFanController::removeMonitors()
{
    if (m_filtersEvents && qApp)
        qApp->removeEventFilter(this);
    m_filtersEvents = false;
    if (m_monitors.isEmpty())
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_monitors))
        disconnect(connection);
    m_monitors.clear();
    m_monitor->stop();
}

bool MinimizedFanController::isBeyondFan(const QPointF &point) const
{
    const QMarginsF slack(kFanPointerSlack, kFanPointerSlack, kFanPointerSlack, kFanPointerSlack);
    if (m_anchor.marginsAdded(slack).contains(point))
        return false;
    return !(m_panel && QRectF(m_panel->geometry()).marginsAdded(slack).contains(point));
}

void MinimizedFanController::pointerMoved(const QPointF &globalPosition)
{
    // Only a free pointer counts: a card dragged towards the Trash leaves the fan on purpose.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    if (isBeyondFan(globalPosition))
        close();
}

bool MinimizedFanController::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        if (watched->isWidgetType()) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->buttons() == Qt::NoButton && isBeyondFan(mouse->globalPosition()))
                close();
        }
        break;
    case QEvent::MouseButtonPress: {
        // A press travels up from the widget under the pointer; only its window matters.
        if (!watched->isWidgetType())
            break;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton)
            break;
        // Presses on the fan or the Dock are the Dock's to judge; its menus belong to them.
        const QWidget *window = static_cast<QWidget *>(watched)->window();
        if (!qobject_cast<const DockPanel *>(window) && window->windowType() != Qt::Popup)
            close();
        break;
    }
    case QEvent::KeyPress:
        // An open menu takes its own Escape.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
            && !QApplication::activePopupWidget()) {
            close();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brivel
