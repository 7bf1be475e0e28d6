// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/World.h"
#include "worlds/WorldCard.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;

namespace brivel {

class WorldsController;
class WorldsGridView;

/// The cards of WorldsGridView in a flow grid: as many columns at least `minimumColumn` wide as
/// fit (12 points apart) sharing the whole width, rows 12 points apart. Cards are made only when
/// their cell comes into view (realizeVisible, on every scroll of a scroll area the grid lies in)
/// and are kept by world id: a world that stays in the
/// list keeps its card, which takes the new copy of the world. Main thread.
class WorldCardGrid final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int minimumColumn = 150;
    static constexpr int gap = 12;

    WorldCardGrid(WorldsController *worlds, WorldsGridView *grid, WorldCardSeams seams,
                  QWidget *parent = nullptr);
    ~WorldCardGrid() override;

    const QList<World> &worlds() const { return m_worlds; }
    void setWorlds(const QList<World> &worlds);
    /// The cards made so far, in the order of the worlds.
    QList<WorldCard *> cards() const;
    /// Makes the cards whose cells meet the part of the grid on screen, and the next row.
    void realizeVisible();
    void refreshLivingControls();

    int columnCount(int width) const;
    /// The cell of the `index`th world at the current width.
    QRect cellRect(qsizetype index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    int columnWidth(int width) const;
    void placeCards();
    void followEnclosingScrollAreas();

    QPointer<WorldsController> m_controller;
    QPointer<WorldsGridView> m_grid;
    WorldCardSeams m_seams;
    QList<World> m_worlds;
    QHash<QString, WorldCard *> m_cards;
    QList<QPointer<QAbstractScrollArea>> m_followed;
};

} // namespace brivel
