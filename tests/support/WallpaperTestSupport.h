// SPDX-License-Identifier: MIT
#pragma once

#include "wallpaper/WallpaperRendering.h"
#include "support/WorkersHeld.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <memory>
#include <utility>

namespace brivel::test {

/// Draws the wallpaper's first colour flat; a wallpaper without colours draws nothing.
class FlatWallpaperRenderer final : public WallpaperRendering
{
public:
    std::optional<QImage> render(const ThemeWallpaper &wallpaper, int width, int height,
                                 double) const override
    {
        if (wallpaper.colors.isEmpty())
            return std::nullopt;
        QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
        const ThemeColor &c = wallpaper.colors.first();
        image.fill(QColor::fromRgbF(float(c.red()), float(c.green()), float(c.blue())));
        return image;
    }
};

/// What `widget` and its children draw, over nothing, at `devicePixelRatio`: a top-level grab()
/// would fill the window background, which a layer of the desktop scene does not have.
inline QImage drawnAlone(QWidget &widget, double devicePixelRatio = 1)
{
    QImage image(widget.size() * devicePixelRatio, QImage::Format_RGBA8888_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

} // namespace brivel::test
