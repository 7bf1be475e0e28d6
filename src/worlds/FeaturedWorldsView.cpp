// SPDX-License-Identifier: MIT
#include "worlds/FeaturedWorldsView.h"

#include "worlds/FeaturedWorldTile_p.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace brivel {

namespace {

constexpr int featuredGap = 12;
constexpr int featuredRowBottomGap = 4; // keeps the names off the scroll bar

QFont featuredHeadlineFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont featuredNoticeFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(12);
    return font;
}

} // namespace

FeaturedWorldsView::FeaturedWorldsView(FeaturedWorlds *featured, double tileWidth, bool isRow,
                                       QWidget *parent)
    : QWidget(parent)
    , m_featured(featured)
    , m_tileWidth(tileWidth)
    , m_isRow(isRow)
{
    if (m_isRow) {
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        m_scroll = new QScrollArea(this);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->viewport()->setAutoFillBackground(false);
        m_rowContent = new QWidget(m_scroll);
        m_rowContent->setAutoFillBackground(false);
        auto *row = new QHBoxLayout(m_rowContent);
        row->setContentsMargins(0, 0, 0, featuredRowBottomGap);
        row->setSpacing(featuredGap);
        row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_scroll->setWidget(m_rowContent);
        // The row lies on whatever its window paints (the Library's dark backdrop, a light
        // sheet): neither the scrolled content, which the scroll area would fill with the
        // palette's window colour, nor the scroll bar may lay a panel of their own over it.
        m_rowContent->setAutoFillBackground(false);
        m_scroll->setAutoFillBackground(false);
        m_scroll->horizontalScrollBar()->setStyleSheet(QStringLiteral(
            "QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }"
            "QScrollBar::handle:horizontal { background: rgba(128, 128, 128, 150);"
            " border-radius: 3px; min-width: 32px; margin: 2px 0; }"
            "QScrollBar::handle:horizontal:hover { background: rgba(128, 128, 128, 210); }"
            "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
            "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal"
            " { background: transparent; }"));
        // Room for a whole tile above the scroll bar, whether the bar shows or not.
        m_scroll->setMinimumHeight(rowHeight());
        outer->addWidget(m_scroll);
    } else {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        m_title = new QLabel(QStringLiteral("Featured worlds"), this);
        m_title->setTextFormat(Qt::PlainText);
        m_title->setFont(featuredHeadlineFont(font()));
        m_notice = new QLabel(this);
        m_notice->setTextFormat(Qt::PlainText);
        m_notice->setWordWrap(true);
        m_notice->setFont(featuredNoticeFont(font()));
        QPalette orange = m_notice->palette();
        orange.setColor(QPalette::WindowText, QColor(0xFF, 0x95, 0x00)); // the system orange
        m_notice->setPalette(orange);
        m_notice->hide();
    }
    if (featured) {
        connect(featured, &FeaturedWorlds::entriesChanged, this, &FeaturedWorldsView::rebuildTiles);
        connect(featured, &FeaturedWorlds::applyingChanged, this,
                &FeaturedWorldsView::refreshTiles);
        connect(featured, &FeaturedWorlds::thumbnailRevisionChanged, this,
                &FeaturedWorldsView::refreshTiles);
        connect(featured, &FeaturedWorlds::noticeChanged, this, &FeaturedWorldsView::refreshNotice);
    }
    rebuildTiles();
    refreshNotice();
}

FeaturedWorldsView::~FeaturedWorldsView() = default;

void FeaturedWorldsView::rebuildTiles()
{
    qDeleteAll(m_tiles);
    m_tiles.clear();
    const QList<FeaturedEntry> entries = m_featured ? m_featured->entries()
                                                    : QList<FeaturedEntry>();
    for (const FeaturedEntry &entry : entries) {
        auto *tile = new FeaturedWorldTile(entry, m_tileWidth, m_isRow ? m_rowContent : this);
        const QPointer<FeaturedWorlds> featured = m_featured;
        connect(tile, &QAbstractButton::clicked, this, [featured, entry] {
            // The model runs the apply on the main thread and keeps one at a time.
            if (featured)
                featured->apply(entry);
        });
        if (m_isRow)
            static_cast<QHBoxLayout *>(m_rowContent->layout())->addWidget(tile);
        else
            tile->show();
        m_tiles.append(tile);
    }
    refreshTiles();
    if (!m_isRow) {
        placeGridTiles();
        updateGeometry();
    }
}

