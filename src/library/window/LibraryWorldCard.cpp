// SPDX-License-Identifier: MIT
#include "library/window/LibraryWorldCard.h"

#include "ui/BrivelColors.h"
#include "library/window/LibraryLook.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace brivel {

namespace {

constexpr double kCardGap = 8;
// The well's shadow reaches beyond the card's frame; the card leaves room for it on its right
// and below, inside the 20 and 36 points between cells.
constexpr int kCardShadowRoom = 14;

QFont cardNameFont()
{
    return libraryFont(22, QFont::Normal, true);
}

QFont cardCountFont()
{
    return libraryFont(11);
}

} // namespace

LibraryWorldCard::LibraryWorldCard(const LibraryWorld &world, const std::optional<QImage> &image,
                                   double size, QWidget *parent)
    : QAbstractButton(parent)
    , m_world(world)
    , m_image(image)
    , m_size(size)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    refresh();
}

QSizeF LibraryWorldCard::pictureSize(double size)
{
    return {2 * size, 2 * size / 1.6};
}

QSizeF LibraryWorldCard::cardSize(double size)
{
    return {2 * size, pictureSize(size).height() + kCardGap + QFontMetricsF(cardNameFont()).height()
                          + kCardGap + QFontMetricsF(cardCountFont()).height()};
}

QString LibraryWorldCard::countText(int count)
{
    return QStringLiteral("%1 pieces").arg(count);
}

void LibraryWorldCard::setWorld(const LibraryWorld &world)
{
    if (world == m_world)
        return;
    m_world = world;
    refresh();
}

void LibraryWorldCard::setImage(const std::optional<QImage> &image)
{
    if (image.has_value() == m_image.has_value()
        && (!image || image->cacheKey() == m_image->cacheKey()))
        return;
    m_image = image;
    m_content = QPixmap();
    update();
}

void LibraryWorldCard::setSize(double size)
{
    if (size == m_size)
        return;
    m_size = size;
    refresh();
}

QSize LibraryWorldCard::sizeHint() const
{
    const QSizeF card = cardSize(m_size);
    return QSize(int(std::ceil(card.width())), int(std::ceil(card.height())))
           + QSize(kCardShadowRoom, kCardShadowRoom);
}

void LibraryWorldCard::refresh()
{
    setAccessibleName(m_world.name + QStringLiteral(", ") + countText(m_world.count));
    if (size() != sizeHint())
        resize(sizeHint());
    m_content = QPixmap();
    update();
}

void LibraryWorldCard::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    m_content = QPixmap();
}

void LibraryWorldCard::paintEvent(QPaintEvent *)
{
    QPainter target(this);
    const qreal dpr = libraryPaintRatio(target);
    if (m_content.isNull() || m_content.devicePixelRatio() != dpr) {
        m_content = QPixmap(size() * dpr);
        m_content.setDevicePixelRatio(dpr);
        m_content.fill(Qt::transparent);
        QPainter painter(&m_content);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QRectF frame(QPointF(0, 0), pictureSize(m_size));
        drawLibraryWell(painter, frame, BrivelColors::inkShade);
        if (m_image)
            drawLibraryPicture(painter, frame, *m_image, true, 0);
        drawLibraryWellOutline(painter, frame, 1, BrivelColors::goldHairline);

        const QFont nameFont = cardNameFont();
        const QFontMetricsF nameMetrics(nameFont);
        double y = frame.bottom() + kCardGap;
        painter.setFont(nameFont);
        painter.setPen(BrivelColors::text);
        painter.drawText(QPointF(0, y + nameMetrics.ascent()),
                         nameMetrics.elidedText(m_world.name, Qt::ElideRight, frame.width()));
        y += nameMetrics.height() + kCardGap;
        const QFont countFont = cardCountFont();
        painter.setFont(countFont);
        painter.setPen(BrivelColors::textTertiary);
        painter.drawText(QPointF(0, y + QFontMetricsF(countFont).ascent()),
                         countText(m_world.count));
    }
    target.drawPixmap(QPointF(0, 0), m_content);
}

} // namespace brivel
