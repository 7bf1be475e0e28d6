// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopIconGridAccessible.h"

#include "desktop/layer/DesktopIconGrid.h"

namespace brivel {

namespace {

// One icon on screen: a list item with the item's shown name. It has no object of its own, so it
// asks the grid each time and is invalid while the icon is not on screen.
class DesktopIconAccessible final : public DrawnItemAccessible<DesktopIconGrid>
{
public:
    DesktopIconAccessible(DesktopIconGrid *grid, const QUrl &url)
        : DrawnItemAccessible(grid)
        , m_url(url)
    {
    }

    bool isValid() const override { return m_view && m_view->isDrawn(m_url); }
    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !isValid())
            return {};
        const DesktopItem *item = m_view->item(m_url);
        return item ? item->displayName : QString();
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect area = m_view->hitRect(m_url).toAlignedRect();
        return QRect(m_view->mapToGlobal(area.topLeft()), area.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !m_view->isVisible();
        state.selectable = true;
        state.selected = m_view->isSelected(m_url);
        state.focusable = m_view->isInteractive();
        state.focused = m_view->hasFocus() && m_view->focusedURL() == m_url;
        return state;
    }

private:
    QUrl m_url;
};

DesktopIconGridAccessible::Announcer &desktopIconGridAnnouncer()
{
    static DesktopIconGridAccessible::Announcer announcer;
    return announcer;
}

} // namespace

DesktopIconGridAccessible::DesktopIconGridAccessible(DesktopIconGrid *grid)
    : QAccessibleWidget(grid, QAccessible::List, QStringLiteral("Desktop"))
{
}

DesktopIconGridAccessible::~DesktopIconGridAccessible() = default;

void DesktopIconGridAccessible::install()
{
    installAccessibleFactory<DesktopIconGrid, DesktopIconGridAccessible>();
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
    return m_icons.interfaceFor(url, [&] { return new DesktopIconAccessible(grid(), url); });
}

int DesktopIconGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const std::optional<QUrl> url = m_icons.keyOf(child);
    return url ? int(grid()->drawnIndex(*url)) : -1;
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
