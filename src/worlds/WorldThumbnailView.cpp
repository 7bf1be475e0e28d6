// SPDX-License-Identifier: MIT
#include "worlds/WorldThumbnailView.h"

#include "foundation/ReadableText.h"
#include "living/LivingWorldsController.h"
#include "worlds/WorldsController.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace brivel {

namespace {

constexpr double thumbnailAspect = 1.6;
constexpr double thumbnailCornerRadius = 8;
constexpr double badgePadding = 4;
constexpr double badgeSpacing = 4;
constexpr double badgeGlyphSize = 12;

QFont badgeCaptionFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(10);
    return font;
}

QString badgeHelpText(WorldThumbnailView::Badge badge)
{
    switch (badge) {
    case WorldThumbnailView::Badge::ColorsOnly:
        return QStringLiteral("Colors and patterns only (made before painted art)");
    case WorldThumbnailView::Badge::LivingStill:
        return QStringLiteral("Living world, showing the still");
    case WorldThumbnailView::Badge::Living:
        return QStringLiteral("This world moves");
    case WorldThumbnailView::Badge::Favorite:
        break;
    }
    return {};
}

QColor badgeColour(WorldThumbnailView::Badge badge)
{
    switch (badge) {
    case WorldThumbnailView::Badge::Favorite:
        return QColor(0xFF, 0xCC, 0x00); // the system yellow
    case WorldThumbnailView::Badge::Living:
        return QColor(0x1D, 0x1D, 0x1F); // the label on its light capsule
    case WorldThumbnailView::Badge::ColorsOnly:
    case WorldThumbnailView::Badge::LivingStill:
        break;
    }
    return Qt::white;
}

