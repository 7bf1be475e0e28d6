// SPDX-License-Identifier: MIT
#pragma once

#include "wallpaper/WallpaperImageCache.h"

#include <QFutureWatcher>
#include <QImage>
#include <QWidget>

#include <chrono>
#include <optional>

class QTimer;

namespace brivel {

/// Shows one wallpaper picture stretched to exactly the display size, centred in the widget,
/// whatever the picture's own pixel size; without a picture it shows nothing (transparent).
/// Takes no mouse events, so clicks reach what lies behind it. A picture at the device size is
/// drawn as it is, with no copy kept. Of any other (a painting with fewer pixels than the
/// screen), a copy stretched to the device size is made on a worker thread as soon as the
/// picture is given, and drawn as it is while paints keep coming; until it is there, paints
/// stretch the picture themselves. `copyRest` after the last paint that used it, the copy is
/// let go: at rest, a repaint of a small part stretches that part alone, and a repaint of much
/// of the view has the copy made again.
class WallpaperImageView final : public QWidget
{
public:
    /// How long the stretched copy is kept without a paint using it.
    static constexpr std::chrono::milliseconds copyRest{5000};

    WallpaperImageView(std::optional<WallpaperImageCache::Entry> entry, QSizeF displaySize,
                       QWidget *parent = nullptr);

    const std::optional<WallpaperImageCache::Entry> &entry() const { return m_entry; }
    void setEntry(std::optional<WallpaperImageCache::Entry> entry);
    QSizeF displaySize() const { return m_displaySize; }
    void setDisplaySize(QSizeF size);
    /// The bytes of the stretched copy this view keeps of its picture (0 when it draws the
    /// picture as it is).
    qsizetype copyBytes() const { return m_stretched.sizeInBytes(); }
    /// Lets go of the stretched copy, as a rest of `copyRest` does.
    void letGoOfCopy();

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
    QTimer *m_rest;        // runs from the copy's last use; lets go of it when it ends
};

} // namespace brivel
