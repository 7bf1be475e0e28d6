// SPDX-License-Identifier: MIT
#include "dock/view/DockStackItem.h"

namespace brivel {

size_t qHash(const DockStackItem &item, size_t seed) noexcept
{
    return qHashMulti(seed, item.url, item.name, item.contentType.value_or(QString()),
                      item.contentType.has_value(), item.isFolder, item.isApplication);
}

} // namespace brivel
