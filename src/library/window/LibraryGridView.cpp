// SPDX-License-Identifier: MIT
#include "library/window/LibraryGridView.h"

#include "library/ArtLibraryKeeper.h"
#include "library/LibraryBrowserModel.h"
#include "library/LibraryDrop.h"
#include "library/LibraryThumbnails.h"
#include "library/window/LibraryDeleteConfirmation.h"
#include "library/window/LibraryEmptyState.h"
#include "library/window/LibraryGroupHeader.h"
#include "library/window/LibraryScroll.h"
#include "library/window/LibraryTile.h"
#include "library/window/LibraryWorldCard.h"
#include "worlds/FeaturedWorlds.h"

#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStackedLayout>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

constexpr double kGridPadding = 28;
constexpr double kGridColumnSpacing = 20;
constexpr double kGridRowSpacing = 36;
constexpr double kGroupPartSpacing = 20;

// How many columns of `columnWidth` fit in `width` with the padding and spacing: at least one.
int libraryGridColumns(double width, double columnWidth)
{
    if (columnWidth + kGridColumnSpacing <= 0)
        return 1;
    return std::max(1, int(std::floor((width - 2 * kGridPadding + kGridColumnSpacing)
                                      / (columnWidth + kGridColumnSpacing))));
}

// The keys the window answers; the scroll area would otherwise take the arrows and Space.
bool isWindowKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

// A menu title is read for "&" mnemonics; an app's name is shown as it is.
QString plainMenuTitle(QString title)
{
    return title.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

LibraryGridView::LibraryGridView(LibraryBrowserModel &model, LibraryThumbnails &thumbnails,
                                 LibraryActions actions, FeaturedWorlds *featured,
                                 FeaturedRowFactory featuredRow, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_thumbnails(thumbnails)
    , m_actions(std::move(actions))
    , m_featured(featured)
    , m_featuredRowFactory(std::move(featuredRow))
{
    m_deleteConfirmation = new LibraryDeleteConfirmation(m_model, this, this);

    m_canvas = new QWidget;
    m_canvas->setAutoFillBackground(false);
    m_scroll = new LibraryScroll(m_canvas);
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    m_scroll->installEventFilter(this);
    m_scroll->viewport()->installEventFilter(this);
    m_emptyState = new LibraryEmptyState(QString(), QString());
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_scroll);
    m_stack->addWidget(m_emptyState);

    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &LibraryGridView::updateBuilt);
    for (auto signal : {&LibraryBrowserModel::itemsChanged, &LibraryBrowserModel::sectionChanged,
                        &LibraryBrowserModel::worldChanged, &LibraryBrowserModel::searchChanged,
                        &LibraryBrowserModel::tileSizeChanged})
        connect(&m_model, signal, this, &LibraryGridView::relayout);
    connect(&m_model, &LibraryBrowserModel::selectionChanged, this, [this] {
        refreshSelection();
        scrollToSelection();
    });
    connect(&m_thumbnails, &LibraryThumbnails::imagesChanged, this,
            &LibraryGridView::refreshThumbnails);
    if (m_featured) {
        connect(m_featured, &FeaturedWorlds::entriesChanged, this, &LibraryGridView::relayout);
        connect(m_featured, &FeaturedWorlds::noticeChanged, this, &LibraryGridView::relayout);
    }
    relayout();
}

LibraryGridView::~LibraryGridView() = default;

int LibraryGridView::columnCount(double width, double tileSize)
{
    return libraryGridColumns(width, tileSize);
}

LibraryEmptyState *LibraryGridView::emptyState() const
{
    return m_content == Content::EmptyState ? m_emptyState : nullptr;
}

QWidget *LibraryGridView::featuredRow() const
{
    return m_featuredRow != nullptr && !m_featuredRow->isHidden() ? m_featuredRow : nullptr;
}

QList<LibraryTile *> LibraryGridView::tiles() const
{
    QList<LibraryTile *> built;
    for (const Cell &cell : m_cells) {
        if (cell.kind == Cell::Kind::Tile) {
            if (LibraryTile *tile = m_tiles.value(m_items[cell.index].id))
                built.append(tile);
        }
    }
    return built;
}

