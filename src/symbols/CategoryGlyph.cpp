// SPDX-License-Identifier: MIT
#include "symbols/CategoryGlyph.h"

#include <QColorSpace>
#include <QPainter>
#include <QSvgRenderer>

namespace brivel {

namespace {

constexpr int kGlyphCanvas = 256;
constexpr double kGlyphDiscInset = 25.6;      // 10 % of the canvas
constexpr double kGlyphRingWidth = 8.96;      // 3.5 % of the canvas
constexpr double kGlyphSymbolHeight = 107.52; // 42 % of the canvas

// The symbol alone, in `color`: drawn black from its SVG, then recoloured through its own
// coverage, so every shape of a monochrome symbol takes the one colour.
QImage coloredGlyphSymbol(AppSymbolCategory category, const QColor &color)
{
    QSvgRenderer renderer(QStringLiteral(":/glyphs/%1.svg").arg(categoryGlyphName(category)));
    if (!renderer.isValid())
        return {};
    const QSizeF natural = renderer.defaultSize();
    if (natural.isEmpty())
        return {};
    const QSizeF size(kGlyphSymbolHeight * natural.width() / natural.height(), kGlyphSymbolHeight);
    QImage symbol(size.toSize().expandedTo(QSize(1, 1)), QImage::Format_RGBA8888_Premultiplied);
    if (symbol.isNull())
        return {};
    symbol.fill(Qt::transparent);
    QPainter painter(&symbol);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(symbol.rect(), color);
    painter.end();
    return symbol;
}

} // namespace

QImage drawCategoryGlyph(AppSymbolCategory category, const ThemePalette &palette)
{
    QImage canvas(kGlyphCanvas, kGlyphCanvas, QImage::Format_RGBA8888_Premultiplied);
    if (canvas.isNull())
        return {};
    canvas.setColorSpace(QColorSpace::SRgb);
    canvas.fill(Qt::transparent);

    const ThemeColor disc = palette.surface.withAlpha(1);
    const ThemeColor ring = palette.accent.withAlpha(1);
    const ThemeColor symbolColor = ring.withContrast(disc);

    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF discRect = QRectF(0, 0, kGlyphCanvas, kGlyphCanvas)
                                .adjusted(kGlyphDiscInset, kGlyphDiscInset, -kGlyphDiscInset,
                                          -kGlyphDiscInset);
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc.toQColor());
    painter.drawEllipse(discRect);
    // Inset by half the line width, so the whole ring lies inside the disc.
    const double half = kGlyphRingWidth / 2;
    QPen ringPen(ring.toQColor(), kGlyphRingWidth);
    painter.setPen(ringPen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(discRect.adjusted(half, half, -half, -half));

    const QImage symbol = coloredGlyphSymbol(category, symbolColor.toQColor());
    if (!symbol.isNull()) {
        const QPointF origin((kGlyphCanvas - symbol.width()) / 2.0,
                             (kGlyphCanvas - symbol.height()) / 2.0);
        painter.drawImage(origin, symbol);
    }
    painter.end();
    return canvas;
}

} // namespace brivel
