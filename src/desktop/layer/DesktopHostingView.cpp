// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopHostingView.h"

#include "desktop/items/DesktopItemActions.h"
#include "desktop/layer/DesktopRootView.h"
#include "desktop/layer/DesktopSceneView.h"
#include "desktop/layer/DesktopWindowModel.h"
#include "desktop/layer/DragDiagnosticPoint.h"
#include "foundation/Logging.h"
#include "living/LivingOfferChip.h"
#include "wish/WishPillView.h"

#include <QDropEvent>
#include <QMimeData>

namespace brivel {

namespace {

DesktopHostingView::Drag desktopHostingDrag(const QDropEvent &event)
{
    // source() is set only while a drag started in this process is in progress.
    return {event.mimeData(), event.source() != nullptr, event.position(), event.possibleActions()};
}

void answerDesktopDrag(QDropEvent &event, Qt::DropAction action)
{
    event.setDropAction(action);
    event.setAccepted(action != Qt::IgnoreAction);
}

QList<QUrl> droppedFileUrls(const QMimeData *data)
{
    QList<QUrl> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            files.append(url);
    }
    return files;
}

} // namespace

DesktopHostingView::DesktopHostingView(DesktopWindowModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    // Set in the body, not the initialiser list: building the root may already send this view
    // its pending resize (a widget's backdrop is rendered while the scene is built), and the
    // resize must find no root rather than an unset pointer.
    m_root = new DesktopRootView(model, this);
    setObjectName(QStringLiteral("desktopHosting"));
    setAcceptDrops(true);
}

DesktopHostingView::~DesktopHostingView() = default;

DesktopGridLayout DesktopHostingView::grid() const
{
    return DesktopSceneView::backgroundGrid(&m_model)();
}

std::optional<LibraryDrop::Payload> DesktopHostingView::libraryPayload(const Drag &drag) const
{
    // Another client could forge the type; only our own drags carry pieces.
    if (!drag.fromThisApp || !drag.data || !drag.data->hasFormat(LibraryDrop::mimeType()))
        return std::nullopt;
    std::optional<LibraryDrop::Payload> payload = LibraryDrop::parsePayload(
        QString::fromUtf8(drag.data->data(LibraryDrop::mimeType())));
    if (payload && payload->id.isEmpty())
        return std::nullopt;
    return payload;
}

Qt::DropAction DesktopHostingView::operationFor(const Drag &drag) const
{
    DesktopItemActions *actions = m_model.context().actions;
    if (!m_model.isPrimary() || !actions)
        return Qt::IgnoreAction;
    if (const std::optional<LibraryDrop::Payload> piece = libraryPayload(drag))
        return actions->canDropLibraryItem(piece->role, grid(), drag.point) ? Qt::CopyAction
                                                                            : Qt::IgnoreAction;
    const int operation = actions->dropOperation(
        droppedFileUrls(drag.data),
        DesktopItemActions::operationMask(drag.allowed, drag.fromThisApp));
    const Qt::DropAction action = DesktopItemActions::dropAction(operation);
    return action == Qt::MoveAction || action == Qt::CopyAction ? action : Qt::IgnoreAction;
}

Qt::DropAction DesktopHostingView::enter(const Drag &drag)
{
    m_proposed = operationFor(drag);
    qCInfo(lcDragDiagnostics).noquote()
        << QStringLiteral("desktop drag entered, operation %1").arg(int(m_proposed));
    return m_proposed;
}

Qt::DropAction DesktopHostingView::update(const Drag &drag)
{
    if (libraryPayload(drag))
        m_proposed = operationFor(drag);
    return m_proposed;
}

bool DesktopHostingView::perform(const Drag &drag)
{
    qCInfo(lcDragDiagnostics).noquote()
        << QStringLiteral("desktop drop at ") + dragDiagnosticPoint(drag.point);
    const bool done = performDrop(drag);
    m_proposed = Qt::IgnoreAction;
    return done;
}

bool DesktopHostingView::performDrop(const Drag &drag)
{
    DesktopItemActions *actions = m_model.context().actions;
    if (!m_model.isPrimary() || !actions)
        return false;
    const DesktopGridLayout layout = grid();
    if (const std::optional<LibraryDrop::Payload> piece = libraryPayload(drag)) {
        if (!actions->onLibraryDrop
            || !actions->canDropLibraryItem(piece->role, layout, drag.point))
            return false;
        const QWidget *top = window();
        const auto toScreen = [this, top](const QRectF &rect) {
            return LibraryDrop::screenAnchor(rect, top ? top->windowHandle() : nullptr,
                                             top ? mapTo(top, QPointF()) : QPointF());
        };
        if (piece->role == LibraryDrop::Role::Desktop)
            return actions->onLibraryDrop(
                LibraryDrop{piece->id, toScreen(QRectF(drag.point, QSizeF(0, 0)))}, std::nullopt);
        const std::optional<std::pair<DesktopItem, QRectF>> target = actions->itemAtPoint(
            layout, drag.point);
        if (!target)
            return false;
        return actions->onLibraryDrop(LibraryDrop{piece->id, toScreen(target->second)},
                                      target->first);
    }
    return actions->handleDrop(droppedFileUrls(drag.data), layout, drag.point);
}

void DesktopHostingView::dragEnterEvent(QDragEnterEvent *event)
{
    answerDesktopDrag(*event, enter(desktopHostingDrag(*event)));
    // Entering must be accepted for the moves to follow, even where nothing is taken yet.
    event->accept();
}

void DesktopHostingView::dragMoveEvent(QDragMoveEvent *event)
{
    answerDesktopDrag(*event, update(desktopHostingDrag(*event)));
}

void DesktopHostingView::dragLeaveEvent(QDragLeaveEvent *event)
{
    exit();
    event->accept();
}

void DesktopHostingView::dropEvent(QDropEvent *event)
{
    const Qt::DropAction action = m_proposed;
    const bool done = action != Qt::IgnoreAction && perform(desktopHostingDrag(*event));
    if (action == Qt::IgnoreAction)
        exit();
    answerDesktopDrag(*event, done ? action : Qt::IgnoreAction);
}

void DesktopHostingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_root)
        m_root->setGeometry(rect());
}

} // namespace brivel
