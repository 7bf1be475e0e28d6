// SPDX-License-Identifier: MIT
#pragma once

#include "style/ThemeColor.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <memory>
#include <utility>
#include <variant>
#include <vector>

class QPainter;

namespace brivel {

/// A linear gradient from `start` to `end` (canvas coordinates), its stops as (position 0…1,
/// colour) in increasing position.
struct ShelfGradient
{
    QPointF start;
    QPointF end;
    QList<std::pair<double, ThemeColor>> stops;

    /// `colors` spaced evenly from `start` (the first) to `end` (the last); a single colour
    /// stands at both ends.
    static ShelfGradient evenlySpaced(QPointF start, QPointF end, const QList<ThemeColor> &colors);
    /// The vertical gradient of `colors` from y = `top` to y = `bottom`, evenly spaced.
    static ShelfGradient vertical(double top, double bottom, const QList<ThemeColor> &colors);

    friend bool operator==(const ShelfGradient &, const ShelfGradient &) = default;
};

/// A picture repeated over the plane: `image` (at its size in points: pixels over its device
/// pixel ratio) placed by `transform` (canvas coordinates), tiled in both directions.
struct ShelfPattern
{
    QImage image;
    QTransform transform;

    friend bool operator==(const ShelfPattern &, const ShelfPattern &) = default;
};

/// What a fill or stroke is painted with: a solid colour, a linear gradient or a tiled picture.
using ShelfPaint = std::variant<ThemeColor, ShelfGradient, ShelfPattern>;

/// A soft shadow or glow under a layer: the layer's alpha blurred by `radius` (a Gaussian of
/// sigma radius / 2), tinted with `color` (its alpha scales the shadow) and moved by `offset`
/// in screen terms: the offset and the blur ignore any rotation in force.
struct ShelfShadow
{
    ThemeColor color;
    double radius = 0;
    QPointF offset;

    friend bool operator==(const ShelfShadow &, const ShelfShadow &) = default;
};

/// How a finished layer is laid onto what lies under it: its shadows first, in order, then the
/// layer itself at `opacity` as one group.
struct ShelfLayer
{
    double opacity = 1.0;
    QList<ShelfShadow> shadows;

    friend bool operator==(const ShelfLayer &, const ShelfLayer &) = default;
};

/// The small drawing surface the shelf painters write through, so that what they draw can be
/// painted with QPainter or recorded and checked without pixels. Coordinates are logical points
/// in the current transform; fills are antialiased with the non-zero rule; strokes have butt caps
/// and miter joins. save()/restore() bracket the transform, the clip and the opacity;
/// beginLayer()/endLayer() bracket a group drawn apart and then laid down with its shadows and
/// opacity. Every begin must be ended and every save restored before the canvas goes away.
/// One thread at a time.
class ShelfCanvas
{
public:
    virtual ~ShelfCanvas() = default;

    virtual void fillRect(const QRectF &rect, const ShelfPaint &paint) = 0;
    /// The ellipse inscribed in `rect`.
    virtual void fillEllipse(const QRectF &rect, const ShelfPaint &paint) = 0;
    virtual void fillPath(const QPainterPath &path, const ShelfPaint &paint) = 0;
    virtual void strokeLine(const QLineF &line, const ShelfPaint &paint, double width) = 0;
    /// The outline of the ellipse inscribed in `rect`.
    virtual void strokeEllipse(const QRectF &rect, const ShelfPaint &paint, double width) = 0;
    virtual void strokePath(const QPainterPath &path, const ShelfPaint &paint, double width) = 0;

    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void translate(double dx, double dy) = 0;
    /// Turns the coordinates by `degrees`, clockwise on screen (Qt's sense).
    virtual void rotate(double degrees) = 0;
    /// Narrows the clip to `path` (intersected with the clip in force).
    virtual void clipPath(const QPainterPath &path) = 0;
    /// The opacity of what is drawn from now on (0…1), applied to each drawing on its own;
    /// a layer gives group opacity.
    virtual void setOpacity(double opacity) = 0;

