// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopGridLayout.h"
#include "library/LibraryDrop.h"

#include <QWidget>

#include <optional>

class QMimeData;

namespace brivel {

class DesktopRootView;
class DesktopWindowModel;

/// A desktop window's content: its root view, and the desktop as a drop target. Only the
/// primary display's desktop takes drops: files (moved or copied as the item actions decide,
/// the answer found on entering kept while moving) and, from drags started in this app, library
/// pieces ("desktopItem" ones only over an icon, "desktop" ones anywhere). Points are the
/// view's, top-left origin, as the grid's. Main thread; the model outlives it.
class DesktopHostingView final : public QWidget
{
    Q_OBJECT
public:
    /// One moment of a drag over the desktop.
    struct Drag
    {
        const QMimeData *data = nullptr;
        bool fromThisApp = false; // only this app's drags carry library pieces
        QPointF point;
        Qt::DropActions allowed;
    };

    explicit DesktopHostingView(DesktopWindowModel &model, QWidget *parent = nullptr);
    ~DesktopHostingView() override;

    DesktopRootView *rootView() const { return m_root; }
    /// The operation last answered; none before a drag and after a drop or exit.
    Qt::DropAction proposedOperation() const { return m_proposed; }

    Qt::DropAction enter(const Drag &drag);
    /// Library pieces are asked again at each point; files keep the operation found on entering.
    Qt::DropAction update(const Drag &drag);
    void exit() { m_proposed = Qt::IgnoreAction; }
    /// Carries the drop out and answers whether it was done; afterwards no operation.
    bool perform(const Drag &drag);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::optional<LibraryDrop::Payload> libraryPayload(const Drag &drag) const;
    Qt::DropAction operationFor(const Drag &drag) const;
    bool performDrop(const Drag &drag);
    DesktopGridLayout grid() const;

    DesktopWindowModel &m_model;
    DesktopRootView *m_root = nullptr;
    Qt::DropAction m_proposed = Qt::IgnoreAction;
};

} // namespace brivel
