// SPDX-License-Identifier: MIT
#include "dock/shelf/ShelfCanvas.h"

#include "art/pixels/GaussianBlur.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <vector>

namespace brivel {

namespace {

QBrush shelfCanvasBrush(const ShelfPaint &paint)
{
    if (const auto *color = std::get_if<ThemeColor>(&paint))
        return QBrush((*color).toQColor());
    if (const auto *pattern = std::get_if<ShelfPattern>(&paint)) {
        // The texture goes in at one pixel a unit and its pixel ratio into the transform: Qt's
        // own handling of a texture's ratio moves the tiling's origin as well.
        QImage texture = pattern->image;
        const double ratio = std::max(texture.devicePixelRatio(), 1.0);
        texture.setDevicePixelRatio(1);
        QBrush brush(texture);
        brush.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio) * pattern->transform);
        return brush;
    }
    const auto &gradient = std::get<ShelfGradient>(paint);
    QLinearGradient linear(gradient.start, gradient.end);
    for (const auto &[position, color] : gradient.stops)
        linear.setColorAt(std::clamp(position, 0.0, 1.0), color.toQColor());
    return QBrush(linear);
}

// Butt caps and miter joins: the outlines the painters were designed with. A width that is not
// positive would become Qt's one-pixel cosmetic pen, so callers skip such strokes.
QPen shelfCanvasPen(const ShelfPaint &paint, double width)
{
    return QPen(shelfCanvasBrush(paint), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

// One channel of floats, `width` × `height`, row after row, blurred in place with `weights`
// down the columns and then along the rows; values beyond the edges count as 0. The loops run
// over whole rows so the compiler can do several pixels at once.
void blurPlane(std::vector<float> &plane, int width, int height, const std::vector<float> &weights)
{
    const int reach = int(weights.size()) - 1;
    const std::size_t w = std::size_t(width);
    std::vector<float> columns(plane.size(), 0.0f);
    for (int y = 0; y < height; ++y) {
        float *out = columns.data() + std::size_t(y) * w;
        for (int k = std::max(-reach, -y); k <= std::min(reach, height - 1 - y); ++k) {
            const float weight = weights[std::size_t(std::abs(k))];
            const float *in = plane.data() + std::size_t(y + k) * w;
            for (std::size_t x = 0; x < w; ++x)
                out[x] += weight * in[x];
        }
    }
    std::fill(plane.begin(), plane.end(), 0.0f);
    for (int y = 0; y < height; ++y) {
        const float *in = columns.data() + std::size_t(y) * w;
        float *out = plane.data() + std::size_t(y) * w;
        for (int k = -std::min(reach, width - 1); k <= std::min(reach, width - 1); ++k) {
            const float weight = weights[std::size_t(std::abs(k))];
            const int from = std::max(0, -k);
            const int to = std::min(width, width - k);
            for (int x = from; x < to; ++x)
                out[x] += weight * in[x + k];
        }
    }
}

// Where each pixel of a picture enlarged `factor` times takes its value from, along one side
// of `cells` cells: the cell before its centre, and the share of the cell after (linear
// interpolation between cell centres; beyond the edges counts as 0).
struct ShadowSpread
{
    std::vector<int> before;
    std::vector<float> after;
};

// `pixels` pixels from `first` on, counted from the first cell's first pixel.
ShadowSpread shadowSpread(int first, int pixels, int factor)
{
    ShadowSpread spread{std::vector<int>(std::size_t(pixels)),
                        std::vector<float>(std::size_t(pixels))};
    for (int x = 0; x < pixels; ++x) {
        const double at = (first + x + 0.5) / factor - 0.5;
        const double before = std::floor(at);
        spread.before[std::size_t(x)] = int(before);
        spread.after[std::size_t(x)] = float(at - before);
    }
    return spread;
}

bool shelfStrokable(double width)
{
    return std::isfinite(width) && width > 0;
}

// The device's size in physical pixels: images and pixmaps report pixels, widgets points.
QSize layerDevicePixels(const QPaintDevice &device)
{
    switch (device.devType()) {
    case QInternal::Image:
        return static_cast<const QImage &>(device).size();
    case QInternal::Pixmap:
        return static_cast<const QPixmap &>(device).size();
    default:
        return QSize(int(std::ceil(device.width() * device.devicePixelRatioF())),
                     int(std::ceil(device.height() * device.devicePixelRatioF())));
    }
}

} // namespace

ShelfGradient ShelfGradient::evenlySpaced(QPointF start, QPointF end,
                                          const QList<ThemeColor> &colors)
{
    ShelfGradient gradient{start, end, {}};
    if (colors.size() == 1) {
        gradient.stops = {{0.0, colors.front()}, {1.0, colors.front()}};
        return gradient;
    }
    for (qsizetype i = 0; i < colors.size(); ++i)
        gradient.stops.append({double(i) / double(colors.size() - 1), colors[i]});
    return gradient;
}

ShelfGradient ShelfGradient::vertical(double top, double bottom, const QList<ThemeColor> &colors)
{
    return evenlySpaced(QPointF(0, top), QPointF(0, bottom), colors);
}

ThemeColor ShelfCanvasOp::color() const
{
    if (const auto *solid = std::get_if<ThemeColor>(&paint))
        return *solid;
    return {};
}

// --- PainterShelfCanvas ---------------------------------------------------------------------

struct PainterShelfCanvas::PendingDot
{
    QRectF box;                    // the ellipse's bounding box in device pixels
    float red, green, blue, alpha; // premultiplied
};

struct PainterShelfCanvas::OpenLayer
{
    ShelfLayer layer;
    QImage image;
    QPainter painter;
};

PainterShelfCanvas::PainterShelfCanvas(QPainter &painter)
    : m_base(painter)
{
    m_base.save();
    m_base.setRenderHint(QPainter::Antialiasing, true);
}

PainterShelfCanvas::~PainterShelfCanvas()
{
    flushDots();
    while (!m_layers.empty())
        endLayer();
    m_base.restore();
}

QPainter &PainterShelfCanvas::current()
{
    return m_layers.empty() ? m_base : m_layers.back()->painter;
}

// Stone and paper shelves fill thousands of ellipses a few device pixels wide, and each QPainter
// fill of one costs about a microsecond of setup. Such dots are held back and drawn together:
// composited in order into one transparent image, each with the coverage of its distance to the
// outline, and that image is laid over the device in one draw. Source-over is associative, so
// this matches drawing them one by one up to rounding, and the clip applies to the image as it
// would to each dot. Only plain solid dots qualify: no opacity, no turn other than quarter
// turns, at least a pixel and at most 16 pixels across.
bool PainterShelfCanvas::deferDot(const QRectF &rect, const ShelfPaint &paint)
{
    const auto *color = std::get_if<ThemeColor>(&paint);
    QPainter &p = current();
    if (!color || p.opacity() != 1 || p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QTransform device = p.deviceTransform();
    const bool axisAligned = (device.m12() == 0 && device.m21() == 0)
                             || (device.m11() == 0 && device.m22() == 0);
    if (!axisAligned || !device.isAffine())
        return false;
    const QRectF box = device.mapRect(rect);
    if (!(box.width() >= 1 && box.height() >= 1 && box.width() <= 16 && box.height() <= 16))
        return false;
    const double alpha = color->alpha();
    m_dots.push_back(PendingDot{box, float(color->red() * alpha), float(color->green() * alpha),
                                float(color->blue() * alpha), float(alpha)});
    return true;
}

namespace {

// One dot composited over `image` (premultiplied 32-bit, its pixel (0, 0) at device `origin`).
// Each pixel's coverage starts as 0.5 minus its centre's distance outside the outline, clamped;
// then the partly covered pixels are scaled so that all coverages sum to the ellipse's area:
// the distance rule alone swells a dot a pixel or two across by a tenth or more.
void compositeShelfDot(QImage &image, QPoint origin, const QRectF &ellipse,
                       const float premultiplied[4])
{
    // Byte offsets of red, green, blue, alpha in a pixel of either premultiplied 32-bit format.
    const bool rgbaBytes = image.format() == QImage::Format_RGBA8888_Premultiplied;
    const int order[4] = {rgbaBytes ? 0 : 2, 1, rgbaBytes ? 2 : 0, 3};
    constexpr int kSpan = 18; // a box of at most 16 pixels touches at most 17 per side
    const double rx = ellipse.width() / 2;
    const double ry = ellipse.height() / 2;
    const double inverseRx = 1 / rx;
    const double inverseRy = 1 / ry;
    const double shorter = std::min(rx, ry);
    const double cx = ellipse.center().x() - origin.x();
    const double cy = ellipse.center().y() - origin.y();
    const int left = int(std::floor(ellipse.left() - origin.x()));
    const int top = int(std::floor(ellipse.top() - origin.y()));
    const int columns = std::min(kSpan, int(std::ceil(ellipse.right() - origin.x())) - left);
    const int rows = std::min(kSpan, int(std::ceil(ellipse.bottom() - origin.y())) - top);
    std::array<float, kSpan * kSpan> coverage{};
    double full = 0;
    double partial = 0;
    for (int j = 0; j < rows; ++j) {
        const double dy = (top + j + 0.5 - cy) * inverseRy;
        for (int i = 0; i < columns; ++i) {
            const double dx = (left + i + 0.5 - cx) * inverseRx;
            const double outside = (std::sqrt(dx * dx + dy * dy) - 1) * shorter;
            const double c = std::clamp(0.5 - outside, 0.0, 1.0);
            coverage[j * kSpan + i] = float(c);
            (c >= 1 ? full : partial) += c;
        }
    }
    const float scale = partial > 0
                            ? float(std::max(0.0, std::numbers::pi * rx * ry - full) / partial)
                            : 1.0f;
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int firstRow = std::max(0, -top);
    const int lastRow = std::min(rows, image.height() - top);
    const int firstColumn = std::max(0, -left);
    const int lastColumn = std::min(columns, image.width() - left);
    for (int j = firstRow; j < lastRow; ++j) {
        uchar *row = bits + (top + j) * stride;
        for (int i = firstColumn; i < lastColumn; ++i) {
            const float raw = coverage[j * kSpan + i];
            if (raw <= 0)
                continue;
            const float c = raw >= 1 ? 1.0f : std::min(1.0f, raw * scale);
            uchar *pixel = row + 4 * (left + i);
            const float keep = 1 - premultiplied[3] * c;
            // Both terms are at least 0 and sum to at most 255: adding a half rounds.
            for (int k = 0; k < 4; ++k) {
                uchar &byte = pixel[order[k]];
                const float blended = premultiplied[k] * c * 255 + float(byte) * keep;
                byte = uchar(std::min(255, int(blended + 0.5f)));
            }
        }
    }
}

} // namespace

void PainterShelfCanvas::flushDots()
{
    if (m_dots.empty())
        return;
    QPainter &p = current();
    QRectF bounds;
    for (const PendingDot &dot : m_dots)
        bounds |= dot.box;
    const QRect box = bounds.toAlignedRect().intersected(
        QRect(QPoint(), layerDevicePixels(*p.device())));
    if (!box.isEmpty()) {
        // In the device's own format where it is an image, so laying the dots down needs no
        // conversion.
        const bool rgbaDevice = p.device()->devType() == QInternal::Image
                                && static_cast<const QImage *>(p.device())->format()
                                       == QImage::Format_RGBA8888_Premultiplied;
        QImage dots(box.size(), rgbaDevice ? QImage::Format_RGBA8888_Premultiplied
                                           : QImage::Format_ARGB32_Premultiplied);
        dots.fill(Qt::transparent);
        for (const PendingDot &dot : m_dots) {
            const float premultiplied[4] = {dot.red, dot.green, dot.blue, dot.alpha};
            compositeShelfDot(dots, box.topLeft(), dot.box, premultiplied);
        }
        const double ratio = p.device()->devicePixelRatioF();
        dots.setDevicePixelRatio(ratio);
        p.save();
        p.resetTransform();
        p.drawImage(QPointF(box.topLeft()) / ratio, dots);
        p.restore();
    }
    m_dots.clear();
}

void PainterShelfCanvas::fillRect(const QRectF &rect, const ShelfPaint &paint)
{
    flushDots();
    current().fillRect(rect, shelfCanvasBrush(paint));
}

void PainterShelfCanvas::fillEllipse(const QRectF &rect, const ShelfPaint &paint)
{
    if (deferDot(rect, paint))
        return;
    flushDots();
    QPainter &p = current();
    p.setPen(Qt::NoPen);
    p.setBrush(shelfCanvasBrush(paint));
    p.drawEllipse(rect);
}

void PainterShelfCanvas::fillPath(const QPainterPath &path, const ShelfPaint &paint)
{
    flushDots();
    QPainterPath winding = path;
    winding.setFillRule(Qt::WindingFill);
    current().fillPath(winding, shelfCanvasBrush(paint));
}

void PainterShelfCanvas::strokeLine(const QLineF &line, const ShelfPaint &paint, double width)
{
    flushDots();
    if (!shelfStrokable(width))
        return;
    QPainter &p = current();
    p.setPen(shelfCanvasPen(paint, width));
    p.drawLine(line);
}

void PainterShelfCanvas::strokeEllipse(const QRectF &rect, const ShelfPaint &paint, double width)
{
    flushDots();
    if (!shelfStrokable(width))
        return;
    QPainter &p = current();
    p.setPen(shelfCanvasPen(paint, width));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(rect);
}

void PainterShelfCanvas::strokePath(const QPainterPath &path, const ShelfPaint &paint, double width)
{
    flushDots();
    if (!shelfStrokable(width))
        return;
    current().strokePath(path, shelfCanvasPen(paint, width));
}

void PainterShelfCanvas::save()
{
    flushDots();
    current().save();
}

void PainterShelfCanvas::restore()
{
    flushDots();
    current().restore();
}

void PainterShelfCanvas::translate(double dx, double dy)
{
    flushDots();
    current().translate(dx, dy);
}

void PainterShelfCanvas::rotate(double degrees)
{
    flushDots();
    current().rotate(degrees);
}

void PainterShelfCanvas::clipPath(const QPainterPath &path)
{
    flushDots();
    QPainter &p = current();
    p.setClipPath(path, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void PainterShelfCanvas::setOpacity(double opacity)
{
    flushDots();
    current().setOpacity(ThemeColor::clamp01(opacity));
}

// A layer is a transparent image the size of the whole device, drawn with the same transform
// and clip as the painter under it, so everything drawn into it lands where it would have
// landed directly; it is laid down with an identity transform, pixel on pixel.
void PainterShelfCanvas::beginLayer(const ShelfLayer &layer)
{
    flushDots();
    QPainter &under = current();
    const QPaintDevice *device = under.device();
    auto open = std::make_unique<OpenLayer>();
    open->layer = layer;
    open->image = QImage(layerDevicePixels(*device), QImage::Format_ARGB32_Premultiplied);
    open->image.setDevicePixelRatio(device->devicePixelRatioF());
    open->image.fill(Qt::transparent);
    open->painter.begin(&open->image);
    open->painter.setRenderHints(under.renderHints());
    open->painter.setWorldTransform(under.worldTransform());
    if (under.hasClipping())
        open->painter.setClipPath(under.clipPath());
    m_layers.push_back(std::move(open));
}

void PainterShelfCanvas::endLayer()
{
    flushDots();
    if (m_layers.empty())
        return;
    std::unique_ptr<OpenLayer> open = std::move(m_layers.back());
    m_layers.pop_back();
    open->painter.end();

    QPainter &under = current();
    const double ratio = open->image.devicePixelRatio();
    under.save();
    under.resetTransform();
    for (const ShelfShadow &shadow : open->layer.shadows) {
        const SoftShadow soft = softShadow(open->image, shadow.color.toQColor(),
                                           shadow.radius / 2 * ratio);
        if (!soft.image.isNull())
            under.drawImage(QPointF(soft.at) / ratio + shadow.offset, soft.image);
    }
    under.setOpacity(under.opacity() * ThemeColor::clamp01(open->layer.opacity));
    under.drawImage(QPointF(0, 0), open->image);
    under.restore();
}

SoftShadow softShadow(const QImage &layer, const QColor &color, double sigma)
{
    if (layer.isNull())
        return {};
    const QImage source = layer.format() == QImage::Format_ARGB32_Premultiplied
                              ? layer
                              : layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = source.width();
    const int height = source.height();

    // The layer's non-transparent part.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        int first = 0;
        while (first < width && qAlpha(line[first]) == 0)
            ++first;
        if (first == width)
            continue;
        int last = width - 1;
        while (qAlpha(line[last]) == 0)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0)
        return {};

    // Coarser cells for wider blurs: the averaging into cells and the spreading back add a
    // little blur of their own (a box's variance and a tent's), taken off the Gaussian's.
    const bool blurs = std::isfinite(sigma) && sigma > 0;
    const int factor = !blurs ? 1 : sigma >= 10 ? 4 : sigma >= 5 ? 2 : 1;
    const double added = (double(factor) * factor - 1) / 12
                         + (factor > 1 ? factor * factor / 6.0 : 0);
    const double cellSigma = factor == 1 ? sigma
                                         : std::sqrt(std::max(sigma * sigma - added, 1.0)) / factor;
    const std::vector<float> weights = blurs ? GaussianBlur::weights(
                                           cellSigma, std::numeric_limits<int>::max())
                                             : std::vector<float>{1.0f};
    // Everything the blur can reach, in layer pixels, on whole cells from its corner; the cells
    // go on past the layer's edges (where nothing is drawn into them), so that the pixels at
    // its edges are spread from the cells' blurred values on both sides. What is shown is what
    // lies on the layer.
    const int reach = (int(weights.size()) - 1) * factor + 2 * factor;
    const QRect grid =
        QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-reach, -reach, reach, reach);
    const QRect area = grid.intersected(source.rect());
    const QPoint inGrid = area.topLeft() - grid.topLeft();
    const int cellsWide = (grid.width() + factor - 1) / factor;
    const int cellsHigh = (grid.height() + factor - 1) / factor;

    std::vector<float> cells(std::size_t(cellsWide) * std::size_t(cellsHigh), 0.0f);
    const float cellShare = 1.0f / float(factor * factor);
    for (int y = 0; y < area.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(area.top() + y))
                           + area.left();
        float *row = cells.data() + std::size_t((inGrid.y() + y) / factor) * std::size_t(cellsWide);
        for (int x = 0; x < area.width();) {
            const int cell = (inGrid.x() + x) / factor;
            int sum = 0;
            for (const int end = std::min(area.width(), (cell + 1) * factor - inGrid.x()); x < end;
                 ++x)
                sum += qAlpha(line[x]);
            row[cell] += cellShare * float(sum);
        }
    }
    if (blurs)
        blurPlane(cells, cellsWide, cellsHigh, weights);

    // Spread back to layer pixels and tinted: each of the colour's premultiplied channels times
    // the blurred alpha, looked up by that alpha.
    const QColor premultiplied = QColor::fromRgba64(qPremultiply(color.rgba64()));
    std::array<QRgb, 256> tinted;
    for (int level = 0; level < 256; ++level) {
        const auto channel = [level](double share) { return int(std::lround(share * level)); };
        tinted[std::size_t(level)] = qRgba(channel(premultiplied.redF()),
                                           channel(premultiplied.greenF()),
                                           channel(premultiplied.blueF()), channel(color.alphaF()));
    }
    QImage shadow(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (shadow.isNull())
        return {};
    shadow.setDevicePixelRatio(source.devicePixelRatio());
    const ShadowSpread across = shadowSpread(inGrid.x(), area.width(), factor);
    const ShadowSpread down = shadowSpread(inGrid.y(), area.height(), factor);
    const auto cellRow = [&](int index) -> const float * {
        return index >= 0 && index < cellsHigh
                   ? cells.data() + std::size_t(index) * std::size_t(cellsWide)
                   : nullptr;
    };
    std::vector<float> row(std::size_t(cellsWide) + 1, 0.0f); // one more: beyond the edge
    for (int y = 0; y < area.height(); ++y) {
        const float share = down.after[std::size_t(y)];
        const float *upper = cellRow(down.before[std::size_t(y)]);
        const float *lower = cellRow(down.before[std::size_t(y)] + 1);
        for (int x = 0; x < cellsWide; ++x)
            row[std::size_t(x)] = (upper ? (1 - share) * upper[x] : 0.0f)
                                  + (lower ? share * lower[x] : 0.0f);
        auto *out = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            const int before = across.before[std::size_t(x)];
            const float after = across.after[std::size_t(x)];
            // `before` is −1 only left of the first cell's centre, where `after` takes it all.
            const float alpha = (before >= 0 ? (1 - after) * row[std::size_t(before)] : 0.0f)
                                + after * row[std::size_t(before + 1)];
            out[x] = tinted[std::size_t(std::clamp(int(alpha + 0.5f), 0, 255))];
        }
    }
    return {shadow, area.topLeft()};
}

// --- RecordingShelfCanvas -------------------------------------------------------------------

QList<ShelfCanvasOp> RecordingShelfCanvas::ops(ShelfCanvasOp::Kind kind) const
{
    QList<ShelfCanvasOp> matching;
    for (const ShelfCanvasOp &op : m_ops) {
        if (op.kind == kind)
            matching.append(op);
    }
    return matching;
}

ShelfCanvasOp &RecordingShelfCanvas::record(ShelfCanvasOp::Kind kind)
{
    ShelfCanvasOp &op = m_ops.emplace_back();
    op.kind = kind;
    op.transform = m_transform;
    return op;
}

void RecordingShelfCanvas::fillRect(const QRectF &rect, const ShelfPaint &paint)
{
    ShelfCanvasOp &op = record(ShelfCanvasOp::Kind::FillRect);
    op.rect = rect;
    op.paint = paint;
}

void RecordingShelfCanvas::fillEllipse(const QRectF &rect, const ShelfPaint &paint)
{
    ShelfCanvasOp &op = record(ShelfCanvasOp::Kind::FillEllipse);
    op.rect = rect;
    op.paint = paint;
}

void RecordingShelfCanvas::fillPath(const QPainterPath &path, const ShelfPaint &paint)
{
    ShelfCanvasOp &op = record(ShelfCanvasOp::Kind::FillPath);
    op.path = path;
    op.paint = paint;
}

void RecordingShelfCanvas::strokeLine(const QLineF &line, const ShelfPaint &paint, double width)
{
    ShelfCanvasOp &op = record(ShelfCanvasOp::Kind::StrokeLine);
    op.line = line;
    op.paint = paint;
    op.width = width;
}

void RecordingShelfCanvas::strokeEllipse(const QRectF &rect, const ShelfPaint &paint, double width)
{
    ShelfCanvasOp &op = record(ShelfCanvasOp::Kind::StrokeEllipse);
    op.rect = rect;
    op.paint = paint;
    op.width = width;
}

void RecordingShelfCanvas::strokePath(const QPainterPath &path, const ShelfPaint &paint,
                                      double width)
{
    ShelfCanvasOp &op = record(ShelfCanvasOp::Kind::StrokePath);
    op.path = path;
    op.paint = paint;
    op.width = width;
}

void RecordingShelfCanvas::save()
{
    record(ShelfCanvasOp::Kind::Save);
    m_saved.append(m_transform);
}

void RecordingShelfCanvas::restore()
{
    record(ShelfCanvasOp::Kind::Restore);
    if (!m_saved.isEmpty())
        m_transform = m_saved.takeLast();
}

void RecordingShelfCanvas::translate(double dx, double dy)
{
    record(ShelfCanvasOp::Kind::Translate).line = QLineF(0, 0, dx, dy);
    m_transform.translate(dx, dy);
}

void RecordingShelfCanvas::rotate(double degrees)
{
    record(ShelfCanvasOp::Kind::Rotate).degrees = degrees;
    m_transform.rotate(degrees);
}

void RecordingShelfCanvas::clipPath(const QPainterPath &path)
{
    record(ShelfCanvasOp::Kind::ClipPath).path = path;
}

void RecordingShelfCanvas::setOpacity(double opacity)
{
    record(ShelfCanvasOp::Kind::SetOpacity).opacity = opacity;
}

void RecordingShelfCanvas::beginLayer(const ShelfLayer &layer)
{
    record(ShelfCanvasOp::Kind::BeginLayer).layer = layer;
}

void RecordingShelfCanvas::endLayer()
{
    record(ShelfCanvasOp::Kind::EndLayer);
}

} // namespace brivel
