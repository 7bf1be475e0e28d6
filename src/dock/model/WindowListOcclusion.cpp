// SPDX-License-Identifier: MIT
#include "dock/model/WindowListOcclusion.h"

#include "platform/json/VariantKinds.h"

#include <QMetaType>
#include <QVariant>

#include <optional>

namespace brivel {

namespace {

std::optional<QRectF> windowListRect(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap bounds = value.toMap();
    double parts[4];
    const char *keys[4] = {"X", "Y", "Width", "Height"};
    for (int i = 0; i < 4; ++i) {
        const QVariant part = bounds.value(QString::fromLatin1(keys[i]));
        if (!isNumberVariant(part))
            return std::nullopt;
        parts[i] = part.toDouble();
    }
    return QRectF(parts[0], parts[1], parts[2], parts[3]);
}

} // namespace

bool WindowListOcclusion::covers(const QVariantMap &entry, const QRectF &band)
{
    if (entry.isEmpty())
        return false;

    static const QString layer = layerKey();
    static const QString alpha = alphaKey();
    static const QString bounds = boundsKey();

    const QVariant layerValue = entry.value(layer);
    if (!isIntegerVariant(layerValue) || layerValue.toLongLong() != 0)
        return false;

    // A window faded out completely is still listed but hides nothing; an alpha the list does
    // not give as a number says nothing either way.
    if (const QVariant alphaValue = entry.value(alpha);
        isNumberVariant(alphaValue) && !(alphaValue.toDouble() > 0))
        return false;

    const std::optional<QRectF> frame = windowListRect(entry.value(bounds));
    if (!frame)
        return false;
    // Slivers (drag handles, hidden helper windows) are not windows a user looks at.
    if (frame->width() < 8 || frame->height() < 8)
        return false;
    return frame->intersects(band);
}

} // namespace brivel
