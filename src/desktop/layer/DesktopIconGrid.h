// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopGridLayout.h"
#include "desktop/items/DesktopItem.h"
#include "desktop/layer/DesktopStyle.h"
#include "symbols/ThemedIcon.h"

#include <QHash>
#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QPropertyAnimation;

namespace brivel {

class DesktopIconInteracting;
class DesktopIconView;

/// The Desktop items' icons on the world's grid: one icon per placed item in its cell, surplus
/// items piled on the grid's overflow slot (none without one), icons gliding to a changed cell.
/// Keeps no state beyond its icons, which it keys by URL so hover survives a refresh; takes no
/// clicks of its own (they fall through to what lies behind). Main thread.
class DesktopIconGrid final : public QWidget
{
    Q_OBJECT
public:
    /// How long an icon glides (ease in and out) to a new cell.
    static constexpr int kGlideMs = 350;

    struct Content
    {
        DesktopGridLayout layout;
        QList<DesktopItem> items;                // in the store's order
        QHash<QString, GridSlot> pinnedSlots;    // by item name
        std::function<ThemedIcon(const DesktopItem &)> icon;
        std::function<bool(const QUrl &)> isSelected;
        DesktopIconInteracting *handler = nullptr; // null: inert icons (previews)
        std::optional<QUrl> renamingURL;
    };

    /// The cell of every item that gets an icon, in `items` order.
    static QList<std::pair<DesktopItem, QRectF>> placedCells(const DesktopGridLayout &layout,
                                                             const QList<DesktopItem> &items,
                                                             const QHash<QString, GridSlot> &pinned);

    explicit DesktopIconGrid(QWidget *parent = nullptr);
    ~DesktopIconGrid() override;

    /// Lays the icons out again from `content` drawn in `style`. Icons whose cell changed glide
    /// there unless `animated` is false (the first layout places them at once).
    void setContent(const Content &content, const DesktopStyle &style, bool animated = true);

    DesktopIconView *iconFor(const QUrl &url) const { return m_icons.value(url); }
    QList<DesktopIconView *> icons() const { return m_icons.values(); }
    /// The cell each icon is in (or gliding to).
    std::optional<QRectF> cellFor(const QUrl &url) const;

    /// An icon's floating label changed (its text, its fade, its place) within `area` (grid
    /// coordinates; empty: anywhere): the labels there, drawn above every icon so that one
    /// hanging into the next row stays readable, are drawn again.
    void floatingLabelsChanged(const QRect &area = QRect());

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class FloatingLabels;

    QList<DesktopIconView *> m_order; // the icons in the items' order
    FloatingLabels *m_floatingLabels = nullptr;
    QHash<QUrl, DesktopIconView *> m_icons;
    QHash<QUrl, QRectF> m_cells;
    QHash<QUrl, QPropertyAnimation *> m_glides;
};

} // namespace brivel
