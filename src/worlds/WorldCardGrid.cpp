// SPDX-License-Identifier: MIT
#include "worlds/WorldCardGrid_p.h"

#include "worlds/WorldsController.h"
#include "worlds/WorldsGridView.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QSet>

#include <algorithm>

namespace brivel {

WorldCardGrid::WorldCardGrid(WorldsController *worlds, WorldsGridView *grid, WorldCardSeams seams,
                             QWidget *parent)
    : QWidget(parent)
    , m_controller(worlds)
    , m_grid(grid)
    , m_seams(std::move(seams))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

WorldCardGrid::~WorldCardGrid() = default;

void WorldCardGrid::setWorlds(const QList<World> &worlds)
{
    QSet<QString> kept;
    for (const World &world : worlds)
        kept.insert(world.id);
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (kept.contains(it.key())) {
            ++it;
            continue;
        }
        // The card may be the one whose menu removed its world.
        it.value()->hide();
        it.value()->deleteLater();
        it = m_cards.erase(it);
    }
    m_worlds = worlds;
    for (const World &world : std::as_const(m_worlds)) {
        if (WorldCard *card = m_cards.value(world.id))
            card->setWorld(world);
    }
    updateGeometry();
    placeCards();
    realizeVisible();
}

QList<WorldCard *> WorldCardGrid::cards() const
{
    QList<WorldCard *> made;
    for (const World &world : m_worlds) {
        if (WorldCard *card = m_cards.value(world.id))
            made.append(card);
    }
    return made;
}

void WorldCardGrid::realizeVisible()
{
    if (!isVisible() || !m_controller)
        return;
    const QRect seen = visibleRegion().boundingRect();
    if (seen.isEmpty())
        return;
    // One row beyond what shows, so that a small scroll finds its cards ready.
    const int rowStep = WorldCard::heightFor(columnWidth(width()), font()) + gap;
    const QRect wanted = seen.adjusted(0, -rowStep, 0, rowStep);
    for (qsizetype i = 0; i < m_worlds.size(); ++i) {
        const World &world = m_worlds[i];
        if (m_cards.contains(world.id) || !cellRect(i).intersects(wanted))
            continue;
        auto *card = new WorldCard(world, m_controller, m_grid, m_seams, this);
        card->setGeometry(cellRect(i));
        card->show();
        m_cards.insert(world.id, card);
    }
}

void WorldCardGrid::refreshLivingControls()
{
    for (WorldCard *card : std::as_const(m_cards))
        card->refreshLivingControl();
}

int WorldCardGrid::columnCount(int width) const
{
    return std::max(1, (width + gap) / (minimumColumn + gap));
}

int WorldCardGrid::columnWidth(int width) const
{
    const int columns = columnCount(width);
    return std::max(minimumColumn, (width - (columns - 1) * gap) / columns);
}

QRect WorldCardGrid::cellRect(qsizetype index) const
{
    const int columns = columnCount(width());
    const int cell = columnWidth(width());
    const int cardHeight = WorldCard::heightFor(cell, font());
    const int column = int(index % columns);
    const int row = int(index / columns);
    // Whole points per column: what the division leaves over is split either side.
    const int left = std::max(0, (width() - (columns * cell + (columns - 1) * gap)) / 2);
    return {left + column * (cell + gap), row * (cardHeight + gap), cell, cardHeight};
}

int WorldCardGrid::heightForWidth(int width) const
{
    if (m_worlds.isEmpty())
        return 0;
    const int columns = columnCount(width);
    const int rows = int((m_worlds.size() + columns - 1) / columns);
    return rows * WorldCard::heightFor(columnWidth(width), font()) + (rows - 1) * gap;
}

QSize WorldCardGrid::sizeHint() const
{
    const int width = 2 * minimumColumn + gap;
    return {width, heightForWidth(width)};
}

void WorldCardGrid::placeCards()
{
    for (qsizetype i = 0; i < m_worlds.size(); ++i) {
        if (WorldCard *card = m_cards.value(m_worlds[i].id))
            card->setGeometry(cellRect(i));
    }
}

void WorldCardGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCards();
    realizeVisible();
}

void WorldCardGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followEnclosingScrollAreas();
    realizeVisible();
}

bool WorldCardGrid::eventFilter(QObject *watched, QEvent *event)
{
    // A taller window shows more of the grid without moving or resizing it.
    if (event->type() == QEvent::Resize)
        realizeVisible();
    return QWidget::eventFilter(watched, event);
}

void WorldCardGrid::followEnclosingScrollAreas()
{
    for (QWidget *above = parentWidget(); above; above = above->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(above);
        if (!area || m_followed.contains(area))
            continue;
        m_followed.append(area);
        connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
                &WorldCardGrid::realizeVisible);
        area->viewport()->installEventFilter(this);
    }
}

} // namespace brivel
