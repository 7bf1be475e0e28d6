// SPDX-License-Identifier: MIT
#pragma once

#include <QPointF>
#include <QRectF>

#include <functional>

class QMimeData;

namespace brivel {

class DockModel;

/// The Dock window's drag-and-drop destination, apart from its widget: while a drag moves over
/// the Dock it keeps the model's drop highlight on the tile that would receive it and answers
/// the drag operation the drop would perform; on release it performs the drop. Two kinds of
/// drags: library pieces of role "dockObject" (from this app only) onto a tile that takes a
/// painted object, and file drags. Nothing is kept between calls but `operation`. Main thread.
class DockDragDestination
{
public:
    /// One drag callback's input. `point` is in the coordinates of the model's tile frames.
    struct Drag
    {
        const QMimeData *data = nullptr;
        bool fromThisApp = false; // only this app's drags carry library pieces
        QPointF point;
        Qt::DropActions allowed;                    // what the source allows
        Qt::DropAction proposed = Qt::IgnoreAction; // what the source proposes
    };

    explicit DockDragDestination(DockModel &model);

    /// Told true when a drag enters, false when it leaves and after every drop.
    std::function<void(bool)> onDragActive;
    /// A rectangle in the view's coordinates in screen coordinates, for a library drop's anchor;
    /// unset: unchanged.
    std::function<QRectF(const QRectF &)> toScreen;

    /// The operation last answered for the current drag; `Qt::IgnoreAction` when none is going on.
    Qt::DropAction operation() const { return m_operation; }

    /// `onDragActive(true)`, then answers like `update`.
    Qt::DropAction enter(const Drag &drag);
    /// Moves the highlight and answers the operation the drop would perform: opening or
    /// pinning prefers Link, then Copy; the Trash prefers Move; else what the source proposed.
    /// `Qt::IgnoreAction` when nothing would be done.
    Qt::DropAction update(const Drag &drag);
    /// The drag left: no operation, no highlight, `onDragActive(false)`.
    void exit();
    /// Performs the drop and answers whether it was done; afterwards no operation, no
    /// highlight, and `onDragActive(false)` once, whatever the result.
    bool perform(const Drag &drag);

private:
    bool performDrop(const Drag &drag);

    DockModel &m_model;
    Qt::DropAction m_operation = Qt::IgnoreAction;
};

} // namespace brivel
