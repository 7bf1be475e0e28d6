// SPDX-License-Identifier: MIT
#pragma once

#include "engine/wallpaper/WallpaperRendering.h"

#include <QColor>
#include <QImage>
#include <QSemaphore>
#include <QThreadPool>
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

/// Keeps every worker of the global pool busy until released, so the wallpaper cache's jobs stay
/// queued: a small picture is otherwise ready before the layer awaits it, and the gap would
/// never show.
class WorkersHeld
{
public:
    WorkersHeld()
        : m_count(QThreadPool::globalInstance()->maxThreadCount())
    {
        // Shared with the workers: they may still be waking from the gate after this is gone.
        auto started = std::make_shared<QSemaphore>();
        for (int i = 0; i < m_count; ++i) {
            QThreadPool::globalInstance()->start([started, gate = m_gate] {
                started->release();
                gate->acquire();
            });
        }
        started->acquire(m_count);
    }
    ~WorkersHeld() { release(); }
    WorkersHeld(const WorkersHeld &) = delete;
    WorkersHeld &operator=(const WorkersHeld &) = delete;
    void release() { m_gate->release(std::exchange(m_count, 0)); }

private:
    int m_count;
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
};

} // namespace brivel::test
