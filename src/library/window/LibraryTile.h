// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryItem.h"

#include <QImage>
#include <QMargins>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QPainter;

namespace brivel {

/// One piece in the Library's grid: its picture in a rounded well (a wallpaper or living loop
/// 2 × size wide and filling a 1.6:1 frame, any other piece size × size fitted inside 12 % of
/// padding), its title (two lines at most) and its caption. While the pointer is over it the tile
/// grows to 102 % about its centre, and a star button shows in its top-trailing corner (always
/// shown for a favourite) that emits `favoriteToggled`. Without a picture a small gold progress
/// indicator turns in the well until `setImage` brings one.
///
/// The widget is larger than the tile by `bleed()` on each side, room for the shadow and the
/// hover growth; the grid places it accordingly. Presses outside the tile itself pass on to the
/// parent. The tile keeps only whether the pointer is over it; everything else is handed in, so
/// the grid can reuse a tile for another piece (it then starts unhovered). Main thread.
///
/// The grid connects: `pressed` (select the piece), `doubleClicked` (open its details),
/// `dragRequested` (start the drag), `menuRequested` (its context menu) and `favoriteToggled`.
class LibraryTile final : public QWidget
{
    Q_OBJECT
public:
    LibraryTile(const LibraryItem &item, const std::optional<QImage> &image, double size,
                bool isSelected, QWidget *parent = nullptr);
    ~LibraryTile() override;

    /// The picture's frame for `item` at tile size `size`, in points.
    static QSizeF pictureSize(const LibraryItem &item, double size);
    /// The space kept between the frame and a fitted picture: none for a background piece.
    static double picturePadding(const LibraryItem &item, double size);
    /// The whole tile's height: the picture, 8 points, the title's lines, 1 point and the caption.
    static double tileHeight(const LibraryItem &item, double size);
    /// The title as shown: one or two lines, the second cut short with "…" when needed.
    static QStringList titleLines(const LibraryItem &item, double size);
    /// What assistive technology reads: title, kind and world name ("From an earlier world"
    /// without one), joined by ", ".
    static QString accessibleLabel(const LibraryItem &item);
    /// The room around the tile inside the widget.
    static QMargins bleed();

    const LibraryItem &item() const { return m_item; }
    double tileSize() const { return m_size; }
    bool isSelected() const { return m_isSelected; }
    bool hasImage() const { return m_image.has_value(); }
    bool isHovering() const { return m_isHovering; }
    /// The scale the tile is drawn at now: 1, 1.02 while hovered, between them while it moves.
    double scale() const { return m_scale; }
    /// The scale the tile is moving to.
    double targetScale() const { return m_isHovering ? 1.02 : 1.0; }
    /// The tile's own rectangle inside the widget (without the bleed), unscaled.
    QRectF tileRect() const;
    /// The favourite star; hidden unless hovered or a favourite.
    QAbstractButton *favoriteButton() const;

    /// Hands in another piece or the same one changed; a new id drops the hover and the picture.
    void setItem(const LibraryItem &item);
    void setImage(const std::optional<QImage> &image);
    void setSize(double size);
    void setSelected(bool selected);
    /// Follows the pointer; called by the tile's own enter and leave events.
    void setHovering(bool hovering);

    QSize sizeHint() const override;

Q_SIGNALS:
    void pressed();
    void doubleClicked();
    void dragRequested();
    void menuRequested(const QPoint &globalPos);
    void favoriteToggled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void invalidate();
    void placeStar();
    void updateSpinner();
    void paintTile(QPainter &painter);

    LibraryItem m_item;
    std::optional<QImage> m_image;
    double m_size = 168;
    bool m_isSelected = false;
    bool m_isHovering = false;
    double m_scale = 1.0;
    double m_selectedness = 0; // 0 unselected … 1 selected, animated
    QStringList m_titleLines;
    double m_tileHeight = 0;
    QString m_caption;
    QImage m_shownImage; // `m_image` as drawn in the well, at the device pixels it covers
    bool m_shownIsStale = true;
    QAbstractButton *m_star = nullptr;
    QVariantAnimation m_hoverMotion;
    QVariantAnimation m_selectionMotion;
    QTimer m_spinner;
    int m_spinnerStep = 0;
    std::optional<QPoint> m_pressPos;
};

} // namespace brivel
