// SPDX-License-Identifier: MIT
#include "art/references/StyleReference.h"

namespace brivel {

QString StyleReference::fileName() const
{
    return name
           + (mimeType == QLatin1String("image/jpeg") ? QStringLiteral(".jpg")
                                                      : QStringLiteral(".png"));
}

} // namespace brivel