QList<LibraryGroupHeader *> LibraryGridView::groupHeaders() const
{
    QList<LibraryGroupHeader *> built;
    for (const Cell &cell : m_cells) {
        if (cell.kind == Cell::Kind::Header) {
            if (LibraryGroupHeader *header = m_headerWidgets.value(cell.index))
                built.append(header);
        }
    }
    return built;
}

QList<LibraryWorldCard *> LibraryGridView::worldCards() const
{
    QList<LibraryWorldCard *> built;
    for (const Cell &cell : m_cells) {
        if (cell.kind == Cell::Kind::Card) {
            if (LibraryWorldCard *card = m_cards.value(m_worlds[cell.index].id))
                built.append(card);
        }
    }
    return built;
}

LibraryTile *LibraryGridView::tile(const QString &id) const
{
    return m_tiles.value(id);
}

std::optional<QRectF> LibraryGridView::cellRect(const QString &id) const
{
    const auto found = m_cellOfItem.constFind(id);
    if (found == m_cellOfItem.constEnd())
        return std::nullopt;
    return m_cells[*found].rect;
}

bool LibraryGridView::showsFeaturedRow() const
{
    return m_model.section() == LibrarySection::All && !m_model.world()
           && m_model.search().isEmpty() && m_featured && !m_featured->entries().isEmpty()
           && m_featuredRowFactory;
}

void LibraryGridView::relayout()
{
    const double width = m_scroll->viewport()->width();
    m_laidWidth = width;
    m_cells.clear();
    m_rows.clear();
    m_cellOfItem.clear();
    m_items.clear();
    m_headers.clear();
    m_worlds.clear();
    if (m_model.section() == LibrarySection::Worlds)
        layWorlds(width);
    else
        layPieces(width);

    if (m_content == Content::EmptyState) {
        const LibraryEmptyState::Texts texts = LibraryEmptyState::textsFor(m_model.section(),
                                                                           m_model.search());
        m_emptyState->setTexts(texts.title, texts.hint);
        m_stack->setCurrentWidget(m_emptyState);
    } else {
        m_stack->setCurrentWidget(m_scroll);
    }
    m_canvas->setMinimumHeight(int(std::ceil(m_contentHeight)));
    m_model.setColumns(columnCount(width, m_model.tileSize()));
    updateBuilt();
}

void LibraryGridView::layWorlds(double width)
{
    m_content = Content::WorldCards;
    if (m_featuredRow != nullptr)
        m_featuredRow->hide();
    m_worlds = LibraryBrowserModel::worlds(m_model.items());
    const double size = m_model.tileSize();
    const QSizeF card = LibraryWorldCard::cardSize(size);
    const int columns = libraryGridColumns(width, card.width());
    double y = kGridPadding;
    for (int start = 0; start < m_worlds.size(); start += columns) {
        Row row{y, y + card.height(), int(m_cells.size()), 0};
        for (int i = start; i < std::min<qsizetype>(start + columns, m_worlds.size()); ++i) {
            const double x = kGridPadding + (i - start) * (card.width() + kGridColumnSpacing);
            m_cells.append({Cell::Kind::Card, QRectF(QPointF(x, y), card), i});
        }
        row.end = int(m_cells.size());
        m_rows.append(row);
        y = row.bottom + kGridRowSpacing;
    }
    m_contentHeight = m_worlds.isEmpty() ? 2 * kGridPadding : y - kGridRowSpacing + kGridPadding;
}

