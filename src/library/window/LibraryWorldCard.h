// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryWorld.h"

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>
#include <QSizeF>

#include <optional>

namespace brivel {

/// One world in the Library's Worlds section: its cover picture filling a 2 × size wide, 1.6:1
/// well, its name (one line) and "N pieces" under it. No hover effect, selection look or star;
/// without a picture only the well shows. Clicking emits `clicked`, to which the grid connects
/// `LibraryBrowserModel::selectWorld`. Main thread.
class LibraryWorldCard final : public QAbstractButton
{
    Q_OBJECT
public:
    LibraryWorldCard(const LibraryWorld &world, const std::optional<QImage> &image, double size,
                     QWidget *parent = nullptr);

    /// The card's picture frame and whole size at tile size `size`, in points.
    static QSizeF pictureSize(double size);
    static QSizeF cardSize(double size);
    /// "N pieces".
    static QString countText(int count);

    const LibraryWorld &world() const { return m_world; }
    bool hasImage() const { return m_image.has_value(); }
    void setWorld(const LibraryWorld &world);
    void setImage(const std::optional<QImage> &image);
    void setSize(double size);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    LibraryWorld m_world;
    std::optional<QImage> m_image;
    double m_size = 168;
    QPixmap m_content;
};

} // namespace brivel
