// SPDX-License-Identifier: MIT
#include "wallpaper/LivingFraming.h"

#include <algorithm>

namespace brivel {

double LivingFraming::verticalAnchor(const QSizeF &target) const
{
    constexpr double kCentred = 0.5;
    if (!focus || !(sourceSize.width() > 0) || !(sourceSize.height() > 0) || !(target.width() > 0)
        || !(target.height() > 0))
        return kCentred;

    const double scale = std::max(target.width() / sourceSize.width(),
                                  target.height() / sourceSize.height());
    const double sourceHeight = sourceSize.height();
    const double visible = target.height() / scale;
    const double spare = sourceHeight - visible;
    if (!(spare > 0))
        return kCentred;

    // A little room above and below the focus, so a face is not cut at the hairline.
    const double margin = 0.02 * sourceHeight;
    const double centred = spare / 2;
    const double top = sourceHeight * focus->top() - margin;
    double offset = centred;
    if (top < centred) {
        offset = std::max(top, 0.0);
    } else {
        const double bottom = sourceHeight * focus->bottom() + margin;
        if (centred + visible < bottom)
            offset = std::min(spare, bottom - visible);
    }
    return std::clamp(offset / spare, 0.0, 1.0);
}

} // namespace brivel
