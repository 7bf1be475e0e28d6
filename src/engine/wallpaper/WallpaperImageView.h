// SPDX-License-Identifier: MIT
#pragma once

#include "engine/wallpaper/WallpaperImageCache.h"

#include <QWidget>

#include <optional>

namespace brivel {

/// Shows one wallpaper picture stretched to exactly the display size, centred in the widget,
/// whatever the picture's own pixel size; without a picture it shows nothing (transparent).
/// Takes no mouse events, so clicks reach what lies behind it. The picture is stretched as it is
/// drawn, so no copy of the size of the screen is made or kept.
class WallpaperImageView final : public QWidget
{
public:
    WallpaperImageView(std::optional<WallpaperImageCache::Entry> entry, QSizeF displaySize,
                       QWidget *parent = nullptr);

    const std::optional<WallpaperImageCache::Entry> &entry() const { return m_entry; }
    void setEntry(std::optional<WallpaperImageCache::Entry> entry);
    QSizeF displaySize() const { return m_displaySize; }
    void setDisplaySize(QSizeF size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<WallpaperImageCache::Entry> m_entry;
    QSizeF m_displaySize;
};

} // namespace brivel
