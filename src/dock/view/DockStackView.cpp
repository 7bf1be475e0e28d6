// SPDX-License-Identifier: MIT
#include "dock/view/DockStackView.h"

#include "style/IconCategory.h"
#include "look/DesktopStyle.h"
#include "dock/shelf/DockShelfView.h"
#include "dock/shelf/FixedRoundedRectangle.h"
#include "dock/shelf/ShelfCanvas.h"
#include "dock/view/DockLabelTag.h"
#include "foundation/Graphemes.h"
#include "recipe/ThemeArtwork.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QMimeDatabase>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

// The lines `text` breaks into at `width`, at word boundaries where it can, anywhere where a
// word is longer than the line.
QStringList wrappedStackName(const QString &text, const QFont &font, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QFont stackButtonFont()
{
    QFont font;
    font.setPixelSize(int(DockStackView::buttonFontSize));
    return font;
}

QSizeF stackButtonSize()
{
    const double title =
        QFontMetricsF(stackButtonFont()).horizontalAdvance(DockStackView::buttonTitle());
    return {std::ceil(title) + 2 * DockStackView::buttonPadding, DockStackView::buttonHeight};
}

// A thumbnail fitted into the icon's square with its shape kept, standing on the square's
// bottom edge like a photo print: a thin light border and a soft shadow set it off the shelf.
void drawStackThumbnail(QPainter &painter, const QRectF &square, const QImage &image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return;
    const double border = std::max(1.0, square.width() / 32);
    const QSizeF room = square.size() - QSizeF(2 * border, 2 * border);
    const QSizeF fitted = QSizeF(image.size()).scaled(room, Qt::KeepAspectRatio);
    const QRectF picture(square.center().x() - fitted.width() / 2,
                         square.bottom() - border - fitted.height(), fitted.width(),
                         fitted.height());
    const QRectF print = picture.adjusted(-border, -border, border, border);
    painter.save();
    painter.setPen(Qt::NoPen);
    for (int step = 3; step >= 1; --step) {
        painter.setBrush(QColor(0, 0, 0, 28));
        painter.drawRoundedRect(
            print.translated(0, step * 0.5).adjusted(-step * 0.5, 0, step * 0.5, step * 0.5), step,
            step);
    }
    painter.setBrush(QColor(250, 250, 250));
    painter.drawRect(print);
    painter.drawImage(picture, image);
    painter.restore();
}

} // namespace

QString DockStackView::emptyText()
{
    return QStringLiteral("This folder is empty.");
}

QString DockStackView::buttonTitle()
{
    return QStringLiteral("Open in Files");
}

const DesktopStyle &DockStackView::style() const
{
    return desktopStyle ? *desktopStyle : DesktopStyle::standard();
}

int DockStackView::columns() const
{
    return int(std::min<qsizetype>(items.size(), maxColumns));
}

int DockStackView::rows() const
{
    return int((items.size() + maxColumns - 1) / maxColumns);
}

QStringList DockStackView::nameLines(const QString &name) const
{
    const QFont font = dockLabelFont(style().dock.labelFont);
    const double width = cellWidth();
    QStringList lines = wrappedStackName(name, font, width);
    if (lines.size() <= maxNameLines)
        return lines;

    // The longest start-and-end around "…" that still fits two lines, cut between graphemes so
    // no accent or emoji is split.
    const QStringList clusters = graphemeClusters(name);
    const auto cut = [&clusters](qsizetype kept) {
        const qsizetype tail = kept / 2;
        return clusters.mid(0, kept - tail).join(QString()) + QStringLiteral("…")
               + clusters.mid(clusters.size() - tail).join(QString());
    };
    qsizetype fits = 0;
    qsizetype tooLong = clusters.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (wrappedStackName(cut(middle), font, width).size() <= maxNameLines)
            fits = middle;
        else
            tooLong = middle;
    }
    return wrappedStackName(cut(fits), font, width);
}

