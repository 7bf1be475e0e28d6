// SPDX-License-Identifier: MIT
#include "desktop/layer/IconInteractionView.h"

#include "desktop/items/DesktopIconInteracting.h"
#include "desktop/layer/DragDiagnosticPoint.h"
#include "foundation/Logging.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>

#include <cmath>

namespace brivel {

namespace {

// Qt's target actions in the operation bits the handler reads. A move the target carried out
// itself is still a move.
quint32 iconDragOperationBits(Qt::DropAction action)
{
    switch (action & Qt::ActionMask) {
    case Qt::CopyAction:
        return DesktopIconInteracting::kDragCopy;
    case Qt::LinkAction:
        return DesktopIconInteracting::kDragLink;
    case Qt::MoveAction:
        return DesktopIconInteracting::kDragMove;
    default:
        return 0;
    }
}

Qt::DropAction execIconDrag(QDrag &drag, Qt::DropActions offered)
{
    return drag.exec(offered);
}

} // namespace

IconInteractionView::IconInteractionView(const QUrl &url, DesktopIconInteracting *handler,
                                         std::function<void(bool)> onHoverChange, QWidget *parent)
    : QWidget(parent)
    , m_url(url)
    , m_onHoverChange(std::move(onHoverChange))
{
    setObjectName(QStringLiteral("iconInteraction"));
    setMouseTracking(true);
    // A click on an icon takes the focus from an open rename field, which ends that rename.
    setFocusPolicy(Qt::ClickFocus);
    setHandler(handler);
}

void IconInteractionView::setHandler(DesktopIconInteracting *handler)
{
    m_handler = handler;
    m_handlerLifetime = handler ? handler->lifetime() : std::weak_ptr<const void>();
}

void IconInteractionView::setOnHoverChange(std::function<void(bool)> onHoverChange)
{
    m_onHoverChange = std::move(onHoverChange);
}

DesktopIconInteracting *IconInteractionView::handler() const
{
    return m_handlerLifetime.expired() ? nullptr : m_handler;
}

void IconInteractionView::setDragRunner(DragRunner runner)
{
    m_dragRunner = std::move(runner);
}

std::unique_ptr<QMenu> IconInteractionView::contextMenu() const
{
    DesktopIconInteracting *target = handler();
    if (m_url.isEmpty() || !target)
        return nullptr;
    return target->itemMenu(m_url);
}

void IconInteractionView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (m_onHoverChange)
        m_onHoverChange(true);
}

void IconInteractionView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_onHoverChange)
        m_onHoverChange(false);
}

void IconInteractionView::mousePressEvent(QMouseEvent *event)
{
    press(event, false);
}

void IconInteractionView::mouseDoubleClickEvent(QMouseEvent *event)
{
    press(event, true);
}

void IconInteractionView::press(QMouseEvent *event, bool isDoubleClick)
{
    // The right button opens the menu through contextMenuEvent; only the primary one clicks.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    DesktopIconInteracting *target = handler();
    if (m_url.isEmpty() || !target)
        return;
    m_mouseDownLocation = event->scenePosition();
    // The click count decides before the modifiers are looked at: the first press of the
    // double click has already selected the item.
    if (isDoubleClick) {
        target->open(m_url);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const SelectionMode mode = modifiers.testFlag(Qt::ControlModifier) ? SelectionMode::Toggle
                               : modifiers.testFlag(Qt::ShiftModifier) ? SelectionMode::Extend
                                                                       : SelectionMode::Replace;
    target->select(m_url, mode);
}

void IconInteractionView::mouseMoveEvent(QMouseEvent *event)
{
    // Tracking also delivers moves with no button held; only a held press drags.
    if (!event->buttons().testFlag(Qt::LeftButton) || !m_mouseDownLocation || m_url.isEmpty()
        || !handler()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    const QPointF now = event->scenePosition();
    const QPointF delta = now - *m_mouseDownLocation;
    // Measured from the press, not the previous move: slow drags start as fast ones do.
    if (std::hypot(delta.x(), delta.y()) < kDragThreshold)
        return;
    const QPointF pressed = *m_mouseDownLocation;
    m_mouseDownLocation.reset(); // the rest of this press starts no second drag
    startDrag(pressed, now);
}

void IconInteractionView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    qCInfo(lcDragDiagnostics).noquote()
        << QStringLiteral("icon mouseUp at ") + dragDiagnosticPoint(event->scenePosition());
    m_mouseDownLocation.reset();
}

void IconInteractionView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    std::unique_ptr<QMenu> menu = contextMenu();
    if (!menu)
        return;
    QMenu *shown = menu.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(event->globalPos());
}

void IconInteractionView::startDrag(const QPointF &pressInWindow, const QPointF &nowInWindow)
{
    DesktopIconInteracting *target = handler();
    const QList<QUrl> urls = target->urlsToDrag(m_url);
    if (urls.isEmpty())
        return;
    m_draggedUrls = urls;

    auto *data = new QMimeData;
    data->setUrls(urls);
    // Qt disposes of an executed drag itself; one the runner only looked at goes with this view.
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    if (const std::optional<PaintedImage> image = target->dragImage(urls); image && !image->isNull()) {
        QPixmap pixmap = QPixmap::fromImage(image->image());
        pixmap.setDevicePixelRatio(image->devicePixelRatio());
        // One picture for all items, centred on where the press began: the pointer has already
        // moved the threshold away from it.
        const QSizeF size = image->size();
        const QPointF offset = nowInWindow - pressInWindow;
        drag->setPixmap(pixmap);
        drag->setHotSpot(QPointF(size.width() / 2 + offset.x(), size.height() / 2 + offset.y())
                            .toPoint());
    }

    qCInfo(lcDragDiagnostics).noquote()
        << QStringLiteral("drag began at ") + dragDiagnosticPoint(window()->mapToGlobal(pressInWindow));
    // A drop on one of our own views may rebuild this icon, or more, while the drag runs.
    const QPointer<IconInteractionView> alive(this);
    const std::weak_ptr<const void> targetLifetime = target->lifetime();
    const Qt::DropAction result
        = m_dragRunner ? m_dragRunner(*drag, kOfferedActions) : execIconDrag(*drag, kOfferedActions);
    const quint32 operation = iconDragOperationBits(result);
    qCInfo(lcDragDiagnostics).noquote() << QStringLiteral("drag ended at ")
                                               + dragDiagnosticPoint(QCursor::pos())
                                               + QStringLiteral(" operation %1").arg(operation);
    if (alive)
        m_draggedUrls.clear();
    if (!targetLifetime.expired())
        target->dragEnded(urls, operation);
}

} // namespace brivel
