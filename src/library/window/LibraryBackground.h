// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QWidget>

namespace brivel {

/// The painted ground behind the whole Library window: the ink colour under nine soft blurred
/// glows of gold, plum and wine. The glows come from a fixed seed, so a given size gives the same
/// picture on every launch and machine; resizing moves them in proportion and scales their radii
/// with the larger side.
class LibraryBackground final : public QWidget
{
    Q_OBJECT
public:
    /// One glow: an ellipse around `centre` (top-left-origin points) with radii `radii`.
    struct Glow
    {
        QPointF centre;
        QSizeF radii;
        QColor colour;
    };

    explicit LibraryBackground(QWidget *parent = nullptr);

    /// The nine glows on a canvas of `size` points, in drawing order. Pure.
    static QList<Glow> glows(QSizeF size);

    /// The whole backdrop of `size` points at `scale` device pixels per point (the image carries
    /// that device pixel ratio). The glows are blurred by 60 points. Null for an empty size or a
    /// scale that is not positive. Pure; any thread.
    static QImage render(QSize size, qreal scale);

    /// The picture this view paints at `size` and `scale`: rendered once, then reused until the
    /// size or the scale changes.
    QImage picture(QSize size, qreal scale);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

} // namespace brivel