void LibraryGridView::layPieces(double width)
{
    const QList<LibraryGroup> groups = m_model.groups();
    const bool headers = m_model.section() == LibrarySection::All;
    const bool featured = showsFeaturedRow();
    bool anyPiece = false;
    for (const LibraryGroup &group : groups)
        anyPiece = anyPiece || !group.items.isEmpty();
    if (!anyPiece && !featured) {
        m_content = Content::EmptyState;
        if (m_featuredRow != nullptr)
            m_featuredRow->hide();
        m_contentHeight = 0;
        return;
    }
    m_content = Content::Pieces;

    double y = kGridPadding;
    if (featured)
        placeFeaturedRow(width, y);
    else if (m_featuredRow != nullptr)
        m_featuredRow->hide();

    const double size = m_model.tileSize();
    bool first = !featured;
    for (const LibraryGroup &group : groups) {
        if (group.items.isEmpty())
            continue;
        if (!first)
            y += kGridRowSpacing;
        first = false;
        QList<int> backgrounds;
        QList<int> others;
        for (const LibraryItem &item : group.items) {
            m_items.append(item);
            (item.isBackground() ? backgrounds : others).append(int(m_items.size()) - 1);
        }
        if (headers) {
            m_headers.append({group.name, int(group.items.size())});
            const double height = LibraryGroupHeader::headerHeight();
            const Row row{y, y + height, int(m_cells.size()), int(m_cells.size()) + 1};
            m_cells.append(
                {Cell::Kind::Header,
                 QRectF(kGridPadding, y, std::max(0.0, width - 2 * kGridPadding), height),
                 int(m_headers.size()) - 1});
            m_rows.append(row);
            y += height + kGroupPartSpacing;
        }
        if (!backgrounds.isEmpty()) {
            layGrid(backgrounds, 2 * size, width, y);
            if (!others.isEmpty())
                y += kGroupPartSpacing;
        }
        if (!others.isEmpty())
            layGrid(others, size, width, y);
        // `y` stands at the bottom of the group's last row.
    }
    m_contentHeight = y + kGridPadding;
}

void LibraryGridView::layGrid(const QList<int> &pieces, double columnWidth, double width, double &y)
{
    const double size = m_model.tileSize();
    const int columns = libraryGridColumns(width, columnWidth);
    for (qsizetype start = 0; start < pieces.size(); start += columns) {
        if (start > 0)
            y += kGridRowSpacing;
        Row row{y, y, int(m_cells.size()), 0};
        const qsizetype end = std::min<qsizetype>(start + columns, pieces.size());
        for (qsizetype i = start; i < end; ++i) {
            const LibraryItem &item = m_items[pieces[i]];
            const QSizeF tile(LibraryTile::pictureSize(item, size).width(),
                              LibraryTile::tileHeight(item, size));
            const double x = kGridPadding + double(i - start) * (columnWidth + kGridColumnSpacing);
            m_cellOfItem.insert(item.id, int(m_cells.size()));
            m_cells.append({Cell::Kind::Tile, QRectF(QPointF(x, y), tile), pieces[i]});
            row.bottom = std::max(row.bottom, y + tile.height());
        }
        row.end = int(m_cells.size());
        m_rows.append(row);
        y = row.bottom;
    }
}

void LibraryGridView::placeFeaturedRow(double width, double &y)
{
    const double tileWidth = 2 * m_model.tileSize();
    if (m_featuredRow == nullptr || m_featuredTileWidth != tileWidth) {
        delete m_featuredRow;
        m_featuredRow = m_featuredRowFactory(*m_featured, tileWidth);
        m_featuredTileWidth = tileWidth;
        if (m_featuredRow != nullptr)
            m_featuredRow->setParent(m_canvas);
    }
    if (m_featuredRow == nullptr)
        return;
    const int rowWidth = std::max(0, int(width - 2 * kGridPadding));
    const int height = m_featuredRow->hasHeightForWidth() ? m_featuredRow->heightForWidth(rowWidth)
                                                          : m_featuredRow->sizeHint().height();
    m_featuredRow->setGeometry(int(kGridPadding), int(y), rowWidth, height);
    m_featuredRow->show();
    y += height;
}

std::optional<QImage> LibraryGridView::thumbnail(const LibraryItem &item) const
{
    const std::optional<QString> file = m_model.library().store().fileURL(item.fileName);
    if (!file)
        return std::nullopt;
    return m_thumbnails.image(item, *file);
}

