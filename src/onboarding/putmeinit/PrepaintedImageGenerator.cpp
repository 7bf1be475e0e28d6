// SPDX-License-Identifier: MIT
#include "onboarding/putmeinit/PrepaintedImageGenerator.h"

#include "wallpaper/PrepaintedWallpapers.h"

namespace brivel {

PrepaintedImageGenerator::PrepaintedImageGenerator(ImageGenerating &base,
                                                   PrepaintedWallpapers &wallpapers)
    : m_base(base)
    , m_wallpapers(wallpapers)
{
}

QCoro::Task<GeneratedImage> PrepaintedImageGenerator::generate(ArtImageRequest request)
{
    if (std::optional<QByteArray> data = m_wallpapers.take(request)) {
        GeneratedImage image;
        image.data = std::move(*data);
        co_return image;
    }
    co_return co_await m_base.generate(std::move(request));
}

} // namespace brivel
