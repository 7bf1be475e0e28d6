// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace brivel {

/// The system font of the Library's views at `points` (logical pixels), in `weight`, in the serif
/// design when `serif` (the titles) and italic when `italic`.
QFont libraryFont(double points, QFont::Weight weight = QFont::Normal, bool serif = false,
                  bool italic = false);

/// `colour` as a style sheet writes it: "rgba(r, g, b, a)".
QString libraryRgba(const QColor &colour);

/// One of our own symbol drawings (":/glyphs/<name>.svg") in `colour`, `side` points square at
/// `devicePixelRatio`; a name without a drawing gives a transparent square.
QPixmap librarySymbol(const QString &name, const QColor &colour, double side,
                      double devicePixelRatio);

/// The device pixels per point of what `painter` really paints on: the screen's for a widget on
/// screen, the picture's when a widget is rendered into one.
qreal libraryPaintRatio(const QPainter &painter);

/// A small spinning progress indicator around `centre`: twelve spokes of `colour`, the one at
/// `step` (0…11) brightest.
void drawLibrarySpinner(QPainter &painter, QPointF centre, int step, const QColor &colour);

/// The well behind a piece's picture at `frame`: a soft shadow of `shadow` (radius 10, 4 points
/// down) under a rounded rectangle (radius 12) filled with a radial gradient from parchment at
/// 20 % through the well colour to ink, 173.6 points out from the centre whatever the size.
/// Made once per size, colour and the painter's device pixel ratio, then reused.
void drawLibraryWell(QPainter &painter, const QRectF &frame, const QColor &shadow);

/// The well's rounded rectangle (corner `corner`) with its gradient alone: no shadow, nothing
/// cached, for wells of one-off sizes (the large preview) and small corners (version tiles).
void drawLibraryPlainWell(QPainter &painter, const QRectF &frame, double corner = 12);

/// `image` in the well at `frame`, clipped to its rounded rectangle (corner `corner`): filling
/// the frame (cropped about its centre) when `fill`, else fitted whole inside `padding` points on
/// every side.
void drawLibraryPicture(QPainter &painter, const QRectF &frame, const QImage &image, bool fill,
                        double padding, double corner = 12);

/// A stroke of `width` points in `colour` laid inside the well's rounded rectangle.
void drawLibraryWellOutline(QPainter &painter, const QRectF &frame, double width,
                            const QColor &colour, double corner = 12);

} // namespace brivel