LibraryTile *LibraryGridView::makeTile(const LibraryItem &item)
{
    const bool selected = m_model.selection() == item.id;
    if (!m_spareTiles.isEmpty()) {
        LibraryTile *tile = m_spareTiles.takeLast();
        tile->setHovering(false);
        tile->setItem(item);
        tile->setSize(m_model.tileSize());
        tile->setSelected(selected);
        tile->setImage(thumbnail(item));
        return tile;
    }
    auto *tile = new LibraryTile(item, thumbnail(item), m_model.tileSize(), selected, m_canvas);
    connect(tile, &LibraryTile::pressed, this,
            [this, tile] { m_model.setSelection(tile->item().id); });
    connect(tile, &LibraryTile::doubleClicked, this, [this, tile] {
        m_model.setSelection(tile->item().id);
        m_model.openDetail();
    });
    connect(tile, &LibraryTile::favoriteToggled, this, [this, tile] {
        const LibraryItem item = tile->item();
        m_model.library().setFavorite(item, !item.isFavorite);
    });
    connect(tile, &LibraryTile::dragRequested, this, [this, tile] { startDrag(tile->item()); });
    connect(tile, &LibraryTile::menuRequested, this, [this, tile](const QPoint &globalPos) {
        QMenu *menu = makeMenu(tile->item(), this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(globalPos);
    });
    return tile;
}

void LibraryGridView::updateBuilt()
{
    const double top = m_scroll->verticalScrollBar()->value();
    const double height = m_scroll->viewport()->height();
    // Half a viewport above and below: a row is ready before it scrolls into view.
    const double from = top - height / 2;
    const double to = top + height * 1.5;
    const auto firstRow = std::lower_bound(m_rows.cbegin(), m_rows.cend(), from,
                                           [](const Row &row, double y) { return row.bottom < y; });

    QHash<QString, LibraryTile *> tiles;
    QHash<int, LibraryGroupHeader *> headers;
    QHash<QString, LibraryWorldCard *> cards;
    QList<const Cell *> wanted;
    for (auto row = firstRow; row != m_rows.cend() && row->top <= to; ++row) {
        for (int i = row->first; i < row->end; ++i)
            wanted.append(&m_cells[i]);
    }
    // First keep the widgets whose cell stays near, so that they keep their hover.
    for (const Cell *cell : std::as_const(wanted)) {
        if (cell->kind == Cell::Kind::Tile) {
            const QString &id = m_items[cell->index].id;
            if (LibraryTile *tile = m_tiles.take(id))
                tiles.insert(id, tile);
        } else if (cell->kind == Cell::Kind::Header) {
            if (LibraryGroupHeader *header = m_headerWidgets.take(cell->index))
                headers.insert(cell->index, header);
        } else if (LibraryWorldCard *card = m_cards.take(m_worlds[cell->index].id)) {
            cards.insert(m_worlds[cell->index].id, card);
        }
    }
    for (LibraryTile *tile : std::as_const(m_tiles)) {
        tile->hide();
        m_spareTiles.append(tile);
    }
    qDeleteAll(m_headerWidgets);
    qDeleteAll(m_cards);
    m_tiles = std::move(tiles);
    m_headerWidgets = std::move(headers);
    m_cards = std::move(cards);

    const double size = m_model.tileSize();
    for (const Cell *cell : std::as_const(wanted)) {
        const QPoint at = cell->rect.topLeft().toPoint();
        if (cell->kind == Cell::Kind::Tile) {
            const LibraryItem &item = m_items[cell->index];
            LibraryTile *tile = m_tiles.value(item.id);
            if (tile == nullptr) {
                tile = makeTile(item);
                m_tiles.insert(item.id, tile);
            } else {
                tile->setItem(item);
                tile->setSize(size);
                tile->setSelected(m_model.selection() == item.id);
            }
            const QMargins room = LibraryTile::bleed();
            tile->move(at - QPoint(room.left(), room.top()));
            tile->show();
        } else if (cell->kind == Cell::Kind::Header) {
            LibraryGroupHeader *header = m_headerWidgets.value(cell->index);
            const Heading &heading = m_headers[cell->index];
            if (header == nullptr) {
                header = new LibraryGroupHeader(heading.title, heading.count, m_canvas);
                m_headerWidgets.insert(cell->index, header);
            } else {
                header->setHeading(heading.title, heading.count);
            }
            header->setGeometry(cell->rect.toAlignedRect());
            header->show();
        } else {
            const LibraryWorld &world = m_worlds[cell->index];
            LibraryWorldCard *card = m_cards.value(world.id);
            const std::optional<QImage> cover = world.cover ? thumbnail(*world.cover)
                                                            : std::optional<QImage>();
            if (card == nullptr) {
                card = new LibraryWorldCard(world, cover, size, m_canvas);
                connect(card, &QAbstractButton::clicked, this,
                        [this, card] { m_model.selectWorld(card->world().id); });
                m_cards.insert(world.id, card);
            } else {
                card->setWorld(world);
                card->setSize(size);
                card->setImage(cover);
            }
            card->move(at);
            card->show();
        }
    }
}

void LibraryGridView::refreshThumbnails()
{
    for (LibraryTile *tile : std::as_const(m_tiles))
        tile->setImage(thumbnail(tile->item()));
    for (LibraryWorldCard *card : std::as_const(m_cards)) {
        const std::optional<LibraryItem> &cover = card->world().cover;
        card->setImage(cover ? thumbnail(*cover) : std::optional<QImage>());
    }
}

void LibraryGridView::refreshSelection()
{
    for (LibraryTile *tile : std::as_const(m_tiles))
        tile->setSelected(m_model.selection() == tile->item().id);
}

void LibraryGridView::scrollToSelection()
{
    if (m_content != Content::Pieces || !m_model.selection())
        return;
    const std::optional<QRectF> cell = cellRect(*m_model.selection());
    if (!cell)
        return;
    // The least scroll that shows the whole tile.
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const double height = m_scroll->viewport()->height();
    if (cell->top() < bar->value())
        bar->setValue(int(std::floor(cell->top())));
    else if (cell->bottom() > bar->value() + height)
        bar->setValue(int(std::ceil(cell->bottom() - height)));
}

QMenu *LibraryGridView::makeMenu(const LibraryItem &item, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    connect(menu->addAction(QStringLiteral("Show Details")), &QAction::triggered, this,
            [this, id = item.id] {
                m_model.setSelection(id);
                m_model.openDetail();
            });
    if (LibraryActions::usableForDockApp(item.kind)) {
        QMenu *useFor = menu->addMenu(QStringLiteral("Use for"));
        const QList<LibraryActions::DockApp> apps = m_actions.dockApps
                                                        ? m_actions.dockApps()
                                                        : QList<LibraryActions::DockApp>();
        for (const LibraryActions::DockApp &app : apps) {
            connect(useFor->addAction(plainMenuTitle(app.name)), &QAction::triggered, this,
                    [this, item, app] {
                        if (m_actions.useForApp)
                            m_actions.useForApp(item, app.key, app.name);
                    });
        }
    }
    if (LibraryActions::usableInThisWorld(item.kind)) {
        connect(menu->addAction(QStringLiteral("Use in This World")), &QAction::triggered, this,
                [this, item] {
                    if (m_actions.useInThisWorld)
                        m_actions.useInThisWorld(item);
                });
    }
    connect(menu->addAction(item.isFavorite ? QStringLiteral("Remove from Favorites")
                                            : QStringLiteral("Add to Favorites")),
            &QAction::triggered, this,
            [this, item] { m_model.library().setFavorite(item, !item.isFavorite); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Delete…")), &QAction::triggered, this,
            [this, item] { m_deleteConfirmation->ask(item); });
    return menu;
}

void LibraryGridView::startDrag(const LibraryItem &item)
{
    auto *drag = new QDrag(this);
    drag->setMimeData(LibraryDrop::mimeData(item));
    if (const std::optional<QImage> picture = thumbnail(item); picture && !picture->isNull()) {
        const qreal dpr = devicePixelRatioF();
        QPixmap shown = QPixmap::fromImage(
            picture->scaled(QSize(96, 96) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        shown.setDevicePixelRatio(dpr);
        drag->setPixmap(shown);
        drag->setHotSpot(QPoint(int(shown.width() / dpr / 2), int(shown.height() / dpr / 2)));
    }
    drag->exec(Qt::CopyAction);
}

bool LibraryGridView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        if (m_scroll->viewport()->width() != m_laidWidth)
            relayout();
        else
            updateBuilt();
    }
    if (watched == m_scroll && event->type() == QEvent::KeyPress
        && isWindowKey(static_cast<QKeyEvent *>(event)->key())) {
        // Unanswered here, the key travels up through this view to the window.
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace brivel
