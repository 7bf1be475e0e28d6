// SPDX-License-Identifier: MIT
#include "dock/view/DockDragDestination.h"

#include "dock/model/DockDropPlan.h"
#include "dock/model/DockModel.h"
#include "library/LibraryDrop.h"

#include <QMimeData>

namespace brivel {

namespace {

// A library piece's payload, when the drag carries one. Any X client could offer the type, so
// only a drag that started in this app counts; any other is a file drag.
std::optional<LibraryDrop::Payload> dockDragPayload(const DockDragDestination::Drag &drag)
{
    if (!drag.fromThisApp || !drag.data)
        return std::nullopt;
    return LibraryDrop::parsePayload(QString::fromUtf8(drag.data->data(LibraryDrop::mimeType())));
}

QList<DroppedItem> dockDragItems(const DockDragDestination::Drag &drag)
{
    QList<DroppedItem> items;
    if (!drag.data)
        return items;
    for (const QUrl &url : drag.data->urls()) {
        if (url.isLocalFile())
            items.append(DroppedItem::fromURL(url));
    }
    return items;
}

// Delete and generic have no Qt action of their own: the source's proposal stands for them.
Qt::DropAction dockDragOperation(const DockDropPlan &plan, const DockDragDestination::Drag &drag)
{
    if (plan.kind == DockDropPlan::Kind::Trash)
        return drag.allowed.testFlag(Qt::MoveAction) ? Qt::MoveAction : drag.proposed;
    if (drag.allowed.testFlag(Qt::LinkAction))
        return Qt::LinkAction;
    if (drag.allowed.testFlag(Qt::CopyAction))
        return Qt::CopyAction;
    return drag.proposed;
}

} // namespace

DockDragDestination::DockDragDestination(DockModel &model)
    : m_model(model)
{
}

Qt::DropAction DockDragDestination::enter(const Drag &drag)
{
    if (onDragActive)
        onDragActive(true);
    return update(drag);
}

// The model notifies only on a change of the highlight, so repeated updates over one tile
// redraw nothing.
Qt::DropAction DockDragDestination::update(const Drag &drag)
{
    if (const std::optional<LibraryDrop::Payload> payload = dockDragPayload(drag)) {
        std::optional<QString> highlight;
        Qt::DropAction answer = Qt::IgnoreAction;
        if (payload->role == LibraryDrop::Role::DockObject) {
            if (const auto object = m_model.objectTileAtPoint(drag.point)) {
                highlight = object->tile.id;
                answer = Qt::CopyAction;
            }
        }
        m_model.setDropHighlightID(highlight);
        m_operation = answer;
        return answer;
    }

    const QList<DroppedItem> items = dockDragItems(drag);
    const std::optional<DockDropTarget> target = m_model.dropTarget(drag.point, items);
    if (!target) {
        m_model.setDropHighlightID(std::nullopt);
        m_operation = Qt::IgnoreAction;
        return m_operation;
    }
    const std::optional<DockDropPlan> plan = DockDropPlan::make(items, target->action);
    m_model.setDropHighlightID(plan ? target->highlightTileID : std::nullopt);
    m_operation = plan ? dockDragOperation(*plan, drag) : Qt::IgnoreAction;
    return m_operation;
}

void DockDragDestination::exit()
{
    m_operation = Qt::IgnoreAction;
    m_model.setDropHighlightID(std::nullopt);
    if (onDragActive)
        onDragActive(false);
}

bool DockDragDestination::perform(const Drag &drag)
{
    // A drop where no operation was answered is refused, but still ends the drag.
    const bool done = m_operation != Qt::IgnoreAction && performDrop(drag);
    m_model.setDropHighlightID(std::nullopt);
    m_operation = Qt::IgnoreAction;
    if (onDragActive)
        onDragActive(false);
    return done;
}

bool DockDragDestination::performDrop(const Drag &drag)
{
    if (const std::optional<LibraryDrop::Payload> payload = dockDragPayload(drag)) {
        if (payload->role != LibraryDrop::Role::DockObject)
            return false;
        const auto object = m_model.objectTileAtPoint(drag.point);
        if (!object || !m_model.callbacks().onLibraryDrop)
            return false;
        const auto frame = m_model.tileFrames().constFind(object->tile.id);
        if (frame == m_model.tileFrames().cend())
            return false;
        const LibraryDrop drop{payload->id, toScreen ? toScreen(*frame) : *frame};
        return m_model.callbacks().onLibraryDrop(drop, object->key, object->tile.label);
    }

    const QList<DroppedItem> items = dockDragItems(drag);
    const std::optional<DockDropTarget> target = m_model.dropTarget(drag.point, items);
    return target && m_model.performDrop(items, target->action);
}

} // namespace brivel
