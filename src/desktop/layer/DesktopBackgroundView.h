// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopGridLayout.h"
#include "desktop/items/SelectionMode.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace brivel {

class DesktopItemActions;

/// The bare wallpaper behind the icons of the primary display: a press there deselects (in
/// replace mode), a drag of 4 points or more draws the marquee through the item actions
/// (Shift extends the selection the drag started from, Ctrl flips it), every release is reported
/// as a wallpaper click (and handed to the actions' reveal controller), and a right click opens
/// the empty desktop's menu. Coordinates are the view's own, top-left origin, as the grid's.
/// Main thread.
class DesktopBackgroundView final : public QWidget
{
    Q_OBJECT
public:
    /// A move shorter than this from the press is still a click.
    static constexpr double kMarqueeThreshold = 4;

    explicit DesktopBackgroundView(QWidget *parent = nullptr);

    /// Both may be replaced at any time; without either the view only reports clicks.
    void setActions(DesktopItemActions *actions) { m_actions = actions; }
    void setGridSource(std::function<DesktopGridLayout()> layout) { m_layout = std::move(layout); }

    /// The relative point of `point` in a view of `size`: each coordinate divided by the
    /// extent (at least 1), so it stays finite for an empty view.
    static QPointF relativePoint(QPointF point, QSizeF size);
    /// The empty desktop's menu for a right click at `point`: the actions' background menu for
    /// the current grid; null without actions or a grid. The caller owns it.
    std::unique_ptr<QMenu> contextMenu(QPointF point) const;

Q_SIGNALS:
    /// A press on bare wallpaper was released: its click count, whether Shift, Ctrl, Alt or
    /// Meta was held, and whether it became a marquee drag.
    void wallpaperClicked(int clickCount, bool hasModifiers, bool isDrag);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void press(QMouseEvent *event, int clickCount);

    DesktopItemActions *m_actions = nullptr;
    std::function<DesktopGridLayout()> m_layout;
    std::optional<QPointF> m_start;
    SelectionMode m_mode = SelectionMode::Replace;
    bool m_isDragging = false;
    int m_clickCount = 1;
    bool m_hasModifiers = false;
};

} // namespace brivel
