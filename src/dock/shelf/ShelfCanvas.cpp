// SPDX-License-Identifier: MIT
#include "dock/shelf/ShelfCanvas.h"

#include "art/pixels/GaussianBlur.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <array>
#include <cmath>
#include <numbers>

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

// Past this sigma (device pixels) a shadow is blurred at half its resolution.
constexpr double kHalvedShadowSigma = 5;

// 2 × 2 averages of a premultiplied picture of four bytes a pixel, its sides rounded up (the
// missing pixels transparent). The same format.
QImage halvedPicture(const QImage &picture)
{
    const int width = picture.width();
    const int height = picture.height();
    QImage half((width + 1) / 2, (height + 1) / 2, picture.format());
    for (int y = 0; y < half.height(); ++y) {
        const uchar *top = picture.constScanLine(2 * y);
        const uchar *bottom = 2 * y + 1 < height ? picture.constScanLine(2 * y + 1) : nullptr;
        uchar *out = half.scanLine(y);
        for (int x = 0; x < half.width(); ++x) {
            const bool right = 2 * x + 1 < width;
            for (int c = 0; c < 4; ++c) {
                int sum = top[8 * x + c] + (right ? top[8 * x + 4 + c] : 0);
                if (bottom)
                    sum += bottom[8 * x + c] + (right ? bottom[8 * x + 4 + c] : 0);
                out[4 * x + c] = uchar((sum + 2) / 4);
            }
        }
    }
    return half;
}

// `half` enlarged twice over to `size`: each pixel mixes the two nearest half pixels each way
// around its centre, a quarter and three quarters, transparent beyond the edges. The same format.
QImage doubledPicture(const QImage &half, QSize size)
{
    QImage wide(size.width(), half.height(), half.format());
    for (int y = 0; y < half.height(); ++y) {
        const uchar *in = half.constScanLine(y);
        uchar *out = wide.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const int near = x / 2;
            const int far = x % 2 ? near + 1 : near - 1;
            const bool hasFar = far >= 0 && far < half.width();
            const bool hasNear = near < half.width();
            for (int c = 0; c < 4; ++c) {
                const int sum = 3 * (hasNear ? in[4 * near + c] : 0) + (hasFar ? in[4 * far + c] : 0);
                out[4 * x + c] = uchar((sum + 2) / 4);
            }
        }
    }
    QImage full(size, half.format());
    const qsizetype rowBytes = qsizetype(size.width()) * 4;
    for (int y = 0; y < size.height(); ++y) {
        const int near = y / 2;
        const int far = y % 2 ? near + 1 : near - 1;
        const uchar *a = near < wide.height() ? wide.constScanLine(near) : nullptr;
        const uchar *b = far >= 0 && far < wide.height() ? wide.constScanLine(far) : nullptr;
        uchar *out = full.scanLine(y);
        for (qsizetype i = 0; i < rowBytes; ++i)
            out[i] = uchar((3 * (a ? a[i] : 0) + (b ? b[i] : 0) + 2) / 4);
    }
    return full;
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
    QRectF box; // the ellipse's bounding box in device pixels
    float red, green, blue, alpha; // premultiplied
};

struct PainterShelfCanvas::OpenLayer
{
    ShelfLayer layer;
    QImage image;
    QPainter painter;
};

PainterShelfCanvas::PainterShelfCanvas(QPainter &painter) : m_base(painter)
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
    const QRect box =
        bounds.toAlignedRect().intersected(QRect(QPoint(), layerDevicePixels(*p.device())));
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
        // The layer's coverage in the shadow's colour: the colour filled everywhere, kept only
        // where the layer has alpha.
        QImage tinted(open->image.size(), QImage::Format_ARGB32_Premultiplied);
        tinted.fill(shadow.color.toQColor());
        {
            QPainter mask(&tinted);
            mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            QImage alpha = open->image;
            alpha.setDevicePixelRatio(1);
            mask.drawImage(0, 0, alpha);
        }
        QImage blurred = softShadowBlur(tinted, shadow.radius / 2 * ratio);
        if (blurred.isNull())
            blurred = tinted;
        blurred.setDevicePixelRatio(ratio);
        under.drawImage(shadow.offset, blurred);
    }
    under.setOpacity(under.opacity() * ThemeColor::clamp01(open->layer.opacity));
    under.drawImage(QPointF(0, 0), open->image);
    under.restore();
}

QImage softShadowBlur(const QImage &coverage, double sigma)
{
    if (!(sigma >= kHalvedShadowSigma) || coverage.width() < 2 || coverage.height() < 2)
        return GaussianBlur::blurred(coverage, sigma);
    // Halving averages 2 × 2 pixels and doubling spreads each over 4 × 4: together they blur by
    // a variance of about 0.92 square pixels, taken off the Gaussian's.
    const double halfSigma = std::sqrt(std::max(sigma * sigma - 0.92, 1.0)) / 2;
    const QImage picture = coverage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage blurred = GaussianBlur::blurred(halvedPicture(picture), halfSigma);
    if (blurred.isNull())
        return {};
    return doubledPicture(blurred, picture.size());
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