    virtual void beginLayer(const ShelfLayer &layer) = 0;
    virtual void endLayer() = 0;
};

/// A soft shadow as a picture and where it goes: `image` (premultiplied 32-bit, the layer's
/// device pixel ratio) has its top-left corner at pixel `at` of the layer it was made from.
struct SoftShadow
{
    QImage image;
    QPoint at;
};

/// The soft shadow of `layer` (premultiplied, four bytes a pixel): its alpha blurred with a
/// Gaussian of `sigma` pixels (about three sigma each side, pixels outside the layer
/// transparent) and tinted with `color`, as `color` filled over the layer's alpha and blurred
/// would be, within two levels. Only the alpha is blurred, one channel instead of four, and only
/// over the layer's non-transparent part and the blur's reach around it, which is all the
/// picture holds; a sigma of 5 pixels and more is worked out at half the resolution, of 10 and
/// more at a quarter, and enlarged again. A null picture when the layer is wholly transparent; a
/// sigma that is not a positive finite number blurs nothing. Any thread.
SoftShadow softShadow(const QImage &layer, const QColor &color, double sigma);

/// A ShelfCanvas that paints with a QPainter on its device (a QImage or a widget). Layers are
/// drawn into a transparent image the size of the device; their shadows are `softShadow`s.
/// Small solid ellipses (1 to 16 device pixels across, no opacity, no turn but quarter turns)
/// are collected and laid down together before the next other call, in their order.
/// The painter must outlive the canvas; its state is left as it was found once every save and
/// layer is closed, and everything is drawn by the time the canvas is destroyed.
class PainterShelfCanvas final : public ShelfCanvas
{
public:
    explicit PainterShelfCanvas(QPainter &painter);
    ~PainterShelfCanvas() override;

    void fillRect(const QRectF &rect, const ShelfPaint &paint) override;
    void fillEllipse(const QRectF &rect, const ShelfPaint &paint) override;
    void fillPath(const QPainterPath &path, const ShelfPaint &paint) override;
    void strokeLine(const QLineF &line, const ShelfPaint &paint, double width) override;
    void strokeEllipse(const QRectF &rect, const ShelfPaint &paint, double width) override;
    void strokePath(const QPainterPath &path, const ShelfPaint &paint, double width) override;
    void save() override;
    void restore() override;
    void translate(double dx, double dy) override;
    void rotate(double degrees) override;
    void clipPath(const QPainterPath &path) override;
    void setOpacity(double opacity) override;
    void beginLayer(const ShelfLayer &layer) override;
    void endLayer() override;

private:
    struct OpenLayer;
    struct PendingDot;
    QPainter &current();
    bool deferDot(const QRectF &rect, const ShelfPaint &paint);
    void flushDots();

    QPainter &m_base;
    std::vector<std::unique_ptr<OpenLayer>> m_layers;
    std::vector<PendingDot> m_dots; // small ellipses not yet drawn, in order
};

/// One recorded drawing or state operation. Only the fields of its kind are set: rect (fill
/// rect and the ellipses), line (stroke line; a translation's dx, dy as line.p2()), path (path
/// fills, strokes and the clip), paint, width (strokes), degrees (rotate), opacity (set
/// opacity), layer (begin layer). `transform` is the transform in force, for every kind.
struct ShelfCanvasOp
{
    enum class Kind {
        FillRect,
        FillEllipse,
        FillPath,
        StrokeLine,
        StrokeEllipse,
        StrokePath,
        Save,
        Restore,
        Translate,
        Rotate,
        ClipPath,
        SetOpacity,
        BeginLayer,
        EndLayer,
    };

    Kind kind = Kind::FillRect;
    QRectF rect;
    QLineF line;
    QPainterPath path;
    ShelfPaint paint;
    double width = 0;
    double degrees = 0;
    double opacity = 1;
    ShelfLayer layer;
    QTransform transform;

    /// The solid colour of the paint; opaque black for a gradient or a pattern.
    ThemeColor color() const;
};

/// A ShelfCanvas that records every call in order, for tests: what was drawn, where, in which
/// colour and under which transform. Draws nothing.
class RecordingShelfCanvas final : public ShelfCanvas
{
public:
    const QList<ShelfCanvasOp> &ops() const { return m_ops; }
    /// The recorded operations of `kind`, in order.
    QList<ShelfCanvasOp> ops(ShelfCanvasOp::Kind kind) const;
    void clear() { m_ops.clear(); }

    void fillRect(const QRectF &rect, const ShelfPaint &paint) override;
    void fillEllipse(const QRectF &rect, const ShelfPaint &paint) override;
    void fillPath(const QPainterPath &path, const ShelfPaint &paint) override;
    void strokeLine(const QLineF &line, const ShelfPaint &paint, double width) override;
    void strokeEllipse(const QRectF &rect, const ShelfPaint &paint, double width) override;
    void strokePath(const QPainterPath &path, const ShelfPaint &paint, double width) override;
    void save() override;
    void restore() override;
    void translate(double dx, double dy) override;
    void rotate(double degrees) override;
    void clipPath(const QPainterPath &path) override;
    void setOpacity(double opacity) override;
    void beginLayer(const ShelfLayer &layer) override;
    void endLayer() override;

private:
    ShelfCanvasOp &record(ShelfCanvasOp::Kind kind);

    QList<ShelfCanvasOp> m_ops;
    QTransform m_transform;
    QList<QTransform> m_saved;
};

} // namespace brivel
