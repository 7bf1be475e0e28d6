// SPDX-License-Identifier: MIT
#pragma once

#include "ui/DrawnItemAccessible.h"

#include <QAccessibleWidget>
#include <QUrl>

#include <functional>

namespace brivel {

class DesktopIconGrid;

/// What assistive technologies see of the desktop's icons: a list whose items are the icons on
/// screen, in drawing order, each named by the item's shown name, standing where its icon takes
/// clicks and selected as the grid shows it. An item's interface keeps only its URL and asks the
/// grid on every call, so it is invalid once its icon left the screen (and valid again if it
/// comes back). `install` registers the factory that gives every DesktopIconGrid this interface;
/// once per process is enough. Main thread.
class DesktopIconGridAccessible final : public QAccessibleWidget
{
public:
    explicit DesktopIconGridAccessible(DesktopIconGrid *grid);
    ~DesktopIconGridAccessible() override;

    static void install();
    using Announcer = std::function<void(QAccessibleEvent *event)>;
    /// Whether the grids tell of their changes: while a screen reader runs, so nothing is spent
    /// without one, or while an announcer is set.
    static bool isAnnouncing();
    /// Where a grid's change goes: QAccessible::updateAccessibility, or the announcer.
    static void announce(QAccessibleEvent *event);
    /// Replaces where the grids' changes go, screen reader or not (tests watch them here);
    /// unset restores QAccessible.
    static void setAnnouncer(Announcer announcer);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    /// The interface of the icon of `url`, made on first request.
    QAccessibleInterface *iconInterface(const QUrl &url) const;

private:
    DesktopIconGrid *grid() const;

    /// The icons' interfaces by URL.
    mutable DrawnItemInterfaces<QUrl> m_icons;
};

} // namespace brivel
