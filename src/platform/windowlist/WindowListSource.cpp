// SPDX-License-Identifier: MIT
#include "platform/windowlist/WindowListSource.h"

namespace brivel {

QVariantMap WindowListReading::windowEntry(const QRectF &bounds, int layer,
                                           std::optional<double> alpha)
{
    QVariantMap entry{
        {QStringLiteral("layer"), layer},
        {QStringLiteral("bounds"), QVariantMap{{QStringLiteral("X"), bounds.x()},
                                               {QStringLiteral("Y"), bounds.y()},
                                               {QStringLiteral("Width"), bounds.width()},
                                               {QStringLiteral("Height"), bounds.height()}}},
    };
    if (alpha)
        entry.insert(QStringLiteral("alpha"), *alpha);
    return entry;
}

} // namespace brivel
