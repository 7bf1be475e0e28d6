// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopIconGrid.h"

#include "desktop/items/DesktopNavigation.h"
#include "desktop/layer/DesktopIconView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPropertyAnimation>

namespace brivel {

QList<std::pair<DesktopItem, QRectF>>
DesktopIconGrid::placedCells(const DesktopGridLayout &layout, const QList<DesktopItem> &items,
                             const QHash<QString, GridSlot> &pinned)
{
    QStringList names;
    names.reserve(items.size());
    for (const DesktopItem &item : items)
        names.append(item.name);
    const GridAssignment assignment = layout.place(names, pinned);
    // The icons stand exactly where selection and arrow keys look for them. The frame map keeps
    // the items' order and skips only the unplaced, so the two lists are walked together.
    const DesktopNavigation::FrameMap frames = DesktopNavigation::frames(items, assignment, layout);
    QList<std::pair<DesktopItem, QRectF>> cells;
    cells.reserve(frames.size());
    qsizetype next = 0;
    for (const DesktopItem &item : items) {
        if (next < frames.size() && frames.at(next).first == item.url)
            cells.append({item, frames.at(next++).second});
    }
    return cells;
}

/// The icons' floating labels, over all the icons and taking no clicks: a label that hangs
/// into the row below would otherwise be hidden under the icon there.
class DesktopIconGrid::FloatingLabels final : public QWidget
{
public:
    explicit FloatingLabels(DesktopIconGrid *grid)
        : QWidget(grid)
        , m_grid(grid)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("desktopFloatingLabels"));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const DesktopIconView *view : std::as_const(m_grid->m_order)) {
            // A label lies within its icon's frame; hidden icons are on their way out.
            if (view->isHidden() || !event->rect().intersects(view->geometry()))
                continue;
            painter.save();
            painter.translate(view->pos());
            view->paintLabel(painter);
            painter.restore();
        }
    }

private:
    DesktopIconGrid *m_grid;
};

DesktopIconGrid::DesktopIconGrid(QWidget *parent)
    : QWidget(parent)
    , m_floatingLabels(new FloatingLabels(this))
{
    setObjectName(QStringLiteral("desktopIconGrid"));
    m_floatingLabels->show();
}

void DesktopIconGrid::floatingLabelsChanged(const QRect &area)
{
    if (area.isEmpty())
        m_floatingLabels->update();
    else
        m_floatingLabels->update(area);
}

void DesktopIconGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_floatingLabels->setGeometry(rect());
}

DesktopIconGrid::~DesktopIconGrid() = default;

std::optional<QRectF> DesktopIconGrid::cellFor(const QUrl &url) const
{
    const auto found = m_cells.constFind(url);
    return found == m_cells.constEnd() ? std::nullopt : std::optional(*found);
}

void DesktopIconGrid::setContent(const Content &content, const DesktopStyle &style, bool animated)
{
    const QList<std::pair<DesktopItem, QRectF>> cells
        = placedCells(content.layout, content.items, content.pinnedSlots);
    QHash<QUrl, DesktopIconView *> kept;
    QHash<QUrl, QRectF> keptCells;
    QList<DesktopIconView *> order;
    for (const auto &[item, cell] : cells) {
        const ThemedIcon icon = content.icon ? content.icon(item) : ThemedIcon();
        const bool selected = content.isSelected && content.isSelected(item.url);
        const bool renaming = content.renamingURL && *content.renamingURL == item.url;
        const QRect frame = DesktopIconView::frameForCell(cell, style).toAlignedRect();
        DesktopIconView *view = m_icons.take(item.url);
        if (!view) {
            view = new DesktopIconView(item, icon, selected, content.handler, renaming, style, this);
            view->setGeometry(frame);
            view->show();
        } else {
            view->setItem(item);
            view->setIcon(icon);
            view->setSelected(selected);
            view->setRenaming(renaming);
            view->setStyle(style);
            if (m_cells.value(item.url) != cell) {
                QPropertyAnimation *glide = m_glides.value(item.url);
                if (!glide) {
                    glide = new QPropertyAnimation(view, "geometry", view);
                    glide->setDuration(kGlideMs);
                    glide->setEasingCurve(QEasingCurve::InOutCubic);
                    m_glides.insert(item.url, glide);
                }
                glide->stop();
                if (animated) {
                    glide->setStartValue(view->geometry());
                    glide->setEndValue(frame);
                    glide->start();
                } else {
                    view->setGeometry(frame);
                }
            } else if (!m_glides.value(item.url)
                       || m_glides.value(item.url)->state() != QAbstractAnimation::Running) {
                view->setGeometry(frame); // metrics of the label may have changed
            }
        }
        // Later items are drawn over earlier ones, so an overflow pile shows its last item.
        view->raise();
        kept.insert(item.url, view);
        keptCells.insert(item.url, cell);
        order.append(view);
    }
    m_order = order;
    // The floating labels go over the icons, and a name being edited over everything.
    m_floatingLabels->setGeometry(rect()); // a grid not shown yet has had no resize event
    m_floatingLabels->raise();
    m_floatingLabels->update();
    for (DesktopIconView *view : std::as_const(order)) {
        if (DesktopRenameField *field = view->renameField(); field && field->parentWidget() == this)
            field->raise();
    }
    for (auto it = m_icons.cbegin(); it != m_icons.cend(); ++it) {
        m_glides.remove(it.key());
        // The icon may be the one asking (its rename or its click): let it finish first.
        it.value()->hide();
        it.value()->deleteLater();
    }
    m_icons = kept;
    m_cells = keptCells;
    for (auto it = m_glides.begin(); it != m_glides.end();) {
        if (m_icons.contains(it.key()))
            ++it;
        else
            it = m_glides.erase(it);
    }
}

} // namespace brivel
