// SPDX-License-Identifier: MIT
#include "symbols/AppIconPaintingFrame.h"

#include "foundation/Clock.h"
#include "symbols/AppSymbolActivity.h"
#include "look/BrushWipeMask.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPaintDevice>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brivel {

namespace {

// The sparkles' glyph is drawn at this share of the side, like a symbol of that font size.
constexpr double kSparkleSizeShare = 0.16;
// How far the sparkles' colour is blended toward white.
constexpr double kSparkleWhitening = 0.45;

QRectF centredSquare(const QRectF &rect)
{
    const double side = std::min(rect.width(), rect.height());
    QRectF square(0, 0, side, side);
    square.moveCenter(rect.center());
    return square;
}

// The halo at full strength over `pixels`, kept per accent and size: every tile being painted is
// redrawn each frame of the breath, and a radial gradient costs far more per pixel than laying
// down a picture. The gradient runs from the accent to its transparent self, so the breath is the
// painter's opacity over it.
QImage frameHaloPicture(const ThemeColor &accent, QSize pixels, QImage::Format format)
{
    static QMutex mutex;
    static QHash<QString, QImage> kept;
    const QString key = QStringLiteral("%1|%2x%3|%4")
                            .arg(AppIconPaintingFrame::accentAt(accent, 1).rgba())
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(int(format));
    {
        QMutexLocker lock(&mutex);
        if (const auto found = kept.constFind(key); found != kept.constEnd())
            return *found;
    }
    QImage picture(pixels, format);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QRectF area(QPointF(0, 0), QSizeF(pixels));
    QRadialGradient halo(area.center(),
                         AppIconPaintingFrame::haloReach * std::min(area.width(), area.height()));
    halo.setColorAt(0, AppIconPaintingFrame::accentAt(accent, 1));
    halo.setColorAt(1, AppIconPaintingFrame::accentAt(accent, 0));
    painter.fillRect(area, halo);
    painter.end();
    // A handful of accents and tile sizes are in use at once; a new world's replace them.
    QMutexLocker lock(&mutex);
    if (kept.size() >= 16)
        kept.clear();
    kept.insert(key, picture);
    return picture;
}

void paintFrameHalo(QPainter &painter, const QRectF &rect, const ThemeColor &accent, double phase)
{
    if (rect.isEmpty())
        return;
    const double scale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    const double pixelScale = std::isfinite(scale) ? std::clamp(scale, 0.25, 8.0) : 1.0;
    const QSize pixels = (rect.size() * pixelScale).toSize().expandedTo(QSize(1, 1));
    // The picture is made at the size it is drawn, in the format it is drawn into (a window's
    // backing store takes Format_ARGB32_Premultiplied): laid down pixel for pixel, it is a plain
    // blend, where smooth sampling or a conversion on the way costs some thirty times as much
    // for a glow that looks the same. Smooth sampling stays for a turned or sheared painter.
    const QPaintDevice *device = painter.device();
    const bool intoOurBytes = device && device->devType() == QInternal::Image
                              && static_cast<const QImage *>(device)->format()
                                     == QImage::Format_RGBA8888_Premultiplied;
    const QImage::Format format = intoOurBytes ? QImage::Format_RGBA8888_Premultiplied
                                               : QImage::Format_ARGB32_Premultiplied;
    const bool upright = painter.deviceTransform().type() <= QTransform::TxScale;
    painter.save();
    painter.setOpacity(painter.opacity() * AppIconPaintingFrame::haloOpacity(phase));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !upright);
    painter.drawImage(rect, frameHaloPicture(accent, pixels, format));
    painter.restore();
}

void paintFrameSparkles(QPainter &painter, const QRectF &rect, const ThemeColor &accent,
                        double phase)
{
    const QRectF square = centredSquare(rect);
    const double side = square.width();
    QColor colour = AppIconPaintingFrame::sparkleColor(accent);
    const double baseOpacity = painter.opacity();
    for (int i = 0; i < AppIconPaintingFrame::sparkleCount; ++i) {
        const AppIconPaintingFrame::Sparkle sparkle = AppIconPaintingFrame::sparkle(i, phase, side);
        if (sparkle.opacity <= 0)
            continue;
        painter.setOpacity(baseOpacity * sparkle.opacity);
        painter.fillPath(
            AppIconPaintingFrame::sparklePath(square.topLeft() + sparkle.centre,
                                              kSparkleSizeShare * side * sparkle.scale),
            colour);
    }
    painter.setOpacity(baseOpacity);
}

