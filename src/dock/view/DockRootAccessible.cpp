// SPDX-License-Identifier: MIT
#include "dock/view/DockRootAccessible.h"

#include "dock/view/DockRootView.h"

namespace brivel {

namespace {

// One tile of the canvas: a button with the tile's label. It has no object of its own, so it
// asks the canvas for the tile each time and is invalid once the tile left the row.
class DockTileAccessible final : public QAccessibleInterface
{
public:
    DockTileAccessible(DockRootView *view, const QString &tileId)
        : m_view(view)
        , m_tileId(tileId)
    {
    }

    bool isValid() const override { return cell() != nullptr; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_view ? m_view->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        const DockView::Cell *tile = cell();
        if (!tile || kind != QAccessible::Name)
            return {};
        return tile->tile.shownName();
    }
    void setText(QAccessible::Text, const QString &) override {}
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

    QPointer<DockRootView> m_view;
    QString m_tileId;
};

QAccessibleInterface *dockRootAccessibleFactory(const QString &, QObject *object)
{
    if (auto *view = qobject_cast<DockRootView *>(object))
        return new DockRootAccessible(view);
    return nullptr;
}

} // namespace

DockRootAccessible::DockRootAccessible(DockRootView *view)
    : QAccessibleWidget(view, QAccessible::ToolBar, QStringLiteral("Dock"))
{
}

DockRootAccessible::~DockRootAccessible()
{
    for (const QAccessible::Id id : std::as_const(m_tiles))
        QAccessible::deleteAccessibleInterface(id);
}

void DockRootAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(dockRootAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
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
    if (const auto it = m_tiles.constFind(tileId); it != m_tiles.cend())
        return QAccessible::accessibleInterface(*it);
    auto *tile = new DockTileAccessible(view(), tileId);
    m_tiles.insert(tileId, QAccessible::registerAccessibleInterface(tile));
    return tile;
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
