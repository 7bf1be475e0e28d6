// SPDX-License-Identifier: MIT
#include "dock/shelf/ShelfCanvas.h"

#include "art/pixels/GaussianBlur.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace brivel {

namespace {

QColor shelfCanvasColor(const ThemeColor &color)
{
    return QColor::fromRgbF(float(color.red()), float(color.green()), float(color.blue()),
                            float(color.alpha()));
}

QBrush shelfCanvasBrush(const ShelfPaint &paint)
{
    if (const auto *color = std::get_if<ThemeColor>(&paint))
        return QBrush(shelfCanvasColor(*color));
    const auto &gradient = std::get<ShelfGradient>(paint);
    QLinearGradient linear(gradient.start, gradient.end);
    for (const auto &[position, color] : gradient.stops)
        linear.setColorAt(std::clamp(position, 0.0, 1.0), shelfCanvasColor(color));
    return QBrush(linear);
}

// Butt caps and miter joins: the outlines the painters were designed with. A width that is not
// positive would become Qt's one-pixel cosmetic pen, so callers skip such strokes.
QPen shelfCanvasPen(const ShelfPaint &paint, double width)
{
    return QPen(shelfCanvasBrush(paint), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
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

ShelfGradient ShelfGradient::evenlySpaced(QPointF start, QPointF end, const QList<ThemeColor> &colors)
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
    while (!m_layers.empty())
        endLayer();
    m_base.restore();
}

QPainter &PainterShelfCanvas::current()
{
    return m_layers.empty() ? m_base : m_layers.back()->painter;
}

void PainterShelfCanvas::fillRect(const QRectF &rect, const ShelfPaint &paint)
{
    current().fillRect(rect, shelfCanvasBrush(paint));
}

void PainterShelfCanvas::fillEllipse(const QRectF &rect, const ShelfPaint &paint)
{
    QPainter &p = current();
    p.setPen(Qt::NoPen);
    p.setBrush(shelfCanvasBrush(paint));
    p.drawEllipse(rect);
}

void PainterShelfCanvas::fillPath(const QPainterPath &path, const ShelfPaint &paint)
{
    QPainterPath winding = path;
    winding.setFillRule(Qt::WindingFill);
    current().fillPath(winding, shelfCanvasBrush(paint));
}

void PainterShelfCanvas::strokeLine(const QLineF &line, const ShelfPaint &paint, double width)
{
    if (!shelfStrokable(width))
        return;
    QPainter &p = current();
    p.setPen(shelfCanvasPen(paint, width));
    p.drawLine(line);
}

void PainterShelfCanvas::strokeEllipse(const QRectF &rect, const ShelfPaint &paint, double width)
{
    if (!shelfStrokable(width))
        return;
    QPainter &p = current();
    p.setPen(shelfCanvasPen(paint, width));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(rect);
}

void PainterShelfCanvas::strokePath(const QPainterPath &path, const ShelfPaint &paint, double width)
{
    if (!shelfStrokable(width))
        return;
    current().strokePath(path, shelfCanvasPen(paint, width));
}

void PainterShelfCanvas::save()
{
    current().save();
}

void PainterShelfCanvas::restore()
{
    current().restore();
}

void PainterShelfCanvas::translate(double dx, double dy)
{
    current().translate(dx, dy);
}

void PainterShelfCanvas::rotate(double degrees)
{
    current().rotate(degrees);
}

void PainterShelfCanvas::clipPath(const QPainterPath &path)
{
    QPainter &p = current();
    p.setClipPath(path, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void PainterShelfCanvas::setOpacity(double opacity)
{
    current().setOpacity(ThemeColor::clamp01(opacity));
}

// A layer is a transparent image the size of the whole device, drawn with the same transform
// and clip as the painter under it, so everything drawn into it lands where it would have
// landed directly; it is laid down with an identity transform, pixel on pixel.
void PainterShelfCanvas::beginLayer(const ShelfLayer &layer)
{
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
        tinted.fill(shelfCanvasColor(shadow.color));
        {
            QPainter mask(&tinted);
            mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            QImage alpha = open->image;
            alpha.setDevicePixelRatio(1);
            mask.drawImage(0, 0, alpha);
        }
        QImage blurred = GaussianBlur::blurred(tinted, shadow.radius / 2 * ratio);
        if (blurred.isNull())
            blurred = tinted;
        blurred.setDevicePixelRatio(ratio);
        under.drawImage(shadow.offset, blurred);
    }
    under.setOpacity(under.opacity() * ThemeColor::clamp01(open->layer.opacity));
    under.drawImage(QPointF(0, 0), open->image);
    under.restore();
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

void RecordingShelfCanvas::strokePath(const QPainterPath &path, const ShelfPaint &paint, double width)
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
