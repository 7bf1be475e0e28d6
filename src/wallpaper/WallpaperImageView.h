// SPDX-License-Identifier: MIT
#pragma once

#include "wallpaper/WallpaperImageCache.h"

#include <QFutureWatcher>
#include <QImage>
#include <QWidget>

#include <optional>

namespace brivel {

/// Shows one wallpaper picture stretched to exactly the display size, centred in the widget,
/// whatever the picture's own pixel size; without a picture it shows nothing (transparent).
/// Takes no mouse events, so clicks reach what lies behind it. A picture at the device size (as
/// the wallpaper cache makes them) is drawn as it is, with no copy kept. Of any other, a copy
/// stretched to the device size is made on a worker thread as soon as the picture is given and
/// then drawn as it is; until it is there, paints stretch the picture themselves.
class WallpaperImageView final : public QWidget
{
public:
    WallpaperImageView(std::optional<WallpaperImageCache::Entry> entry, QSizeF displaySize,
                       QWidget *parent = nullptr);

    const std::optional<WallpaperImageCache::Entry> &entry() const { return m_entry; }
    void setEntry(std::optional<WallpaperImageCache::Entry> entry);
    QSizeF displaySize() const { return m_displaySize; }
    void setDisplaySize(QSizeF size);
    /// The bytes of the stretched copy this view keeps of its picture (0 when it draws the
    /// picture as it is).
    qsizetype copyBytes() const { return m_stretched.sizeInBytes(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize deviceSize() const;
    void stretchAhead();

    std::optional<WallpaperImageCache::Entry> m_entry;
    QSizeF m_displaySize;
    QImage m_stretched; // the picture at the device size, once the worker has made it
    QFutureWatcher<QImage> *m_stretching;
    QSize m_stretchingFor; // the device size the worker is stretching for; empty: none
};

} // namespace brivel
