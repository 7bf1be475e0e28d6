// SPDX-License-Identifier: MIT
#include "dock/model/DockOrientation.h"

namespace brivel {

QString toString(DockOrientation orientation)
{
    switch (orientation) {
    case DockOrientation::Bottom:
        return QStringLiteral("bottom");
    case DockOrientation::Left:
        return QStringLiteral("left");
    case DockOrientation::Right:
        return QStringLiteral("right");
    }
    Q_UNREACHABLE();
    return {};
}

std::optional<DockOrientation> dockOrientationFromString(const QString &text)
{
    for (DockOrientation orientation :
         {DockOrientation::Bottom, DockOrientation::Left, DockOrientation::Right}) {
        if (text == toString(orientation))
            return orientation;
    }
    return std::nullopt;
}

} // namespace brivel
