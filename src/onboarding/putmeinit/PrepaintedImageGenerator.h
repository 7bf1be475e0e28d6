// SPDX-License-Identifier: MIT
#pragma once

#include "ai/ImageGenerating.h"

namespace brivel {

class PrepaintedWallpapers;

/// The image generator the art pipeline paints with: a request an imported world's wallpaper
/// answers gets those bytes (0 tokens, 0 s, $0) without asking `base`; every other request goes
/// to `base` unchanged, its errors too. `base` and `wallpapers` must outlive it. Any thread.
class PrepaintedImageGenerator final : public ImageGenerating
{
public:
    PrepaintedImageGenerator(ImageGenerating &base, PrepaintedWallpapers &wallpapers);

    QCoro::Task<GeneratedImage> generate(ArtImageRequest request) override;

private:
    ImageGenerating &m_base;
    PrepaintedWallpapers &m_wallpapers;
};

} // namespace brivel