void FeaturedWorldsView::refreshTiles()
{
    if (!m_featured)
        return;
    const std::optional<QString> applying = m_featured->applying();
    for (FeaturedWorldTile *tile : std::as_const(m_tiles)) {
        const FeaturedEntry &entry = tile->entry();
        tile->setEnabled(!applying);
        tile->setShowingProgress(applying == entry.id());
        tile->setThumbnail(m_featured->thumbnail(entry.starter));
        tile->setApplied(m_featured->isApplied(entry));
    }
}

void FeaturedWorldsView::refreshNotice()
{
    if (m_isRow || !m_featured)
        return;
    const std::optional<QString> notice = m_featured->notice();
    m_notice->setText(notice.value_or(QString()));
    m_notice->setVisible(notice.has_value());
    placeGridTiles();
    updateGeometry();
}

int FeaturedWorldsView::gridColumns(int width) const
{
    const double column = m_tileWidth + featuredGap;
    return std::max(1, int((width + featuredGap) / column));
}

int FeaturedWorldsView::columnCount() const
{
    return m_isRow ? 1 : gridColumns(width());
}

int FeaturedWorldsView::gridHeight(int width) const
{
    int y = m_title->sizeHint().height() + featuredGap;
    if (!m_notice->isHidden())
        y += m_notice->heightForWidth(width) + featuredGap;
    if (m_tiles.isEmpty())
        return y - featuredGap;
    const int columns = gridColumns(width);
    const int rows = int((m_tiles.size() + columns - 1) / columns);
    const int tileHeight = FeaturedWorldTile::sizeFor(m_tileWidth, font()).height();
    return y + rows * tileHeight + (rows - 1) * featuredGap;
}

void FeaturedWorldsView::placeGridTiles()
{
    if (m_isRow)
        return;
    const int w = width();
    m_title->setGeometry(0, 0, w, m_title->sizeHint().height());
    int y = m_title->height() + featuredGap;
    if (!m_notice->isHidden()) {
        const int noticeHeight = m_notice->heightForWidth(w);
        m_notice->setGeometry(0, y, w, noticeHeight);
        y += noticeHeight + featuredGap;
    }
    // Columns at least a tile wide share the spare width; each tile sits in its cell's centre.
    const int columns = gridColumns(w);
    const double cell = std::max<double>(m_tileWidth,
                                         (w - (columns - 1) * featuredGap) / double(columns));
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        FeaturedWorldTile *tile = m_tiles[i];
        const int column = int(i % columns);
        const int row = int(i / columns);
        const double x = column * (cell + featuredGap) + (cell - tile->width()) / 2;
        tile->move(int(x), y + row * (tile->height() + featuredGap));
    }
}

bool FeaturedWorldsView::hasHeightForWidth() const
{
    return !m_isRow;
}

int FeaturedWorldsView::heightForWidth(int width) const
{
    return m_isRow ? QWidget::heightForWidth(width) : gridHeight(width);
}

QSize FeaturedWorldsView::sizeHint() const
{
    if (m_isRow) {
        const int count = int(m_tiles.size());
        const int width = count == 0 ? int(m_tileWidth)
                                     : int(count * m_tileWidth + (count - 1) * featuredGap);
        return {width, rowHeight()};
    }
    const int width = int(2 * m_tileWidth + featuredGap);
    return {width, gridHeight(width)};
}

int FeaturedWorldsView::rowHeight() const
{
    const QScrollBar *bar = m_scroll->horizontalScrollBar();
    const int barHeight = std::max(
        bar->sizeHint().height(),
        bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar));
    return FeaturedWorldTile::sizeFor(m_tileWidth, font()).height() + featuredRowBottomGap
           + barHeight + 2 * m_scroll->frameWidth();
}

void FeaturedWorldsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeGridTiles();
}

} // namespace brivel
