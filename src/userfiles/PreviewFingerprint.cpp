// SPDX-License-Identifier: MIT
#include "userfiles/PreviewFingerprint.h"

#include "art/pixels/RGBABitmap.h"

#include <QImage>

#include <algorithm>

namespace brivel {

PreviewFingerprint PreviewFingerprint::make(const QImage &image)
{
    PreviewFingerprint fingerprint;
    const std::optional<RGBABitmap> bitmap = RGBABitmap::init(image, 16, 16);
    if (bitmap && bitmap->pixels.size() == fingerprint.pixels.size())
        std::copy(bitmap->pixels.begin(), bitmap->pixels.end(), fingerprint.pixels.begin());
    return fingerprint;
}

} // namespace brivel
