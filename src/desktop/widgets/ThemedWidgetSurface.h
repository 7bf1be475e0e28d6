// SPDX-License-Identifier: MIT
#pragma once

#include "look/DesktopStyle.h"

#include <QImage>
#include <QMargins>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>

namespace brivel {

/// The themed body of a desktop widget at an exact size, holding a face. Without frame tokens it
/// draws the plain surface: the style's rounded shape with, back to front, a blurred copy of the
/// wallpaper behind (glass only), the fill and the border inside the edge (width above 0). With
/// tokens it draws the painted frame (nine-patch with 32-point caps, a calm panel when the art
/// has one) or, before a frame is painted, the Dock shelf of the tokens with a stitched seam for
/// carpet, and hands its face a style whose text colours are the tokens'. The whole casts the
/// style's shadow, so the widget is larger than the surface by `outset()`. Main thread.
class ThemedWidgetSurface final : public QWidget
{
    Q_OBJECT
public:
    using StyleSink = std::function<void(const DesktopStyle &)>;

    /// `content` is reparented to the surface; it gets every style through `setStyle`.
    template<typename Content>
    ThemedWidgetSurface(QSizeF size, Content *content, QWidget *parent = nullptr)
        : ThemedWidgetSurface(
            size, static_cast<QWidget *>(content),
            [content](const DesktopStyle &style) { content->setStyle(style); }, parent)
    {
    }
    ThemedWidgetSurface(QSizeF size, QWidget *content, StyleSink handDown, QWidget *parent);
    ~ThemedWidgetSurface() override;

    QSizeF surfaceSize() const { return m_size; }
    void setSurfaceSize(QSizeF size);
    QWidget *content() const { return m_content; }

    void setStyle(const DesktopStyle &style);
    const DesktopStyle &style() const { return m_style; }
    /// The wallpaper under the surface's body, at any resolution; glass blurs it. Without one,
    /// glass is a light frosted tint.
    void setBackdrop(const QImage &backdrop);
    const QImage &backdrop() const { return m_backdrop; }

    /// Room around the body for the shadow; the body sits at (left, top) of the widget.
    QMargins outset() const;
    /// Places the widget so that its body covers `body` (parent coordinates).
    void placeBody(const QRectF &body);

    /// The frame unit of a framed surface: 0.16 × min(height, 160).
    static double frameUnit(double height);
    /// Inset and corner radius of the stitched seam of a carpet frame: 9 % of the shorter side.
    static double seamInset(QSizeF size);
    /// The calm panel's rectangle in a body of `size`; its radius is a third of its inset.
    static QRectF panelRect(QSizeF size);
    /// Where the face goes in a body of `size` (origin at the body's top-left).
    static QRectF contentRect(const DesktopStyle &style, QSizeF size);
    /// The style the face is drawn with: the frame's text colours inside a frame.
    static DesktopStyle handedDownStyle(const DesktopStyle &style);
    /// The style a `size` surface and its face are drawn with: `style`, except where the face's
    /// text would not reach 4.5:1 over every wallpaper: inside a frame the text colours turn
    /// white or near-black, on a plain surface the fill grows just opaque enough.
    static DesktopStyle readableStyle(const DesktopStyle &style, QSizeF size);

    /// Draws the background (no shadow, no face) of a `size` body at the painter's origin.
    static void paintBody(QPainter &painter, const DesktopStyle &style, QSizeF size,
                          const QImage &backdrop);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    /// readableStyle worked out afresh; readableStyle keeps its last few answers.
    static DesktopStyle judgedReadableStyle(const DesktopStyle &style, QSizeF size);
    void layoutContent();
    void handDownReadable();
    const QImage &raster(double ratio);

    QSizeF m_size;
    QWidget *m_content = nullptr;
    StyleSink m_handDown;
    DesktopStyle m_style;
    DesktopStyle m_drawn; // m_style made readable over any wallpaper
    QImage m_backdrop;
    // Body and shadow drawn once per style, size and scale: the shadow is a blur.
    QImage m_raster;
    double m_rasterRatio = 0;
};

} // namespace brivel
