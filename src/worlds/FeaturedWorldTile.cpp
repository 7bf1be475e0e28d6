// SPDX-License-Identifier: MIT
#include "worlds/FeaturedWorldTile_p.h"

#include "foundation/PlainToolTip.h"
#include "foundation/ReadableText.h"
#include "library/window/LibraryLook.h"
#include "worlds/WorldCard.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QToolTip>

#include <cmath>

namespace brivel {

namespace {

constexpr double featuredPictureAspect = 1.6;
constexpr double featuredCornerRadius = 8;
constexpr double featuredNameGap = 6;
// Room for the name's scrim at the tile's edges.
constexpr double featuredNameInset = 4;
constexpr double featuredNameScrimOverhang = 1;
constexpr double featuredStripInset = 4;
constexpr double featuredStripSpacing = 4;
constexpr double featuredStripPadX = 8;
constexpr double featuredStripPadY = 2;

QFont featuredCalloutFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(12);
    return font;
}

/// The caption-2 size at semibold weight: the badge symbols' size.
double featuredBadgeSide()
{
    QFont font;
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    return std::ceil(QFontMetricsF(font).capHeight() + 4);
}

QString featuredBadgeGlyph(FeaturedWorldTile::Badge badge)
{
    return badge == FeaturedWorldTile::Badge::Animated
               ? QStringLiteral(":/glyphs/livephoto.svg")
               : QStringLiteral(":/glyphs/checkmark.circle.fill.svg");
}

QString featuredBadgeHelp(FeaturedWorldTile::Badge badge)
{
    return badge == FeaturedWorldTile::Badge::Animated ? QStringLiteral("Animated")
                                                       : QStringLiteral("On your desktop");
}

} // namespace

FeaturedWorldTile::FeaturedWorldTile(FeaturedEntry entry, double tileWidth, QWidget *parent)
    : QAbstractButton(parent)
    , m_tileWidth(tileWidth)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_progress.setInterval(80);
    connect(&m_progress, &QTimer::timeout, this, [this] {
        m_progressStep = (m_progressStep + 1) % 12;
        update();
    });
    setEntry(entry);
    setFixedSize(sizeHint());
}

void FeaturedWorldTile::setEntry(const FeaturedEntry &entry)
{
    m_entry = entry;
    setAccessibleName(m_entry.displayName());
    setToolTip(plainToolTip(m_entry.starter.wish.value_or(m_entry.displayName())));
    update();
}

void FeaturedWorldTile::setThumbnail(const std::optional<QImage> &thumbnail)
{
    const bool same = thumbnail.has_value() == m_thumbnail.has_value()
                      && (!thumbnail || thumbnail->cacheKey() == m_thumbnail->cacheKey());
    if (same)
        return;
    m_thumbnail = thumbnail;
    update();
}

void FeaturedWorldTile::setApplied(bool applied)
{
    if (applied == m_isApplied)
        return;
    m_isApplied = applied;
    update();
}

void FeaturedWorldTile::setShowingProgress(bool showing)
{
    if (showing == m_progress.isActive())
        return;
    if (showing)
        m_progress.start();
    else
        m_progress.stop();
    update();
}

QList<FeaturedWorldTile::Badge> FeaturedWorldTile::badges() const
{
    QList<Badge> shown;
    if (m_entry.isAnimated)
        shown.append(Badge::Animated);
    if (m_isApplied)
        shown.append(Badge::OnYourDesktop);
    return shown;
}

QList<QRectF> FeaturedWorldTile::badgeRects() const
{
    const qsizetype count = badges().size();
    QList<QRectF> rects;
    if (count == 0)
        return rects;
    const double side = featuredBadgeSide();
    const QRectF picture = pictureRect();
    const double stripWidth = 2 * featuredStripPadX + count * side
                              + (count - 1) * featuredStripSpacing;
    double left = picture.right() - featuredStripInset - stripWidth + featuredStripPadX;
    const double top = picture.top() + featuredStripInset + featuredStripPadY;
    for (qsizetype i = 0; i < count; ++i) {
        rects.append(QRectF(left, top, side, side));
        left += side + featuredStripSpacing;
    }
    return rects;
}

QRectF FeaturedWorldTile::pictureRect() const
{
    return QRectF(0, 0, m_tileWidth, m_tileWidth / featuredPictureAspect);
}

QSize FeaturedWorldTile::sizeHint() const
{
    return sizeFor(m_tileWidth, font());
}

QSize FeaturedWorldTile::sizeFor(double tileWidth, const QFont &font)
{
    const double nameHeight = QFontMetricsF(featuredCalloutFont(font)).height();
    return QSize(int(std::lround(tileWidth)),
                 int(std::ceil(tileWidth / featuredPictureAspect + featuredNameGap + nameHeight
                               + featuredNameScrimOverhang)));
}

void FeaturedWorldTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    drawPicture(painter);

    const QRectF picture = pictureRect();
    const QFont callout = featuredCalloutFont(font());
    const QFontMetricsF metrics(callout);
    painter.setFont(callout);
    // One line, cut with an ellipsis; drawn as plain text. The row sits on whatever its window
    // paints (the Library's dark backdrop, the first-wish sheet), which the palette may not
    // describe: the name keeps a scrim of its own so it reads on any ground.
    const QRectF nameRect(featuredNameInset, picture.bottom() + featuredNameGap,
                          width() - 2 * featuredNameInset, metrics.height());
    const QColor ink = ReadableText::textColourOn(palette().color(QPalette::Window),
                                                  palette().color(QPalette::WindowText));
    ReadableText::drawOverAnything(
        painter, nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        WorldCard::shownName(m_entry.displayName(), callout, nameRect.width()), ink);

    if (hasFocus()) {
        QColor ring = palette().color(QPalette::Highlight);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(picture.adjusted(1, 1, -1, -1), featuredCornerRadius,
                                featuredCornerRadius);
    }
}

void FeaturedWorldTile::drawPicture(QPainter &painter) const
{
    const QRectF picture = pictureRect();
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(picture, featuredCornerRadius, featuredCornerRadius);
    painter.setClipPath(clip);
    if (m_thumbnail && !m_thumbnail->isNull()) {
        // Fill the 1.6 frame, cropping what sticks out.
        const QSizeF source = m_thumbnail->size();
        const double scale = std::max(picture.width() / source.width(),
                                      picture.height() / source.height());
        const QSizeF drawn = source * scale;
        const QRectF target(picture.center().x() - drawn.width() / 2,
                            picture.center().y() - drawn.height() / 2, drawn.width(),
                            drawn.height());
        painter.drawImage(target, *m_thumbnail);
    } else {
        // While the picture loads, or without one: a neutral grey that shows on a dark backdrop
        // and on a light window alike (the palette may not describe the ground), with a picture
        // symbol saying what comes here.
        painter.fillRect(picture, QColor(128, 128, 128, 80));
        const double side = std::min(28.0, picture.height() / 3);
        QRectF symbol(0, 0, side, side);
        symbol.moveCenter(picture.center());
        painter.setOpacity(0.8);
        painter.drawPixmap(symbol,
                           librarySymbol(QStringLiteral("photo"), QColor(128, 128, 128), side,
                                         libraryPaintRatio(painter)),
                           QRectF());
        painter.setOpacity(1);
    }
    drawBadges(painter);
    if (isShowingProgress())
        drawProgress(painter);
    painter.restore();
}

void FeaturedWorldTile::drawBadges(QPainter &painter) const
{
    const QList<Badge> shown = badges();
    if (shown.isEmpty())
        return;
    const QList<QRectF> rects = badgeRects();
    const QRectF strip = QRectF(rects.first().topLeft(), rects.last().bottomRight())
                             .adjusted(-featuredStripPadX, -featuredStripPadY, featuredStripPadX,
                                       featuredStripPadY);
    // The thin material: a frosted light capsule.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 190));
    painter.drawRoundedRect(strip, strip.height() / 2, strip.height() / 2);
    for (qsizetype i = 0; i < shown.size(); ++i)
        QSvgRenderer(featuredBadgeGlyph(shown[i])).render(&painter, rects[i]);
}

void FeaturedWorldTile::drawProgress(QPainter &painter) const
{
    // The small spinner: twelve spokes, the brightest one turning.
    const QPointF centre = pictureRect().center();
    // A dim disc keeps the white spokes readable on light pictures and on the placeholder.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawEllipse(centre, 12, 12);
    for (int i = 0; i < 12; ++i) {
        const double rad = qDegreesToRadians(i * 30.0 - 90.0);
        const int age = (m_progressStep - i + 12) % 12;
        QColor spoke(Qt::white);
        spoke.setAlphaF(1.0 - age * 0.07);
        painter.setPen(QPen(spoke, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + QPointF(4.5 * std::cos(rad), 4.5 * std::sin(rad)),
                         centre + QPointF(8.5 * std::cos(rad), 8.5 * std::sin(rad)));
    }
}

bool FeaturedWorldTile::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QList<Badge> shown = badges();
        const QList<QRectF> rects = badgeRects();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (rects[i].adjusted(-2, -2, 2, 2).contains(help->pos())) {
                QToolTip::showText(help->globalPos(), featuredBadgeHelp(shown[i]), this,
                                   rects[i].toAlignedRect());
                return true;
            }
        }
    }
    return QAbstractButton::event(event);
}

} // namespace brivel