void paintFrameOutline(QPainter &painter, const QRectF &rect, const ThemeColor &accent)
{
    const QRectF square = centredSquare(rect);
    const double side = square.width();
    // Stroked inside the border: the path runs half a line width in from the square's edge.
    const double inset = AppIconPaintingFrame::outlineWidth / 2;
    QPen pen(AppIconPaintingFrame::accentAt(accent, AppIconPaintingFrame::outlineAlpha),
             AppIconPaintingFrame::outlineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double radius = AppIconPaintingFrame::outlineCornerShare * side;
    painter.drawRoundedRect(square.adjusted(inset, inset, -inset, -inset), radius, radius);
}

// Draws `content` into `rect` through a layer of its own, masked by the brush at `progress`.
void paintBrushedIn(QPainter &painter, const QRectF &rect,
                    const AppIconPaintingFrame::Content &content, double progress)
{
    const QTransform &transform = painter.worldTransform();
    const double scale = std::max(std::hypot(transform.m11(), transform.m12()),
                                  std::hypot(transform.m21(), transform.m22()));
    const double ratio = (painter.device() ? painter.device()->devicePixelRatioF() : 1.0) * scale;
    const QSize pixels = (rect.size() * ratio).toSize().expandedTo(QSize(1, 1));
    QImage layer(pixels, QImage::Format_RGBA8888_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    const QRectF local(QPointF(0, 0), rect.size());
    {
        QPainter inner(&layer);
        inner.setRenderHints(painter.renderHints());
        content(inner, local);
        inner.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        inner.fillRect(local, BrushWipeMask::maskFor(local, progress));
    }
    painter.drawImage(rect, layer);
}

} // namespace

int AppIconPaintingFrame::pictureKind(const ThemedIcon &icon)
{
    if (icon.sceneFrame)
        return icon.sceneVignette ? 4 : 3;
    if (!icon.isPainted)
        return 0;
    return icon.isOwnSymbol ? 2 : 1;
}

bool AppIconPaintingFrame::brushesIn(const ThemedIcon &icon, bool reduceMotion)
{
    return icon.isOwnSymbol && !icon.sceneFrame && !reduceMotion;
}

double AppIconPaintingFrame::haloOpacity(double phase)
{
    const double breath = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase);
    return 0.16 + 0.34 * breath;
}

AppIconPaintingFrame::Sparkle AppIconPaintingFrame::sparkle(int index, double phase, double side)
{
    const double t = phase + index / 4.0 - std::floor(phase + index / 4.0);
    const double u = 0.618 * index - std::floor(0.618 * index);
    const double s = std::sin(std::numbers::pi * t);
    return Sparkle{QPointF(side * (0.15 + 0.7 * u), side * (0.85 - 0.7 * t)), s, 0.6 + 0.4 * s};
}

QPainterPath AppIconPaintingFrame::sparklePath(const QPointF &centre, double size)
{
    // Four points on the axes joined by curves that bow in toward the centre.
    const double r = size / 2;
    const double pinch = 0.12 * r;
    const QPointF top(centre.x(), centre.y() - r);
    const QPointF right(centre.x() + r, centre.y());
    const QPointF bottom(centre.x(), centre.y() + r);
    const QPointF left(centre.x() - r, centre.y());
    QPainterPath path(top);
    path.quadTo(centre + QPointF(pinch, -pinch), right);
    path.quadTo(centre + QPointF(pinch, pinch), bottom);
    path.quadTo(centre + QPointF(-pinch, pinch), left);
    path.quadTo(centre + QPointF(-pinch, -pinch), top);
    path.closeSubpath();
    return path;
}

QColor AppIconPaintingFrame::accentAt(const ThemeColor &accent, double alpha)
{
    return QColor::fromRgbF(
        float(ThemeColor::clamp01(accent.red())), float(ThemeColor::clamp01(accent.green())),
        float(ThemeColor::clamp01(accent.blue())), float(ThemeColor::clamp01(alpha)));
}

QColor AppIconPaintingFrame::sparkleColor(const ThemeColor &accent)
{
    const auto whitened = [](double c) {
        return float(ThemeColor::clamp01(c + (1 - c) * kSparkleWhitening));
    };
    return QColor::fromRgbF(whitened(ThemeColor::clamp01(accent.red())),
                            whitened(ThemeColor::clamp01(accent.green())),
                            whitened(ThemeColor::clamp01(accent.blue())), 1.0f);
}

