// SPDX-License-Identifier: MIT
#include "library/window/LibraryVersionsView.h"

#include "library/ArtLibraryKeeper.h"
#include "library/LibraryThumbnails.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brivel {

namespace {

constexpr int kVersionSquare = 112;
// A cell is as wide as its square and the button's own frame around it.
constexpr int kVersionCellWidth = kVersionSquare + 4;
constexpr int kVersionSpacing = 12;

// The square a cell shows: a faint rounded plate and, once cached, the thumbnail fitted inside.
QPixmap versionSquare(const QImage *thumbnail, const QPalette &palette, qreal scale)
{
    QPixmap square(QSize(kVersionSquare, kVersionSquare) * scale);
    square.setDevicePixelRatio(scale);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QColor plate = palette.color(QPalette::WindowText);
    plate.setAlphaF(0.1f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(plate);
    painter.drawRoundedRect(QRectF(0, 0, kVersionSquare, kVersionSquare), 8, 8);
    if (thumbnail != nullptr && !thumbnail->isNull()) {
        const QSizeF fitted = (QSizeF(thumbnail->size()) / thumbnail->devicePixelRatio())
                                  .scaled(QSizeF(kVersionSquare, kVersionSquare),
                                          Qt::KeepAspectRatio);
        const QRectF target(
            QPointF((kVersionSquare - fitted.width()) / 2, (kVersionSquare - fitted.height()) / 2),
            fitted);
        painter.drawImage(target, *thumbnail);
    }
    return square;
}

} // namespace

LibraryVersionsView::LibraryVersionsView(const QString &title, QList<LibraryItem> versions,
                                         const ArtLibraryKeeper &library,
                                         LibraryThumbnails &thumbnails,
                                         std::function<void(const LibraryItem &)> onPick,
                                         QWidget *parent)
    : QWidget(parent)
    , m_versions(std::move(versions))
    , m_library(library)
    , m_thumbnails(thumbnails)
{
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(title);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    layout->addWidget(heading);
    if (m_versions.isEmpty()) {
        auto *note = new QLabel(
            QStringLiteral("No other versions yet. Every repaint is kept here from now on."));
        note->setForegroundRole(QPalette::PlaceholderText);
        note->setWordWrap(true);
        layout->addWidget(note);
    }

    auto *grid = new QWidget;
    auto *gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setHorizontalSpacing(kVersionSpacing);
    gridLayout->setVerticalSpacing(kVersionSpacing);
    gridLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    const QLocale locale;
    for (int i = 0; i < m_versions.size(); ++i) {
        const LibraryItem &version = m_versions[i];
        auto *cell = new QToolButton;
        cell->setAutoRaise(true);
        cell->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        cell->setIconSize(QSize(kVersionSquare, kVersionSquare));
        // A cell is as wide as its square, a long date is elided.
        cell->setFixedWidth(kVersionCellWidth);
        // The caption is small and secondary, so that a whole date and time fits under the square.
        QFont captionFont = cell->font();
        captionFont.setPixelSize(11);
        cell->setFont(captionFont);
        QPalette captionPalette = cell->palette();
        captionPalette.setColor(QPalette::ButtonText,
                                captionPalette.color(QPalette::PlaceholderText));
        cell->setPalette(captionPalette);
        const QString caption = locale.toString(version.createdAt.toLocalTime(),
                                                QLocale::ShortFormat);
        cell->setText(cell->fontMetrics().elidedText(caption, Qt::ElideRight, kVersionSquare));
        cell->setToolTip(version.subjectName.value_or(version.prompt));
        connect(cell, &QToolButton::clicked, this, [onPick, version] { onPick(version); });
        m_cells.append(cell);
    }
    m_grid = gridLayout;
    // Until the scroll area has its width: the columns of the ideal 520 points.
    placeCells(columnCount(sizeHint().width() - 2 * kVersionSpacing));
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(grid);
    layout->addWidget(scroll, 1);
    m_viewport = scroll->viewport();
    m_viewport->installEventFilter(this);

    connect(&m_thumbnails, &LibraryThumbnails::imagesChanged, this,
            &LibraryVersionsView::refreshThumbnails);
    refreshThumbnails();
}

int LibraryVersionsView::columnCount(int width)
{
    return std::max(1, (width + kVersionSpacing) / (kVersionCellWidth + kVersionSpacing));
}

bool LibraryVersionsView::eventFilter(QObject *watched, QEvent *event)
{
    // The columns follow the room the scroll area gives, as many as fit side by side.
    if (watched == m_viewport && event->type() == QEvent::Resize)
        placeCells(columnCount(m_viewport->width()));
    return QWidget::eventFilter(watched, event);
}

void LibraryVersionsView::placeCells(int columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (QToolButton *cell : std::as_const(m_cells))
        m_grid->removeWidget(cell);
    for (int i = 0; i < m_cells.size(); ++i)
        m_grid->addWidget(m_cells[i], i / columns, i % columns);
}

QSize LibraryVersionsView::sizeHint() const
{
    return QSize(520, 360);
}

void LibraryVersionsView::refreshThumbnails()
{
    for (int i = 0; i < m_versions.size(); ++i) {
        const LibraryItem &version = m_versions[i];
        const std::optional<QString> file = m_library.store().fileURL(version.fileName);
        std::optional<QImage> thumbnail;
        if (file)
            thumbnail = m_thumbnails.image(version, *file);
        m_cells[i]->setIcon(QIcon(
            versionSquare(thumbnail ? &*thumbnail : nullptr, palette(), devicePixelRatioF())));
    }
}

} // namespace brivel
