// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockMetrics.h"
#include "dock/view/DockStackItem.h"
#include "foundation/PaintedImage.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QPainter;

namespace brivel {

struct DesktopStyle;

/// The content of a folder stack panel as a painter value: the items as a grid of icons with
/// their names (at most four columns of 1.6 × t, 12 points apart), or "This folder is empty.",
/// above an "Open in Files" button, on the world's Dock shelf under a rounded veil of the label
/// fill at half its alpha, inside a transparent 16-point margin. Names are plain text. Keeps
/// nothing; the panel draws it at its fitting size and sends clicks through `urlAt`.
struct DockStackView
{
    static constexpr double spacing = 12;    // between rows, columns and the stacked parts
    static constexpr double margin = 16;     // inside the backdrop, and again outside it
    static constexpr double cellShare = 1.6; // a cell's width, of the tile size
    static constexpr double iconShare = 0.9; // an icon's side, of the tile size
    static constexpr double iconNameGap = 6;
    static constexpr double veilRadius = 16;
    static constexpr int maxColumns = 4;
    static constexpr int maxNameLines = 2;
    static constexpr double buttonHeight = 20;
    static constexpr double buttonPadding = 10; // on each side of the button's title
    static constexpr double buttonFontSize = 11;

    static QString emptyText();
    static QString buttonTitle();

    QUrl folder;
    QList<DockStackItem> items;
    DockMetrics metrics; // only the tile size is read
    /// The plain picture of an item (the workspace icon of its path); unset: none.
    std::function<PaintedImage(const DockStackItem &)> icon;
    /// Thumbnails by item URL (pictures, mostly); an item with one shows it, its shape kept.
    QHash<QUrl, PaintedImage> thumbnails;
    const DesktopStyle *desktopStyle = nullptr; // null: the standard style; must outlive use

    const DesktopStyle &style() const;
    double cellWidth() const { return cellShare * metrics.tileSize; }
    /// min(items, 4) columns, and as many rows as they need.
    int columns() const;
    int rows() const;

    struct Cell
    {
        QUrl url;
        QRectF frame;          // the cell's clickable area: a column's width, its row's height
        QRectF icon;           // 0.9 t square, centred at the top
        QStringList nameLines; // the name as shown, one or two lines
        QRectF name;           // the name's lines, centred below the icon
    };
    /// Where everything goes, with the panel's top-left corner at the origin.
    struct Layout
    {
        QSizeF size;       // the panel's fitting size: the backdrop and the outer margin
        QRectF backdrop;   // the shelf and its veil
        QRectF emptyText;  // empty when there are items
        QList<Cell> cells; // in `items` order
        QRectF button;
    };
    Layout layout() const;

    /// The backdrop's rounded shape in whole pixels of the panel (logical coordinates): all the
    /// panel shows when nothing can blend its transparent margin with what lies below.
    QRegion backdropRegion() const;

    /// What a click at `point` (panel coordinates) opens: an item's URL, the folder for the
    /// button, none elsewhere.
    std::optional<QUrl> urlAt(const QPointF &point) const;

    /// The picture of one item: its thumbnail when it has one; else, for anything but an app,
    /// in a world with painted art, the world's painted icon of the item's kind when it has
    /// one; otherwise `icon(item)`.
    PaintedImage itemIcon(const DockStackItem &item) const;

    /// `name` wrapped to the cell's width in the label font: whole when it fits in two lines,
    /// else its start and end around a middle ellipsis, cut so that it fits in two.
    QStringList nameLines(const QString &name) const;

    void paint(QPainter &painter) const;
};

} // namespace brivel
