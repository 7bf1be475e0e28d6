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

namespace brivel {

namespace {

constexpr int kVersionSquare = 112;
constexpr int kVersionSpacing = 12;
// 520 points less the padding and the scroll bar leave room for three cells and their spacing.
constexpr int kVersionColumns = 3;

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
                                  .scaled(QSizeF(kVersionSquare, kVersionSquare), Qt::KeepAspectRatio);
        const QRectF target(QPointF((kVersionSquare - fitted.width()) / 2,
                                    (kVersionSquare - fitted.height()) / 2),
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
    : QWidget(parent), m_versions(std::move(versions)), m_library(library), m_thumbnails(thumbnails)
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
        cell->setFixedWidth(kVersionSquare + 4);
        const QString caption = locale.toString(version.createdAt.toLocalTime(), QLocale::ShortFormat);
        cell->setText(cell->fontMetrics().elidedText(caption, Qt::ElideRight, kVersionSquare));
        cell->setToolTip(version.subjectName.value_or(version.prompt));
        connect(cell, &QToolButton::clicked, this, [onPick, version] { onPick(version); });
        gridLayout->addWidget(cell, i / kVersionColumns, i % kVersionColumns);
        m_cells.append(cell);
    }
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(grid);
    layout->addWidget(scroll, 1);

    connect(&m_thumbnails, &LibraryThumbnails::imagesChanged, this,
            &LibraryVersionsView::refreshThumbnails);
    refreshThumbnails();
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
        m_cells[i]->setIcon(QIcon(versionSquare(thumbnail ? &*thumbnail : nullptr, palette(),
                                                devicePixelRatioF())));
    }
}

} // namespace brivel
