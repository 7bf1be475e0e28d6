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
    const std::optional<QRectF> frame = coveringFrame(entry);
    return frame && frame->intersects(band);
}

std::optional<QRectF> WindowListOcclusion::coveringFrame(const QVariantMap &entry)
{
    if (entry.isEmpty())
        return std::nullopt;

    static const QString layer = layerKey();
    static const QString alpha = alphaKey();
    static const QString bounds = boundsKey();

    const QVariant layerValue = entry.value(layer);
    if (!isIntegerVariant(layerValue) || layerValue.toLongLong() != 0)
        return std::nullopt;

    // A window faded out completely is still listed but hides nothing; an alpha the list does
    // not give as a number says nothing either way.
    if (const QVariant alphaValue = entry.value(alpha);
        isNumberVariant(alphaValue) && !(alphaValue.toDouble() > 0))
        return std::nullopt;

    const std::optional<QRectF> frame = windowListRect(entry.value(bounds));
    // Slivers (drag handles, hidden helper windows) are not windows a user looks at.
    if (!frame || frame->width() < 8 || frame->height() < 8)
        return std::nullopt;
    return frame;
}

} // namespace brivel
