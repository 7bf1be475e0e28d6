// SPDX-License-Identifier: MIT
#pragma once

#include <QPointF>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QDrag;

namespace brivel {

class DesktopIconInteracting;

/// The transparent layer over a desktop icon. Reports the pointer entering and leaving through
/// `onHoverChange` and turns the mouse into the handler's actions on the item at `url`: a press
/// selects (Ctrl toggles, else Shift extends, else replaces), a second press of a double click
/// opens, a move of 3.0 px from the press drags the handler's URLs for the item out under one
/// image, a right click asks for the item's menu. The handler is held weakly: once it is
/// destroyed every action is a no-op. Draws nothing. Main thread.
class IconInteractionView final : public QWidget
{
    Q_OBJECT
public:
    /// How far (device-independent pixels) the pointer moves from the press before a drag starts.
    static constexpr double kDragThreshold = 3.0;
    /// The actions an outgoing drag offers: X drag and drop has no generic or delete.
    static constexpr Qt::DropActions kOfferedActions
        = Qt::CopyAction | Qt::LinkAction | Qt::MoveAction;

    /// Runs a prepared drag to its end and answers what the target did; the default execs it.
    using DragRunner = std::function<Qt::DropAction(QDrag &drag, Qt::DropActions offered)>;

    IconInteractionView(const QUrl &url, DesktopIconInteracting *handler,
                        std::function<void(bool)> onHoverChange, QWidget *parent = nullptr);

    const QUrl &url() const { return m_url; }
    void setUrl(const QUrl &url) { m_url = url; }
    /// Replaces the handler (null for none) and the hover callback.
    void setHandler(DesktopIconInteracting *handler);
    void setOnHoverChange(std::function<void(bool)> onHoverChange);
    /// The handler while it lives, else null.
    DesktopIconInteracting *handler() const;

    /// Replaces how drags are run (tests watch them here); unset restores the default.
    void setDragRunner(DragRunner runner);
    /// The URLs of the drag under way; empty otherwise.
    const QList<QUrl> &draggedUrls() const { return m_draggedUrls; }

    /// The item's context menu from the handler; null without an item or a live handler.
    std::unique_ptr<QMenu> contextMenu() const;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void press(QMouseEvent *event, bool isDoubleClick);
    void startDrag(const QPointF &pressInWindow, const QPointF &nowInWindow);

    QUrl m_url;
    DesktopIconInteracting *m_handler = nullptr;
    std::weak_ptr<const void> m_handlerLifetime;
    std::function<void(bool)> m_onHoverChange;
    std::optional<QPointF> m_mouseDownLocation; // window coordinates
    QList<QUrl> m_draggedUrls;
    DragRunner m_dragRunner;
};

} // namespace brivel
