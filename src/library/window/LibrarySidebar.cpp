// SPDX-License-Identifier: MIT
#include "library/window/LibrarySidebar.h"

#include "library/ArtLibraryKeeper.h"
#include "library/LibraryBrowserModel.h"
#include "library/LibraryThumbnails.h"
#include "ui/BrivelColors.h"
#include "library/window/LibraryLook.h"
#include "library/window/LibraryScroll.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace brivel {

namespace {

constexpr int kRowHeight = 30;
constexpr int kRowPadding = 8;
constexpr int kRowIcon = 26;
constexpr int kRowSpacing = 8;
constexpr int kRowSymbol = 15;
constexpr int kCoverSide = 26;
// The sidebar's content margins on either side of its rows.
constexpr int kColumnMargin = 12;
// The room the vertical scroll bar takes once the worlds overflow the column.
constexpr int kScrollBarWidth = 10;
// The divider along the trailing edge.
constexpr int kDividerWidth = 1;

QFont sidebarRowFont()
{
    return libraryFont(13);
}

// The system font's digits are of one width, so counts line up down the column.
QFont sidebarCountFont()
{
    return libraryFont(13);
}

} // namespace

LibrarySidebarRow::LibrarySidebarRow(const QString &symbol, const QString &title, int count,
                                     QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_title(title)
    , m_count(count)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    refreshLabel();
}

LibrarySidebarRow::LibrarySidebarRow(const std::optional<QImage> &cover, const QString &title,
                                     int count, QWidget *parent)
    : LibrarySidebarRow(QString(), title, count, parent)
{
    m_isWorld = true;
    m_cover = cover;
}

void LibrarySidebarRow::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    refreshLabel();
}

void LibrarySidebarRow::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    refreshLabel();
}

void LibrarySidebarRow::setSelected(bool selected)
{
    setChecked(selected);
    update();
}

void LibrarySidebarRow::setCover(const std::optional<QImage> &cover)
{
    if (cover.has_value() == m_cover.has_value()
        && (!cover || cover->cacheKey() == m_cover->cacheKey()))
        return;
    m_cover = cover;
    update();
}

QSize LibrarySidebarRow::sizeHint() const
{
    return QSize(LibrarySidebar::fittingWidth() - 2 * kColumnMargin, kRowHeight);
}

void LibrarySidebarRow::nextCheckState()
{
    // The model decides what is selected; a click only reports itself.
}

void LibrarySidebarRow::refreshLabel()
{
    setAccessibleName(m_title + QStringLiteral(", ") + QString::number(m_count));
    update();
}

void LibrarySidebarRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const bool selected = isChecked();
    if (selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(BrivelColors::selectionFill);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }

    const QRectF icon(kRowPadding, (height() - kRowIcon) / 2.0, kRowIcon, kRowIcon);
    if (m_isWorld) {
        QPainterPath square;
        square.addRoundedRect(
            QRectF(icon.left(), (height() - kCoverSide) / 2.0, kCoverSide, kCoverSide), 4, 4);
        painter.fillPath(square, BrivelColors::placeholder);
        if (m_cover && !m_cover->isNull()) {
            painter.save();
            painter.setClipPath(square);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            const QRectF target = square.boundingRect();
            const QSizeF source = QSizeF(m_cover->size()) / m_cover->devicePixelRatio();
            const QSizeF shown = source.scaled(target.size(), Qt::KeepAspectRatioByExpanding);
            painter.drawImage(
                QRectF(target.center() - QPointF(shown.width() / 2, shown.height() / 2), shown),
                *m_cover);
            painter.restore();
        }
    } else {
        const QColor colour = selected ? BrivelColors::gold : BrivelColors::textSecondary;
        painter.drawPixmap(
            QPointF(icon.center().x() - kRowSymbol / 2.0, icon.center().y() - kRowSymbol / 2.0),
            librarySymbol(m_symbol, colour, kRowSymbol, libraryPaintRatio(painter)));
    }

    const QFont countFont = sidebarCountFont();
    const QFontMetricsF countMetrics(countFont);
    const QString count = QString::number(m_count);
    const double countWidth = countMetrics.horizontalAdvance(count);
    const double countLeft = width() - kRowPadding - countWidth;
    const double titleLeft = icon.right() + kRowSpacing;
    const QFont titleFont = sidebarRowFont();
    const QFontMetricsF titleMetrics(titleFont);
    const double baseline = (height() - titleMetrics.height()) / 2 + titleMetrics.ascent();
    painter.setFont(titleFont);
    painter.setPen(selected ? BrivelColors::heading : BrivelColors::text);
    painter.drawText(QPointF(titleLeft, baseline),
                     titleMetrics.elidedText(m_title, Qt::ElideRight,
                                             qMax(0.0, countLeft - kRowSpacing - titleLeft)));
    painter.setFont(countFont);
    painter.setPen(BrivelColors::textTertiary);
    painter.drawText(QPointF(countLeft, baseline), count);
}

