// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopIconGridAccessible.h"

#include "desktop/layer/DesktopIconGrid.h"

#include <QPointer>

namespace brivel {

namespace {

// One icon on screen: a list item with the item's shown name. It has no object of its own, so it
// asks the grid each time and is invalid while the icon is not on screen.
class DesktopIconAccessible final : public QAccessibleInterface
{
public:
    DesktopIconAccessible(DesktopIconGrid *grid, const QUrl &url)
        : m_grid(grid)
        , m_url(url)
    {
    }

    bool isValid() const override { return m_grid && m_grid->isDrawn(m_url); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_grid ? m_grid->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return m_grid ? QAccessible::queryAccessibleInterface(m_grid.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !isValid())
            return {};
        const DesktopItem *item = m_grid->item(m_url);
        return item ? item->displayName : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect area = m_grid->hitRect(m_url).toAlignedRect();
        return QRect(m_grid->mapToGlobal(area.topLeft()), area.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !m_grid->isVisible();
        state.selectable = true;
        state.selected = m_grid->isSelected(m_url);
        state.focusable = m_grid->isInteractive();
        state.focused = m_grid->hasFocus() && m_grid->focusedURL() == m_url;
        return state;
    }

private:
    QPointer<DesktopIconGrid> m_grid;
    QUrl m_url;
};

DesktopIconGridAccessible::Announcer &desktopIconGridAnnouncer()
{
    static DesktopIconGridAccessible::Announcer announcer;
    return announcer;
}

QAccessibleInterface *desktopIconGridAccessibleFactory(const QString &, QObject *object)
{
    if (auto *grid = qobject_cast<DesktopIconGrid *>(object))
        return new DesktopIconGridAccessible(grid);
    return nullptr;
}

} // namespace

DesktopIconGridAccessible::DesktopIconGridAccessible(DesktopIconGrid *grid)
    : QAccessibleWidget(grid, QAccessible::List, QStringLiteral("Desktop"))
{
}

DesktopIconGridAccessible::~DesktopIconGridAccessible()
{
    for (const QAccessible::Id id : std::as_const(m_icons))
        QAccessible::deleteAccessibleInterface(id);
}

void DesktopIconGridAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(desktopIconGridAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

bool DesktopIconGridAccessible::isAnnouncing()
{
    return desktopIconGridAnnouncer() || QAccessible::isActive();
}

void DesktopIconGridAccessible::announce(QAccessibleEvent *event)
{
    if (const Announcer &announcer = desktopIconGridAnnouncer())
        announcer(event);
    else
        QAccessible::updateAccessibility(event);
}

void DesktopIconGridAccessible::setAnnouncer(Announcer announcer)
{
    desktopIconGridAnnouncer() = std::move(announcer);
}

DesktopIconGrid *DesktopIconGridAccessible::grid() const
{
    return static_cast<DesktopIconGrid *>(widget());
}

int DesktopIconGridAccessible::childCount() const
{
    return int(grid()->drawnCount());
}

QAccessibleInterface *DesktopIconGridAccessible::child(int index) const
{
    const std::optional<QUrl> url = grid()->drawnURL(index);
    return url ? iconInterface(*url) : nullptr;
}

QAccessibleInterface *DesktopIconGridAccessible::iconInterface(const QUrl &url) const
{
    if (const auto it = m_icons.constFind(url); it != m_icons.cend())
        return QAccessible::accessibleInterface(*it);
    auto *icon = new DesktopIconAccessible(grid(), url);
    m_icons.insert(url, QAccessible::registerAccessibleInterface(icon));
    return icon;
}

int DesktopIconGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    for (auto it = m_icons.cbegin(); it != m_icons.cend(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) == child)
            return int(grid()->drawnIndex(it.key()));
    }
    return -1;
}

QAccessibleInterface *DesktopIconGridAccessible::childAt(int x, int y) const
{
    const QPointF point = grid()->mapFromGlobal(QPoint(x, y));
    // The topmost icon answers, as a click there would reach it.
    for (int i = childCount() - 1; i >= 0; --i) {
        const std::optional<QUrl> url = grid()->drawnURL(i);
        if (url && grid()->hitRect(*url).contains(point))
            return iconInterface(*url);
    }
    return nullptr;
}

} // namespace brivel
