// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryGroup.h"
#include "library/LibraryItem.h"
#include "library/LibraryWorld.h"
#include "library/window/LibraryActions.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;
class QStackedLayout;

namespace brivel {

class FeaturedWorlds;
class LibraryBrowserModel;
class LibraryDeleteConfirmation;
class LibraryEmptyState;
class LibraryGroupHeader;
class LibraryScroll;
class LibraryThumbnails;
class LibraryTile;
class LibraryWorldCard;

/// The Library window's content column between the header and the footer: what the browser
/// model's section, world filter and search show.
/// - Worlds: a scrolling grid of world cards (2 × tile size wide); choosing one calls
///   `selectWorld`. An empty library gives an empty scrolling area.
/// - Any other section: the featured row (All, no filter, no search, a featured model with
///   entries and a row factory), then the groups of `LibraryBrowserModel::groups`, each with its
///   header in All only, its wallpapers and living loops at 2 × tile size, then its other pieces
///   at tile size; 28 points of padding, 20 between columns and between a group's parts, 36
///   between rows and groups. With no piece and no featured row: `LibraryEmptyState`.
/// The grid is lazy: only the rows within half a viewport of the visible area have widgets, and
/// tiles leaving that band are reused for pieces entering it (a reused tile starts unhovered).
/// A press selects a piece, a double click selects it and opens its details (`openDetail`), a
/// drag carries `LibraryDrop::mimeData`, the star toggles the favourite mark, and the context
/// menu offers Show Details, Use for (a submenu of the Dock's apps), Use in This World, the
/// favourite toggle and, after a divider, "Delete…", which asks through `deleteConfirmation()`.
/// The view writes `columns` (from its viewport's width and the tile size, only on a change) and
/// scrolls a newly selected piece into view.
///
/// The window connects: nothing is required, every change goes through the model. It places the
/// detail panel beside this view and routes the panel's delete to `deleteConfirmation().ask`.
/// The scroll area takes the keyboard focus but leaves the arrows, Space, Return and Escape to
/// the window: they travel up from this view to its parents. Main thread.
class LibraryGridView final : public QWidget
{
    Q_OBJECT
public:
    /// Makes the featured row for `featured` at a tile width of `tileWidth` points.
    using FeaturedRowFactory = std::function<QWidget *(FeaturedWorlds &featured, double tileWidth)>;
    enum class Content {
        Pieces,
        WorldCards,
        EmptyState
    };

    /// `model` and `thumbnails` must outlive the view; `featured` may be null (no featured row),
    /// and so may the factory.
    LibraryGridView(LibraryBrowserModel &model, LibraryThumbnails &thumbnails,
                    LibraryActions actions, FeaturedWorlds *featured = nullptr,
                    FeaturedRowFactory featuredRow = {}, QWidget *parent = nullptr);
    ~LibraryGridView() override;

    /// Tiles per row for keyboard moves in a grid area `width` points wide: the whole part of
    /// (width − 56 + 20) ÷ (tileSize + 20), at least 1.
    static int columnCount(double width, double tileSize);

    Content content() const { return m_content; }
    LibraryScroll *scroll() const { return m_scroll; }
    /// The empty state while it is shown, else null.
    LibraryEmptyState *emptyState() const;
    /// The featured row while it is shown, else null.
    QWidget *featuredRow() const;
    /// The widgets built now, in layout order.
    QList<LibraryTile *> tiles() const;
    QList<LibraryGroupHeader *> groupHeaders() const;
    QList<LibraryWorldCard *> worldCards() const;
    /// The built tile of the piece `id`; null when its row is not near the visible area.
    LibraryTile *tile(const QString &id) const;
    /// Where the piece `id` is laid, in the scrolled content's coordinates; none when not shown.
    std::optional<QRectF> cellRect(const QString &id) const;
    /// The content's whole height in points.
    double contentHeight() const { return m_contentHeight; }

    /// The context menu of `item`; the caller owns it.
    QMenu *makeMenu(const LibraryItem &item, QWidget *parent = nullptr);
    LibraryDeleteConfirmation &deleteConfirmation() { return *m_deleteConfirmation; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Cell
    {
        enum class Kind {
            Header,
            Tile,
            Card
        };
        Kind kind = Kind::Tile;
        QRectF rect;
        int index = 0; // into m_items, m_headers or m_worlds
    };
    struct Row
    {
        double top = 0;
        double bottom = 0;
        int first = 0; // cells [first, end)
        int end = 0;
    };
    struct Heading
    {
        QString title;
        int count = 0;
    };

    void relayout();
    void layPieces(double width);
    void layWorlds(double width);
    void layGrid(const QList<int> &pieces, double columnWidth, double width, double &y);
    void updateBuilt();
    void refreshThumbnails();
    void refreshSelection();
    void scrollToSelection();
    bool showsFeaturedRow() const;
    void placeFeaturedRow(double width, double &y);
    std::optional<QImage> thumbnail(const LibraryItem &item) const;
    LibraryTile *makeTile(const LibraryItem &item);
    void startDrag(const LibraryItem &item);

    LibraryBrowserModel &m_model;
    LibraryThumbnails &m_thumbnails;
    LibraryActions m_actions;
    QPointer<FeaturedWorlds> m_featured;
    FeaturedRowFactory m_featuredRowFactory;
    LibraryDeleteConfirmation *m_deleteConfirmation = nullptr;

    Content m_content = Content::Pieces;
    QStackedLayout *m_stack = nullptr;
    LibraryScroll *m_scroll = nullptr;
    QWidget *m_canvas = nullptr;
    LibraryEmptyState *m_emptyState = nullptr;
    QWidget *m_featuredRow = nullptr;
    double m_featuredTileWidth = 0;

    // The laid-out content.
    QList<LibraryItem> m_items;
    QList<Heading> m_headers;
    QList<LibraryWorld> m_worlds;
    QList<Cell> m_cells;
    QList<Row> m_rows;
    QHash<QString, int> m_cellOfItem;
    double m_contentHeight = 0;
    double m_laidWidth = -1;

    // The built widgets, by piece id, group index and world id; and the spare ones.
    QHash<QString, LibraryTile *> m_tiles;
    QHash<int, LibraryGroupHeader *> m_headerWidgets;
    QHash<QString, LibraryWorldCard *> m_cards;
    QList<LibraryTile *> m_spareTiles;
};

} // namespace brivel
