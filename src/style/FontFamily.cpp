// SPDX-License-Identifier: MIT
#include "style/FontFamily.h"

#include <QHashFunctions>

namespace brivel {

QString displayName(FontFamily family)
{
    return rawValue(family);
}

std::optional<FontFamily> fontFamilyNamed(const QString &name)
{
    return enumFromRawValue<FontFamily>(name);
}

QList<FontFamily> allFontFamilies()
{
    QList<FontFamily> families;
    families.reserve(EnumRawValues<FontFamily>::values.size());
    for (const auto &[family, raw] : EnumRawValues<FontFamily>::values)
        families.append(family);
    return families;
}

bool isSystemFamily(FontFamily family)
{
    switch (family) {
    case FontFamily::SfPro:
    case FontFamily::SfRounded:
    case FontFamily::SfMono:
    case FontFamily::NewYork:
        return true;
    default:
        return false;
    }
}

size_t qHash(FontFamily family, size_t seed)
{
    return qHash(rawValue(family), seed);
}

} // namespace brivel
