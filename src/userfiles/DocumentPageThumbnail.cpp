// SPDX-License-Identifier: MIT
#include "userfiles/DocumentPageThumbnail.h"

#include <QFontMetricsF>
#include <QList>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace brivel {

namespace {

const QString drawnSheetKey = QStringLiteral("Brivel::DrawnSheet");

// Wider than tall, as the window of the painted frame that shows it: a centred crop there keeps
// the sheet's first lines.
constexpr double sheetAspect = 1.2;

QImage drawBlankPage(int side, double fold)
{
    const int w = std::max(16, side);
    const int h = std::max(12, int(w / sheetAspect));
    QImage page(w, h, QImage::Format_RGBA8888_Premultiplied);
    page.fill(Qt::transparent);
    page.setText(drawnSheetKey, QStringLiteral("1"));
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF sheet = QRectF(page.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.moveTo(sheet.topLeft());
    outline.lineTo(sheet.right() - fold, sheet.top());
    outline.lineTo(sheet.right(), sheet.top() + fold);
    outline.lineTo(sheet.bottomRight());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    painter.fillPath(outline, QColor(0xFB, 0xFB, 0xF8));
    painter.setPen(QPen(QColor(0, 0, 0, 60), std::max(1.0, w / 192.0)));
    painter.drawPath(outline);
    if (fold > 0) {
        QPainterPath corner;
        corner.moveTo(sheet.right() - fold, sheet.top());
        corner.lineTo(sheet.right() - fold, sheet.top() + fold);
        corner.lineTo(sheet.right(), sheet.top() + fold);
        corner.closeSubpath();
        painter.fillPath(corner, QColor(0xE2, 0xE2, 0xDC));
        painter.drawPath(corner);
    }
    return page;
}

// Every page of a size starts from the same sheet, and its antialiased outline costs several
// times what the lines written on it do: a Desktop of hundreds of documents draws it once per
// size and copies it. Pages are made on several threads at once.
QImage blankPage(int side, double fold)
{
    struct Drawn
    {
        int side;
        double fold;
        QImage page;
    };
    constexpr qsizetype kSizesKept = 4;
    static QMutex mutex;
    static QList<Drawn> drawn; // the latest first
    {
        const QMutexLocker locker(&mutex);
        for (const Drawn &entry : std::as_const(drawn)) {
            if (entry.side == side && entry.fold == fold)
                return entry.page;
        }
    }
    QImage page = drawBlankPage(side, fold);
    const QMutexLocker locker(&mutex);
    drawn.prepend(Drawn{side, fold, page});
    if (drawn.size() > kSizesKept)
        drawn.removeLast();
    return page;
}

} // namespace

bool DocumentPageThumbnail::isDrawnSheet(const QImage &image)
{
    return !image.text(drawnSheetKey).isEmpty();
}

QImage DocumentPageThumbnail::textPage(const QString &text, int side)
{
    QImage page = blankPage(side, 0);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(4, page.height() / 11));
    painter.setFont(font);
    painter.setPen(QColor(0x30, 0x30, 0x30));
    const QFontMetricsF metrics(font);
    const double margin = page.height() / 12.0;
    const double width = page.width() - 2 * margin;
    double y = margin + metrics.ascent();
    // Tabs and stray control characters would draw as boxes.
    QString cleaned = text;
    cleaned.replace(QLatin1Char('\t'), QStringLiteral("    "));
    cleaned.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = cleaned.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (y > page.height() - margin)
            break;
        line.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
        painter.drawText(QPointF(margin, y), metrics.elidedText(line, Qt::ElideRight, width));
        y += metrics.lineSpacing();
    }
    return page;
}

QImage DocumentPageThumbnail::typePage(const QString &typeLabel, int side)
{
    QImage page = blankPage(side, side * 0.12);
    if (typeLabel.isEmpty())
        return page;
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Each type keeps its own colour, so files of one kind look alike at a glance.
    const int hue = int(qHash(typeLabel) % 360);
    const QRectF band(0, page.height() * 0.55, page.width(), page.height() * 0.24);
    painter.fillRect(band, QColor::fromHsv(hue, 150, 170));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(std::max(4, int(band.height() * 0.6)));
    const QString label = QFontMetricsF(font).elidedText(typeLabel, Qt::ElideRight,
                                                         band.width() * 0.9);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(band, Qt::AlignCenter, label);
    return page;
}

} // namespace brivel