DockStackView::Layout DockStackView::layout() const
{
    const double t = metrics.tileSize;
    const double cell = cellWidth();
    const double iconSide = iconShare * t;
    const double lineHeight = QFontMetricsF(dockLabelFont(style().dock.labelFont)).lineSpacing();
    const int columnCount = columns();

    Layout out;
    QList<QStringList> names;
    names.reserve(items.size());
    for (const DockStackItem &item : items)
        names.append(nameLines(item.name));
    const auto cellContentHeight = [&](qsizetype i) {
        return iconSide + iconNameGap + names[i].size() * lineHeight;
    };

    // The first part: the grid, or the empty text.
    QSizeF first;
    QList<double> rowHeights;
    if (items.isEmpty()) {
        const QFontMetricsF fm(dockLabelFont(style().dock.labelFont));
        first = {std::ceil(fm.horizontalAdvance(emptyText())), fm.height()};
    } else {
        for (qsizetype i = 0; i < items.size(); ++i) {
            const qsizetype row = i / columnCount;
            if (row == rowHeights.size())
                rowHeights.append(0);
            rowHeights[row] = std::max(rowHeights[row], cellContentHeight(i));
        }
        double height = spacing * (rowHeights.size() - 1);
        for (double h : std::as_const(rowHeights))
            height += h;
        first = {columnCount * cell + (columnCount - 1) * spacing, height};
    }
    const QSizeF button = stackButtonSize();

    const double contentWidth = std::max(first.width(), button.width());
    const double contentHeight = first.height() + spacing + button.height();
    const QPointF origin(2 * margin, 2 * margin);
    out.size = {contentWidth + 4 * margin, contentHeight + 4 * margin};
    out.backdrop = {margin, margin, contentWidth + 2 * margin, contentHeight + 2 * margin};

    const double firstLeft = origin.x() + (contentWidth - first.width()) / 2;
    if (items.isEmpty()) {
        out.emptyText = {QPointF(firstLeft, origin.y()), first};
    } else {
        double rowTop = origin.y();
        for (qsizetype i = 0; i < items.size(); ++i) {
            const qsizetype row = i / columnCount;
            const qsizetype column = i % columnCount;
            if (i > 0 && column == 0)
                rowTop += rowHeights[row - 1] + spacing;
            Cell c;
            c.url = items[i].url;
            c.frame = {firstLeft + column * (cell + spacing), rowTop, cell, rowHeights[row]};
            // A cell's icon and name stand centred in the row, as a shorter name leaves room.
            const double top = rowTop + (rowHeights[row] - cellContentHeight(i)) / 2;
            c.icon = {c.frame.center().x() - iconSide / 2, top, iconSide, iconSide};
            c.nameLines = names[i];
            c.name = {c.frame.left(), top + iconSide + iconNameGap, cell,
                      names[i].size() * lineHeight};
            out.cells.append(c);
        }
    }
    out.button = {QPointF(origin.x() + (contentWidth - button.width()) / 2,
                          origin.y() + first.height() + spacing),
                  button};
    return out;
}

QRegion DockStackView::backdropRegion() const
{
    const QPainterPath shape = FixedRoundedRectangle{veilRadius}.path(layout().backdrop);
    return QRegion(shape.toFillPolygon().toPolygon());
}

std::optional<QUrl> DockStackView::urlAt(const QPointF &point) const
{
    const Layout l = layout();
    if (l.button.contains(point))
        return folder;
    for (const Cell &c : l.cells) {
        if (c.frame.contains(point))
            return c.url;
    }
    return std::nullopt;
}

PaintedImage DockStackView::itemIcon(const DockStackItem &item) const
{
    // A picture is shown as itself even in a painted world: the world's painted icon of its
    // kind would hide which picture it is.
    if (const PaintedImage thumbnail = thumbnails.value(item.url); !thumbnail.isNull())
        return thumbnail;
    const DesktopStyle &s = style();
    if (!item.isApplication && s.artwork) {
        std::optional<QMimeType> type;
        if (item.contentType) {
            if (const QMimeType named = QMimeDatabase().mimeTypeForName(*item.contentType);
                named.isValid())
                type = named;
        }
        const IconCategory category = classify(type, item.isFolder,
                                               QFileInfo(item.url.path()).suffix());
        const PaintedImage painted = s.artwork->iconImages().value(category);
        if (!painted.isNull())
            return painted;
    }
    return icon ? icon(item) : PaintedImage();
}

void DockStackView::paint(QPainter &painter) const
{
    const Layout l = layout();
    const DockStyle &dock = style().dock;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    DockShelfView{dock}.paint(painter, l.backdrop);
    const ThemeColor veil = dock.labelFillColor.withAlpha(dock.labelFillColor.alpha() / 2);
    {
        PainterShelfCanvas canvas(painter);
        canvas.fillPath(FixedRoundedRectangle{veilRadius}.path(l.backdrop), veil);
    }

    // drawText with a plain string never reads markup: names show exactly as they are spelled.
    painter.setFont(dockLabelFont(dock.labelFont));
    painter.setPen(dock.labelTextColor.toQColor());
    if (items.isEmpty())
        painter.drawText(l.emptyText, Qt::AlignCenter | Qt::TextSingleLine, emptyText());
    const double lineHeight = QFontMetricsF(painter.font()).lineSpacing();
    for (qsizetype i = 0; i < l.cells.size(); ++i) {
        const Cell &c = l.cells[i];
        const PaintedImage image = itemIcon(items[i]);
        if (!thumbnails.value(items[i].url).isNull())
            drawStackThumbnail(painter, c.icon, image.image());
        else if (!image.isNull())
            painter.drawImage(c.icon, image.image()); // stretched to fill the square
        for (qsizetype line = 0; line < c.nameLines.size(); ++line) {
            const QRectF lineRect(c.name.left(), c.name.top() + line * lineHeight, c.name.width(),
                                  lineHeight);
            painter.drawText(lineRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                             c.nameLines[line]);
        }
    }

    // A light push button, as the small default button of the desktop's controls.
    const QPainterPath buttonShape = FixedRoundedRectangle{5}.path(
        l.button.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.fillPath(buttonShape, QColor(255, 255, 255, 230));
    painter.strokePath(buttonShape, QPen(QColor(0, 0, 0, 50), 1));
    painter.setFont(stackButtonFont());
    painter.setPen(QColor(0, 0, 0, 217));
    painter.drawText(l.button, Qt::AlignCenter | Qt::TextSingleLine, buttonTitle());
    painter.restore();
}

} // namespace brivel
