// SPDX-License-Identifier: MIT
#include "symbols/MinimizedPlaceholder.h"

#include "art/pixels/GaussianBlur.h"
#include "foundation/MeasuredBounds.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>

#include <numbers>

namespace brivel {

namespace {

// Lengths are pixels of the 256-pixel bitmap: the card is 0.62 × 0.5 of its side with corners
// of 0.04, the pane inset by 9 % of the card's width and height.
constexpr double kCardWidth = 158.72;
constexpr double kCardHeight = 128;
constexpr double kCardRadius = 10.24;
constexpr double kPaneInsetX = 14.2848;
constexpr double kPaneInsetY = 11.52;
constexpr double kOutlineWidth = 8.96;
constexpr double kShadowBlur = 7.68;
constexpr double kShadowAlpha = 0.35;

struct PlaceholderCard
{
    double y;       // centre, from the top
    double radians; // turn, positive = clockwise on screen
    bool glows;
};

// Back to front. The drawing was laid out with y upward; here y runs down, so the heights are
// mirrored and the turns change sign: the back card stands highest and leans left.
constexpr PlaceholderCard kPlaceholderCards[] = {
    {MinimizedPlaceholder::pixelSide - 145.92, -0.12, false},
    {MinimizedPlaceholder::pixelSide - 128.0, 0.06, false},
    {MinimizedPlaceholder::pixelSide - 110.08, 0.0, true},
};

QString placeholderColorText(const ThemeColor &color)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(color.red(), 0, 'g', 17)
        .arg(color.green(), 0, 'g', 17)
        .arg(color.blue(), 0, 'g', 17)
        .arg(color.alpha(), 0, 'g', 17);
}

void placeCard(QPainter &painter, const PlaceholderCard &card)
{
    painter.translate(MinimizedPlaceholder::pixelSide / 2.0, card.y);
    painter.rotate(card.radians * 180.0 / std::numbers::pi);
}

} // namespace

MinimizedPlaceholder::Colors
MinimizedPlaceholder::colors(const std::optional<FolderFrameMaterial> &material,
                             const ThemeColor &frame, const ThemeColor &accent)
{
    Colors colors;
    if (material) {
        colors.light = material->light;
        colors.body = material->body;
        colors.dark = material->dark;
    } else {
        colors.light = frame.mixed(ThemeColor(1, 1, 1, 1), 0.5);
        colors.body = frame;
        colors.dark = frame.mixed(ThemeColor(0, 0, 0, 1), 0.5);
    }
    colors.glow = accent.mixed(colors.body, 0.5);
    return colors;
}

PaintedImage MinimizedPlaceholder::render(const std::optional<FolderFrameMaterial> &material,
                                          const ThemeColor &frame, const ThemeColor &accent)
{
    // One drawing per colour combination for the whole process: every resolver and view shares
    // it, and the same handle keeps the Dock's per-image measurements valid.
    static QMutex mutex;
    static QHash<QString, PaintedImage> cache;

    const Colors drawn = colors(material, frame, accent);
    const QString key = placeholderColorText(drawn.light) + QLatin1Char('|')
                        + placeholderColorText(drawn.body) + QLatin1Char('|')
                        + placeholderColorText(drawn.dark) + QLatin1Char('|')
                        + placeholderColorText(accent);
    const QMutexLocker locker(&mutex);
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return it.value();
    const PaintedImage image = draw(drawn);
    cache.insert(key, image);
    return image;
}

PaintedImage MinimizedPlaceholder::draw(const Colors &colors)
{
    QImage canvas(pixelSide, pixelSide, QImage::Format_RGBA8888_Premultiplied);
    if (canvas.isNull())
        return {};
    canvas.fill(Qt::transparent);

    QPainterPath card;
    const QRectF cardRect(-kCardWidth / 2, -kCardHeight / 2, kCardWidth, kCardHeight);
    card.addRoundedRect(cardRect, kCardRadius, kCardRadius);
    const QRectF pane = cardRect.adjusted(kPaneInsetX, kPaneInsetY, -kPaneInsetX, -kPaneInsetY);

    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PlaceholderCard &placed : kPlaceholderCards) {
        // The card's soft shadow falls on the cards drawn before it, so each is laid down just
        // before its own card.
        QImage shadow(pixelSide, pixelSide, QImage::Format_RGBA8888_Premultiplied);
        shadow.fill(Qt::transparent);
        {
            QPainter shadowPainter(&shadow);
            shadowPainter.setRenderHint(QPainter::Antialiasing);
            placeCard(shadowPainter, placed);
            shadowPainter.fillPath(card, QColor::fromRgbF(0, 0, 0, kShadowAlpha));
        }
        painter.drawImage(0, 0, GaussianBlur::blurred(shadow, kShadowBlur / 2));

        painter.save();
        placeCard(painter, placed);
        painter.fillPath(card, colors.body.toQColor());
        painter.strokePath(card, QPen(colors.light.toQColor(), kOutlineWidth));
        painter.fillRect(pane, (placed.glows ? colors.glow : colors.dark).toQColor());
        painter.restore();
    }
    painter.end();

    PaintedImage image(canvas, double(pixelSide) / pointSide);
    MeasuredBounds::attach(image, ObjectBounds::measure(canvas, alphaThreshold));
    return image;
}

} // namespace brivel
