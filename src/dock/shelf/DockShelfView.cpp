// SPDX-License-Identifier: MIT
#include "dock/shelf/DockShelfView.h"

#include "dock/shelf/DockShelfLayers.h"
#include "dock/shelf/ShelfCanvas.h"

namespace brivel {

namespace {

void paintPlainShelf(ShelfCanvas &canvas, const DockShelfView::PlainShelf &shelf,
                     const QRectF &rect)
{
    if (!DockShelfLayers::drawable(rect))
        return;
    const ThemeColor &shadow = shelf.style.shadowColor;
    canvas.beginLayer(
        {1.0, {ShelfShadow{shadow.withAlpha(shadow.alpha() * 0.55), 10, QPointF(0, 3)}}});
    canvas.save();
    canvas.clipPath(shelfShapePath(shelf.shape, rect));
    DockShelfLayers::paintSurface(canvas, shelf.style, rect, shelf.isVertical);
    canvas.restore();
    canvas.endLayer();
}

} // namespace

DockShelfView::Shelf DockShelfView::chosenShelf() const
{
    if (style.frameMaterial)
        return DockFrameMaterialShelf{*style.frameMaterial, style, isVertical,
                                      squareCorners && !showcase};
    if (showcase)
        return DockShowcaseShelf{style, isVertical};
    return PlainShelf{style, isVertical,
                      squareCorners ? DockShelfShape(FixedRoundedRectangle{0})
                                    : shelfShape(style.shelf)};
}

DockShelfShape DockShelfView::shelfShape(DockShelf shelf)
{
    switch (shelf) {
    case DockShelf::Glass:
        return ProportionalRoundedRectangle{0.3};
    case DockShelf::Wood:
        return FixedRoundedRectangle{7};
    case DockShelf::Stone:
        return FixedRoundedRectangle{3};
    case DockShelf::Parchment:
        return FixedRoundedRectangle{2};
    case DockShelf::Paper:
        return FixedRoundedRectangle{6};
    case DockShelf::Metal:
        return FixedRoundedRectangle{10};
    case DockShelf::Neon:
        return ProportionalRoundedRectangle{0.32};
    case DockShelf::Pixel:
        return SteppedRectangle{40.0 / 11.0};
    case DockShelf::Bevel:
        return FixedRoundedRectangle{0};
    }
    return FixedRoundedRectangle{0};
}

QPainterPath DockShelfView::blurBehindShape(const QRectF &rect) const
{
    const Shelf shelf = chosenShelf();
    const auto *plain = std::get_if<PlainShelf>(&shelf);
    if (!plain || style.shelf != DockShelf::Glass || !DockShelfLayers::drawable(rect))
        return {};
    return shelfShapePath(plain->shape, rect);
}

void DockShelfView::paint(ShelfCanvas &canvas, const QRectF &rect) const
{
    const Shelf shelf = chosenShelf();
    if (const auto *plain = std::get_if<PlainShelf>(&shelf))
        paintPlainShelf(canvas, *plain, rect);
    else if (const auto *showcaseShelf = std::get_if<DockShowcaseShelf>(&shelf))
        showcaseShelf->paint(canvas, rect);
    else
        std::get<DockFrameMaterialShelf>(shelf).paint(canvas, rect);
}

void DockShelfView::paint(QPainter &painter, const QRectF &rect) const
{
    PainterShelfCanvas canvas(painter);
    paint(canvas, rect);
}

} // namespace brivel