// The glyphs are drawn as plain shapes in a square `box`.
void drawPaletteGlyph(QPainter &painter, const QRectF &box, const QColor &colour)
{
    painter.setPen(QPen(colour, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(box.adjusted(1, 1, -1, -1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const QPointF c = box.center();
    const double r = box.width() * 0.26;
    for (const double angle : {200.0, 260.0, 320.0, 20.0}) {
        const double rad = qDegreesToRadians(angle);
        painter.drawEllipse(QPointF(c.x() + r * std::cos(rad), c.y() + r * std::sin(rad)), 1.1,
                            1.1);
    }
}

void drawLivePhotoGlyph(QPainter &painter, const QRectF &box, const QColor &colour, bool slashed)
{
    const QPointF c = box.center();
    const double side = box.width();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, 1.1, Qt::DotLine));
    painter.drawEllipse(c, side * 0.46, side * 0.46);
    painter.setPen(QPen(colour, 1.2));
    painter.drawEllipse(c, side * 0.3, side * 0.3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(c, side * 0.12, side * 0.12);
    if (slashed) {
        painter.setPen(QPen(colour, 1.4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(box.topLeft() + QPointF(1, 1), box.bottomRight() - QPointF(1, 1));
    }
}

void drawStarGlyph(QPainter &painter, const QRectF &box, const QColor &colour)
{
    QPolygonF star;
    const QPointF c = box.center();
    const double outer = box.width() * 0.5;
    const double inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const double rad = qDegreesToRadians(-90.0 + i * 36.0);
        const double r = i % 2 == 0 ? outer : inner;
        star.append(QPointF(c.x() + r * std::cos(rad), c.y() + r * std::sin(rad)));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(star);
}

void drawProgressIndicator(QPainter &painter, const QPointF &centre)
{
    // A still spinner: twelve spokes fading round the circle.
    for (int i = 0; i < 12; ++i) {
        const double rad = qDegreesToRadians(i * 30.0);
        QColor spoke(Qt::gray);
        spoke.setAlphaF(0.25 + 0.75 * i / 11.0);
        painter.setPen(QPen(spoke, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + QPointF(4 * std::cos(rad), 4 * std::sin(rad)),
                         centre + QPointF(7.5 * std::cos(rad), 7.5 * std::sin(rad)));
    }
}

} // namespace

WorldThumbnailView::WorldThumbnailView(World world, WorldsController *worlds, bool showsBadges,
                                       QWidget *parent)
    : QWidget(parent)
    , m_world(std::move(world))
    , m_worlds(worlds)
    , m_showsBadges(showsBadges)
{
    setAccessibleName(m_world.name);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Each written thumbnail file may be this world's: the picture is asked for again.
    connect(m_worlds, &WorldsController::thumbnailRevisionChanged, this, [this] { update(); });
    watchLiving();
}

void WorldThumbnailView::setWorld(const World &world)
{
    if (world == m_world)
        return;
    m_world = world;
    setAccessibleName(m_world.name);
    update();
}

void WorldThumbnailView::watchLiving()
{
    LivingWorldsController *living = m_worlds->living();
    if (!living || living == m_watchedLiving)
        return;
    m_watchedLiving = living;
    connect(living, &LivingWorldsController::manifestsChanged, this, [this] { update(); });
}

QList<WorldThumbnailView::Badge> WorldThumbnailView::badges() const
{
    QList<Badge> shown;
    if (!m_showsBadges)
        return shown;
    if (m_world.isColorsOnly())
        shown.append(Badge::ColorsOnly);
    if (LivingWorldsController *living = m_worlds->living()) {
        if (const std::optional<LivingManifest> manifest = living->manifestForWorld(m_world))
            shown.append(manifest->isEnabled ? Badge::Living : Badge::LivingStill);
    }
    if (m_world.isFavorite)
        shown.append(Badge::Favorite);
    return shown;
}

QList<QRectF> WorldThumbnailView::badgeRects() const
{
    const QList<Badge> shown = badges();
    QList<double> widths;
    const QFontMetricsF metrics(badgeCaptionFont(font()));
    for (const Badge badge : shown) {
        if (badge == Badge::Living)
            widths.append(4 + badgeGlyphSize + 3
                          + metrics.horizontalAdvance(QStringLiteral("Living")) + 4);
        else
            widths.append(badgeGlyphSize);
    }
    const double rowHeight = std::max(badgeGlyphSize, metrics.height()) + 2;
    QList<QRectF> rects;
    double right = width() - badgePadding;
    for (qsizetype i = shown.size() - 1; i >= 0; --i) {
        const double h = shown[i] == Badge::Living ? rowHeight : badgeGlyphSize;
        rects.prepend(QRectF(right - widths[i], badgePadding + (rowHeight - h) / 2, widths[i], h));
        right -= widths[i] + badgeSpacing;
    }
    return rects;
}

int WorldThumbnailView::heightForWidth(int width) const
{
    return int(std::lround(width / thumbnailAspect));
}

QSize WorldThumbnailView::sizeHint() const
{
    return {240, heightForWidth(240)};
}

void WorldThumbnailView::paintEvent(QPaintEvent *)
{
    // The living-worlds controller is attached after the views may have been built.
    watchLiving();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    QPainterPath clip;
    clip.addRoundedRect(bounds, thumbnailCornerRadius, thumbnailCornerRadius);
    painter.setClipPath(clip);

    const QSize pixels = (bounds.size() * devicePixelRatioF()).toSize();
    if (const std::optional<QImage> picture = m_worlds->thumbnail(m_world, pixels)) {
        painter.drawImage(bounds, *picture);
    } else {
        QColor quaternary = palette().color(QPalette::WindowText);
        quaternary.setAlphaF(0.1);
        painter.fillRect(bounds, quaternary);
        drawProgressIndicator(painter, bounds.center());
    }

    const QList<Badge> shown = badges();
    const QList<QRectF> rects = badgeRects();
    const QFont caption = badgeCaptionFont(font());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QRectF r = rects[i];
        const QRectF glyph(r.left() + (shown[i] == Badge::Living ? 4 : 0),
                           r.center().y() - badgeGlyphSize / 2, badgeGlyphSize, badgeGlyphSize);
        // A soft one-pixel shadow keeps the white badges readable on light pictures.
        const auto draw = [&](const QColor &colour, QPointF offset) {
            painter.save();
            painter.translate(offset);
            switch (shown[i]) {
            case Badge::ColorsOnly:
                drawPaletteGlyph(painter, glyph, colour);
                break;
            case Badge::LivingStill:
                drawLivePhotoGlyph(painter, glyph, colour, true);
                break;
            case Badge::Living:
                drawLivePhotoGlyph(painter, glyph, colour, false);
                painter.setPen(colour);
                painter.setFont(caption);
                painter.drawText(
                    QRectF(glyph.right() + 3, r.top(), r.right() - glyph.right() - 3, r.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Living"));
                break;
            case Badge::Favorite:
                drawStarGlyph(painter, glyph, colour);
                break;
            }
            painter.restore();
        };
        if (shown[i] == Badge::Living) {
            // The label's light capsule, opaque enough for the dark label to read on any
            // picture, a black one included.
            painter.setPen(Qt::NoPen);
            painter.setBrush(ReadableText::scrimFor(badgeColour(Badge::Living)));
            painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        }
        draw(QColor(0, 0, 0, 84), QPointF(0, 0.8));
        draw(badgeColour(shown[i]), QPointF());
    }
}

bool WorldThumbnailView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QList<Badge> shown = badges();
        const QList<QRectF> rects = badgeRects();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (rects[i].contains(help->pos()) && !badgeHelpText(shown[i]).isEmpty()) {
                QToolTip::showText(help->globalPos(), badgeHelpText(shown[i]), this);
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

} // namespace brivel
