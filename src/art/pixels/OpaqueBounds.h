// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <utility>

class QImage;

namespace brivel {

/// How much of `image`'s width and height its visible part spans, wherever it sits: (columns,
/// rows) from the first to the last pixel of alpha 25 or more, each over the image's pixel size,
/// so in (0, 1]. None for an empty image or one without such a pixel. Measured at the image's
/// own pixel size in premultiplied 8-bit RGBA.
std::optional<std::pair<double, double>> measureOpaqueBounds(const QImage &image);

} // namespace brivel