void AppIconPaintingFrame::paint(QPainter &painter, const QRectF &rect) const
{
    const std::shared_ptr<AppSymbolActivity> activity =
        icon.sceneFrame ? nullptr : (icon.painting ? icon.painting : fadingGlow);
    const double presence = std::clamp(glowPresence, 0.0, 1.0);
    const bool glows = activity && presence > 0;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double baseOpacity = painter.opacity();
    if (glows && !reduceMotion) {
        painter.setOpacity(baseOpacity * presence);
        paintFrameHalo(painter, rect, accent, activity->phase());
        painter.setOpacity(baseOpacity);
    }

    if (change && change->progress < 1) {
        const double progress = std::clamp(change->progress, 0.0, 1.0);
        if (change->previous) {
            painter.setOpacity(baseOpacity * (1 - progress));
            change->previous(painter, rect);
        }
        if (content && progress > 0) {
            if (brushesIn(icon, reduceMotion)) {
                painter.setOpacity(baseOpacity);
                paintBrushedIn(painter, rect, content, progress);
            } else {
                painter.setOpacity(baseOpacity * progress);
                content(painter, rect);
            }
        }
        painter.setOpacity(baseOpacity);
    } else if (content) {
        content(painter, rect);
    }

    if (glows) {
        painter.setOpacity(baseOpacity * presence);
        if (reduceMotion)
            paintFrameOutline(painter, rect, accent);
        else
            paintFrameSparkles(painter, rect, accent, activity->phase());
    }
    painter.restore();
}

AppIconPaintingTransition::AppIconPaintingTransition(const Clock &clock)
    : m_clock(clock)
{
}

double AppIconPaintingTransition::easeInOut(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double AppIconPaintingTransition::progressSince(const std::optional<QDateTime> &start) const
{
    if (!start)
        return 1;
    const double elapsed = double(start->msecsTo(m_clock.now()));
    return std::clamp(elapsed / double(duration.count()), 0.0, 1.0);
}

void AppIconPaintingTransition::prepare(AppIconPaintingFrame &frame)
{
    const int kind = AppIconPaintingFrame::pictureKind(frame.icon);
    const bool painting = frame.icon.painting && !frame.icon.sceneFrame;
    if (!m_started) {
        // The first state is simply shown: transitions belong to changes.
        m_started = true;
        m_kind = kind;
        m_painting = painting;
        m_glowFrom = painting ? 1 : 0;
    }

    if (kind != m_kind) {
        m_previousIcon = m_icon;
        m_changeStart = m_clock.now();
        m_kind = kind;
    }
    m_icon = frame.icon;
    const double changeProgress = progressSince(m_changeStart);
    if (changeProgress >= 1)
        m_changeStart.reset();

    if (painting != m_painting) {
        // A fade reversed midway starts from where the glow stands now.
        const double eased = easeInOut(progressSince(m_glowStart));
        const double standing = m_glowFrom + ((m_painting ? 1.0 : 0.0) - m_glowFrom) * eased;
        m_glowFrom = standing;
        m_glowStart = m_clock.now();
        m_painting = painting;
    }
    if (painting)
        m_lastActivity = frame.icon.painting;
    const double glowProgress = progressSince(m_glowStart);
    if (glowProgress >= 1) {
        m_glowStart.reset();
        m_glowFrom = painting ? 1 : 0;
    }
    const double target = painting ? 1 : 0;
    const double presence = m_glowFrom + (target - m_glowFrom) * easeInOut(glowProgress);
    frame.glowPresence = painting || presence > 0 ? presence : 0;
    if (!painting && presence > 0)
        frame.fadingGlow = m_lastActivity;
    if (!painting && presence <= 0)
        m_lastActivity.reset();

    if (m_changeStart) {
        // The picture before the change is drawn from the icon as it was, fitted to the frame.
        const PaintedImage previous = m_previousIcon.image;
        frame.change = AppIconPaintingFrame::Change{
            [previous](QPainter &painter, const QRectF &rect) {
                if (previous.isNull())
                    return;
                const QImage image = previous.image();
                QSizeF size = previous.size();
                size.scale(rect.size(), Qt::KeepAspectRatio);
                QRectF target(QPointF(0, 0), size);
                target.moveCenter(rect.center());
                painter.drawImage(target, image);
            },
            AppIconPaintingTransition::easeInOut(changeProgress)};
    }
    m_animating = m_changeStart.has_value() || m_glowStart.has_value();
}

} // namespace brivel
