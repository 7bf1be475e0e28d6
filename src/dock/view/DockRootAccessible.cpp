// SPDX-License-Identifier: MIT
#include "dock/view/DockRootAccessible.h"

#include "dock/view/DockRootView.h"

namespace brivel {

namespace {

// One tile of the canvas: a button with the tile's label. It has no object of its own, so it
// asks the canvas for the tile each time and is invalid once the tile left the row.
class DockTileAccessible final : public DrawnItemAccessible<DockRootView>
{
public:
    DockTileAccessible(DockRootView *view, const QString &tileId)
        : DrawnItemAccessible(view)
        , m_tileId(tileId)
    {
    }

    bool isValid() const override { return cell() != nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        const DockView::Cell *tile = cell();
        if (!tile || kind != QAccessible::Name)
            return {};
        return tile->tile.shownName();
    }
    QRect rect() const override
    {
        if (!m_view || !cell())
            return {};
        const QRectF frame = m_view->drawnFrame(m_tileId);
        return QRect(m_view->mapToGlobal(frame.topLeft().toPoint()), frame.size().toSize());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !m_view || !m_view->isVisible();
        return state;
    }

private:
    const DockView::Cell *cell() const
    {
        if (!m_view)
            return nullptr;
        for (const DockView::Cell &cell : m_view->rowLayout().cells) {
            if (cell.tile.id == m_tileId)
                return &cell;
        }
        return nullptr;
    }

    QString m_tileId;
};

} // namespace

DockRootAccessible::DockRootAccessible(DockRootView *view)
    : QAccessibleWidget(view, QAccessible::ToolBar, QStringLiteral("Dock"))
{
}

DockRootAccessible::~DockRootAccessible() = default;

void DockRootAccessible::install()
{
    installAccessibleFactory<DockRootView, DockRootAccessible>();
}

DockRootView *DockRootAccessible::view() const
{
    return static_cast<DockRootView *>(widget());
}

int DockRootAccessible::childCount() const
{
    return int(view()->rowLayout().cells.size());
}

QAccessibleInterface *DockRootAccessible::child(int index) const
{
    const QList<DockView::Cell> &cells = view()->rowLayout().cells;
    if (index < 0 || index >= cells.size())
        return nullptr;
    const QString &tileId = cells.at(index).tile.id;
    return m_tiles.interfaceFor(tileId, [&] { return new DockTileAccessible(view(), tileId); });
}

int DockRootAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (int i = 0; i < childCount(); ++i) {
        if (this->child(i) == child)
            return i;
    }
    return -1;
}

QAccessibleInterface *DockRootAccessible::childAt(int x, int y) const
{
    const QPointF point = view()->mapFromGlobal(QPoint(x, y));
    const QList<DockView::Cell> &cells = view()->rowLayout().cells;
    for (int i = 0; i < cells.size(); ++i) {
        if (view()->drawnFrame(cells.at(i).tile.id).contains(point))
            return child(i);
    }
    return nullptr;
}

} // namespace brivel
