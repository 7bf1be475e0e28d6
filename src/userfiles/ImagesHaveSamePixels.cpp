// SPDX-License-Identifier: MIT
#include "userfiles/ImagesHaveSamePixels.h"

#include "art/pixels/RGBABitmap.h"

#include <QImage>

namespace brivel {

bool imagesHaveSamePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    const std::optional<RGBABitmap> left = RGBABitmap::init(a);
    const std::optional<RGBABitmap> right = RGBABitmap::init(b);
    if (!left || !right)
        return false;
    return left->pixels == right->pixels;
}

} // namespace brivel
