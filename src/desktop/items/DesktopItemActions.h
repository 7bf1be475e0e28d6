// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopGridLayout.h"
#include "desktop/items/DesktopIconInteracting.h"
#include "desktop/items/DesktopItem.h"
#include "desktop/items/DesktopKeyCommand.h"
#include "desktop/items/SelectionMode.h"
#include "library/LibraryDrop.h"

#include <QMenu>
#include <QRectF>
#include <QSet>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace brivel {

class DesktopSelection;

/// The Desktop items' actions as the desktop layer uses them: carrying out a key command on the
/// current selection, the icons' clicks and renames, the background's marquee and drops on the
/// desktop. The full
/// controller comes with the Desktop items; until then every action but `perform` does nothing,
/// there is no selection and every drop is refused. Main thread.
class DesktopItemActions : public DesktopIconInteracting
{
public:
    ~DesktopItemActions() override = default;

    /// Carries `command` out on the current selection, `grid` being the primary display's grid.
    virtual void perform(const DesktopKeyCommand &command, const DesktopGridLayout &grid) = 0;

    /// The selection the actions work on; null without one.
    virtual DesktopSelection *selection() const { return nullptr; }
    /// The selection a marquee drag started from, which `extend` and `toggle` apply to.
    virtual void setMarqueeBase(const QSet<QUrl> &urls) { Q_UNUSED(urls); }
    /// Stores `marquee` (view coordinates) as the selection's marquee and selects, by `mode`
    /// against the marquee base, the items whose icon frames in `grid` it touches.
    virtual void updateMarquee(SelectionMode mode, const DesktopGridLayout &grid,
                               const QRectF &marquee)
    {
        Q_UNUSED(mode);
        Q_UNUSED(grid);
        Q_UNUSED(marquee);
    }

    /// Takes a library piece and the item it was dropped on (none for the bare desktop) and
    /// answers whether the piece was used. Unset: every library piece is refused.
    std::function<bool(const LibraryDrop &, const std::optional<DesktopItem> &)> onLibraryDrop;
    /// Whether a library piece of `role` may land at `point` of `grid`.
    virtual bool canDropLibraryItem(LibraryDrop::Role role, const DesktopGridLayout &grid,
                                    QPointF point) const
    {
        Q_UNUSED(role);
        Q_UNUSED(grid);
        Q_UNUSED(point);
        return false;
    }
    /// What dropping `urls` would do, within what the source allows: move, copy or nothing.
    virtual Qt::DropAction dropOperation(const QList<QUrl> &urls, Qt::DropActions allowed) const
    {
        Q_UNUSED(urls);
        Q_UNUSED(allowed);
        return Qt::IgnoreAction;
    }
    /// Imports `urls` to the slot of `grid` under `point`; answers whether anything was done.
    virtual bool handleDrop(const QList<QUrl> &urls, const DesktopGridLayout &grid, QPointF point)
    {
        Q_UNUSED(urls);
        Q_UNUSED(grid);
        Q_UNUSED(point);
        return false;
    }
    /// The item whose icon in `grid` lies under `point`, with that icon's frame.
    virtual std::optional<std::pair<DesktopItem, QRectF>> itemAtPoint(const DesktopGridLayout &grid,
                                                                      QPointF point) const
    {
        Q_UNUSED(grid);
        Q_UNUSED(point);
        return std::nullopt;
    }

    void select(const QUrl &, SelectionMode) override { }
    void open(const QUrl &) override { }
    QList<QUrl> urlsToDrag(const QUrl &url) override { return {url}; }
    std::optional<PaintedImage> dragImage(const QList<QUrl> &) override { return std::nullopt; }
    void dragEnded(const QList<QUrl> &, quint32) override { }
    std::unique_ptr<QMenu> itemMenu(const QUrl &) override { return nullptr; }
    bool commitRename(const QUrl &, const QString &) override { return true; }
    void endRename() override { }
};

} // namespace brivel
