// SPDX-License-Identifier: MIT
#include "library/window/LibraryGroupHeader.h"

#include "ui/BrivelColors.h"
#include "library/window/LibraryLook.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace brivel {

namespace {

constexpr double kHeaderGap = 8;

QFont headerTitleFont()
{
    return libraryFont(22, QFont::Medium, true);
}

QFont headerCountFont()
{
    return libraryFont(11);
}

} // namespace

LibraryGroupHeader::LibraryGroupHeader(const QString &title, int count, QWidget *parent)
    : QWidget(parent)
{
    setHeading(title, count);
}

double LibraryGroupHeader::headerHeight()
{
    return QFontMetricsF(headerTitleFont()).height() + kHeaderGap + 1;
}

void LibraryGroupHeader::setHeading(const QString &title, int count)
{
    m_title = title;
    m_count = count;
    setAccessibleName(title);
    update();
}

QSize LibraryGroupHeader::sizeHint() const
{
    return QSize(200, int(std::ceil(headerHeight())));
}

void LibraryGroupHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont titleFont = headerTitleFont();
    const QFontMetricsF titleMetrics(titleFont);
    const QString countText = QString::number(m_count);
    const double countWidth = QFontMetricsF(headerCountFont()).horizontalAdvance(countText);
    const double baseline = titleMetrics.ascent();
    const QString title = titleMetrics.elidedText(m_title, Qt::ElideRight,
                                                  qMax(0.0, width() - countWidth - kHeaderGap));
    painter.setFont(titleFont);
    painter.setPen(BrivelColors::heading);
    painter.drawText(QPointF(0, baseline), title);
    painter.setFont(headerCountFont());
    painter.setPen(BrivelColors::textTertiary);
    painter.drawText(QPointF(titleMetrics.horizontalAdvance(title) + kHeaderGap, baseline),
                     countText);
    painter.fillRect(QRectF(0, titleMetrics.height() + kHeaderGap, width(), 1),
                     BrivelColors::goldHairline);
}

} // namespace brivel
