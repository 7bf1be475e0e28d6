// SPDX-License-Identifier: MIT
#pragma once

#include "worlds/FeaturedWorlds.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace brivel {

class FeaturedWorldTile;

/// The featured worlds as tiles, one per entry of the model, in its order; clicking a tile applies
/// it. Row form: a horizontally scrolling row of tiles 12 pt apart, nothing else. Grid form:
/// "Featured worlds", the model's notice in orange when there is one, then as many columns at
/// least `tileWidth` wide (12 pt apart) as fit, sharing the spare width, rows 12 pt apart, tiles
/// centred in their cells. While a tile applies every tile is disabled and only that one shows the
/// spinner. Follows the model's entries, applying state, notice and thumbnail revision. Main
/// thread; keeps no state of its own.
class FeaturedWorldsView final : public QWidget
{
    Q_OBJECT
public:
    /// `featured` must outlive the view.
    FeaturedWorldsView(FeaturedWorlds *featured, double tileWidth, bool isRow,
                       QWidget *parent = nullptr);
    ~FeaturedWorldsView() override;

    FeaturedWorlds *featured() const { return m_featured; }
    double tileWidth() const { return m_tileWidth; }
    bool isRow() const { return m_isRow; }

    /// The tiles, in the order of the entries.
    const QList<FeaturedWorldTile *> &tiles() const { return m_tiles; }
    /// The grid's column count at its current width (1 for the row form).
    int columnCount() const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildTiles();
    void refreshTiles();
    void refreshNotice();
    void placeGridTiles();
    int gridColumns(int width) const;
    int gridHeight(int width) const;
    int rowHeight() const;

    QPointer<FeaturedWorlds> m_featured;
    double m_tileWidth = 0;
    bool m_isRow = false;
    QList<FeaturedWorldTile *> m_tiles;
    QScrollArea *m_scroll = nullptr; // row form
    QWidget *m_rowContent = nullptr; // row form
    QLabel *m_title = nullptr;       // grid form
    QLabel *m_notice = nullptr;      // grid form
    QWidget *m_grid = nullptr;       // grid form
};

} // namespace brivel
