// SPDX-License-Identifier: MIT
#include "library/window/LibraryLook.h"

#include "ui/BrivelColors.h"

#include "art/pixels/GaussianBlur.h"

#include <QCache>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <QtMath>

#include <cmath>

namespace brivel {

QFont libraryFont(double points, QFont::Weight weight, bool serif, bool italic)
{
    QFont font;
    if (serif) {
        font.setFamily(QStringLiteral("serif"));
        font.setStyleHint(QFont::Serif);
    }
    font.setPixelSize(qMax(1, qRound(points)));
    font.setWeight(weight);
    font.setItalic(italic);
    return font;
}

QString libraryRgba(const QColor &colour)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alphaF(), 0, 'f', 3);
}

QPixmap librarySymbol(const QString &name, const QColor &colour, double side,
                      double devicePixelRatio)
{
    const int pixels = qMax(1, int(std::ceil(side * devicePixelRatio)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(QStringLiteral(":/glyphs/%1.svg").arg(name)).render(&painter);
    // The drawings are black shapes: their coverage takes the wanted colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

qreal libraryPaintRatio(const QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    if (engine != nullptr && engine->paintDevice() != nullptr)
        return engine->paintDevice()->devicePixelRatioF();
    return painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
}

void drawLibrarySpinner(QPainter &painter, QPointF centre, int step, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int spoke = 0; spoke < 12; ++spoke) {
        const double angle = qDegreesToRadians(spoke * 30.0 - 90.0);
        const int age = (step - spoke + 12) % 12;
        QColor shade = colour;
        shade.setAlphaF(float(colour.alphaF() * (1.0 - age * 0.07)));
        painter.setPen(QPen(shade, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + QPointF(3.5 * std::cos(angle), 3.5 * std::sin(angle)),
                         centre + QPointF(7 * std::cos(angle), 7 * std::sin(angle)));
    }
    painter.restore();
}

namespace {

constexpr double kWellCorner = 12;
constexpr double kWellShadowRadius = 10;
constexpr double kWellShadowDrop = 4;
// The shadow's blur reaches about three standard deviations, and a radius of 10 reads as a
// standard deviation of 5.
constexpr double kWellShadowRoom = 16;

QPainterPath libraryWellPath(const QRectF &frame, double corner = kWellCorner)
{
    QPainterPath path;
    path.addRoundedRect(frame, corner, corner);
    return path;
}

QRadialGradient libraryWellGradient(const QRectF &frame)
{
    QRadialGradient gradient(frame.center(), 173.6);
    gradient.setColorAt(0, BrivelColors::withOpacity(BrivelColors::parchment, 0.2));
    gradient.setColorAt(0.5, BrivelColors::well);
    gradient.setColorAt(1, BrivelColors::ink);
    return gradient;
}

// The shadow and the filled well of one size, `kWellShadowRoom` points wider on every side.
QImage libraryWellImage(QSizeF frame, const QColor &shadow, qreal dpr)
{
    const QSizeF outer = frame + QSizeF(2 * kWellShadowRoom, 2 * kWellShadowRoom);
    QImage shade((outer * dpr).toSize(), QImage::Format_RGBA8888_Premultiplied);
    shade.setDevicePixelRatio(1);
    shade.fill(Qt::transparent);
    const QRectF wellRect(QPointF(kWellShadowRoom, kWellShadowRoom), frame);
    {
        QPainter painter(&shade);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(dpr, dpr);
        painter.fillPath(libraryWellPath(wellRect.translated(0, kWellShadowDrop)), shadow);
    }
    // The format QPainter blends fastest: every tile draws this on every paint.
    QImage well = GaussianBlur::blurred(shade, kWellShadowRadius / 2 * dpr)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (well.isNull())
        well = shade.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    well.setDevicePixelRatio(dpr);
    QPainter painter(&well);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRadialGradient gradient = libraryWellGradient(wellRect);
    // The shadow must not show through the translucent middle of the gradient.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillPath(libraryWellPath(wellRect), BrivelColors::ink);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillPath(libraryWellPath(wellRect), gradient);
    return well;
}

} // namespace

void drawLibraryWell(QPainter &painter, const QRectF &frame, const QColor &shadow)
{
    const qreal dpr = libraryPaintRatio(painter);
    // A grid shows few sizes at once; the wells of recent ones are kept.
    static QCache<QString, QImage> wells(48);
    const QString key = QStringLiteral("%1x%2/%3/%4")
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(shadow.rgba(), 0, 16)
                            .arg(dpr);
    QImage *well = wells.object(key);
    if (well == nullptr) {
        well = new QImage(libraryWellImage(frame.size(), shadow, dpr));
        wells.insert(key, well);
    }
    painter.drawImage(frame.topLeft() - QPointF(kWellShadowRoom, kWellShadowRoom), *well);
}

void drawLibraryPlainWell(QPainter &painter, const QRectF &frame, double corner)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(libraryWellPath(frame, corner), libraryWellGradient(frame));
    painter.restore();
}

void drawLibraryPicture(QPainter &painter, const QRectF &frame, const QImage &image, bool fill,
                        double padding, double corner)
{
    if (image.isNull())
        return;
    const QSizeF source = QSizeF(image.size()) / image.devicePixelRatio();
    if (source.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(libraryWellPath(frame, corner), Qt::IntersectClip);
    const QRectF room = fill ? frame : frame.adjusted(padding, padding, -padding, -padding);
    const QSizeF shown = source.scaled(room.size(),
                                       fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF target(room.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
    painter.drawImage(target, image);
    painter.restore();
}

void drawLibraryWellOutline(QPainter &painter, const QRectF &frame, double width,
                            const QColor &colour, double corner)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, width));
    const double inset = width / 2;
    const QRectF inside = frame.adjusted(inset, inset, -inset, -inset);
    painter.drawRoundedRect(inside, corner - inset, corner - inset);
    painter.restore();
}

} // namespace brivel
