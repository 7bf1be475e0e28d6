// SPDX-License-Identifier: MIT
#pragma once

#include "ui/DrawnItemAccessible.h"

#include <QAccessibleWidget>

namespace brivel {

class DockRootView;

/// What assistive technologies see of the Dock's canvas: one button per tile, named by the
/// tile's label and standing where the tile is drawn, in the row's order. `install` registers
/// the factory that gives every DockRootView this interface; once per process is enough.
/// Main thread.
class DockRootAccessible final : public QAccessibleWidget
{
public:
    explicit DockRootAccessible(DockRootView *view);
    ~DockRootAccessible() override;

    static void install();

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

private:
    DockRootView *view() const;

    /// The tiles' interfaces by tile id.
    mutable DrawnItemInterfaces<QString> m_tiles;
};

} // namespace brivel