int LibrarySidebar::fittingWidth()
{
    const QFontMetricsF titleMetrics(sidebarRowFont());
    double widestTitle = 0;
    for (LibrarySection section : librarySections())
        widestTitle = qMax(widestTitle,
                           titleMetrics.horizontalAdvance(librarySectionTitle(section)));
    const double count =
        QFontMetricsF(sidebarCountFont()).horizontalAdvance(QStringLiteral("0000"));
    const double row = kRowPadding + kRowIcon + kRowSpacing + widestTitle + kRowSpacing + count
                       + kRowPadding;
    const double column = 2 * kColumnMargin + row + kScrollBarWidth + kDividerWidth;
    return qMax(kMinimumWidth, int(std::ceil(column)));
}

LibrarySidebar::LibrarySidebar(LibraryBrowserModel &model, LibraryThumbnails &thumbnails,
                               QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_thumbnails(thumbnails)
{
    setFixedWidth(fittingWidth());
    auto *content = new QWidget;
    m_rows = new QVBoxLayout(content);
    m_rows->setContentsMargins(kColumnMargin, 48, kColumnMargin, 12);
    m_rows->setSpacing(4);
    for (LibrarySection section : librarySections()) {
        auto *row = new LibrarySidebarRow(librarySectionSymbol(section),
                                          librarySectionTitle(section), 0);
        connect(row, &QAbstractButton::clicked, this,
                [this, section] { m_model.setSection(section); });
        m_rows->addWidget(row);
        m_sectionRows.append(row);
    }
    m_worldsHeading = new QLabel(QStringLiteral("WORLDS"));
    m_worldsHeading->setTextFormat(Qt::PlainText);
    QFont headingFont = libraryFont(11, QFont::DemiBold);
    headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    m_worldsHeading->setFont(headingFont);
    QPalette headingPalette = m_worldsHeading->palette();
    headingPalette.setColor(QPalette::WindowText, BrivelColors::gold);
    m_worldsHeading->setPalette(headingPalette);
    // 20 points above the heading: 4 of them are the stack's spacing.
    m_worldsHeading->setContentsMargins(8, 16, 8, 0);
    m_worldsHeading->setAccessibleName(QStringLiteral("Worlds"));
    m_rows->addWidget(m_worldsHeading);
    m_rows->addStretch();

    m_scroll = new LibraryScroll(content);
    // The column is narrow: its scroll bar shows only when there is something to scroll.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *layout = new QVBoxLayout(this);
    // The divider along the trailing edge stays clear of the content.
    layout->setContentsMargins(0, 0, kDividerWidth, 0);
    layout->addWidget(m_scroll);

    connect(&m_model, &LibraryBrowserModel::itemsChanged, this, &LibrarySidebar::refresh);
    connect(&m_model, &LibraryBrowserModel::sectionChanged, this, &LibrarySidebar::refresh);
    connect(&m_model, &LibraryBrowserModel::worldChanged, this, &LibrarySidebar::refresh);
    connect(&m_thumbnails, &LibraryThumbnails::imagesChanged, this, &LibrarySidebar::refreshCovers);
    refresh();
}

std::optional<QImage> LibrarySidebar::cover(const LibraryWorld &world) const
{
    if (!world.cover)
        return std::nullopt;
    const std::optional<QString> file = m_model.library().store().fileURL(world.cover->fileName);
    if (!file)
        return std::nullopt;
    return m_thumbnails.image(*world.cover, *file);
}

void LibrarySidebar::refresh()
{
    const QMap<LibrarySection, int> counts = LibraryBrowserModel::sectionCounts(m_model.items(),
                                                                                m_model.world());
    for (qsizetype i = 0; i < m_sectionRows.size(); ++i) {
        const LibrarySection section = librarySections()[i];
        m_sectionRows[i]->setCount(counts.value(section, 0));
        m_sectionRows[i]->setSelected(section == m_model.section());
    }

    const QList<LibraryWorld> worlds = LibraryBrowserModel::worlds(m_model.items());
    if (worlds != m_worlds) {
        // The list changed: rows are rebuilt (a library holds a few dozen worlds at most).
        qDeleteAll(m_worldRows);
        m_worldRows.clear();
        m_worlds = worlds;
        // After the sections and the heading, before the stretch.
        int at = int(m_sectionRows.size()) + 1;
        for (const LibraryWorld &world : std::as_const(m_worlds)) {
            auto *row = new LibrarySidebarRow(cover(world), world.name, world.count);
            connect(row, &QAbstractButton::clicked, this,
                    [this, id = world.id] { m_model.selectWorld(id); });
            m_rows->insertWidget(at++, row);
            m_worldRows.append(row);
        }
    }
    for (qsizetype i = 0; i < m_worldRows.size(); ++i)
        m_worldRows[i]->setSelected(m_model.world() == m_worlds[i].id);
}

void LibrarySidebar::refreshCovers()
{
    for (qsizetype i = 0; i < m_worldRows.size(); ++i)
        m_worldRows[i]->setCover(cover(m_worlds[i]));
}

void LibrarySidebar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), BrivelColors::withOpacity(BrivelColors::panel, 0.62));
    painter.fillRect(QRectF(width() - 1, 0, 1, height()), BrivelColors::goldHairline);
}

} // namespace brivel
