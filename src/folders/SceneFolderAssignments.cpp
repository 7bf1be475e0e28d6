// SPDX-License-Identifier: MIT
#include "folders/SceneFolderAssignments.h"

#include "desktop/items/DesktopItem.h"

namespace brivel {

QString SceneFolderAssignments::key(const DesktopItem &item)
{
    if (item.identity)
        return item.identity->volume + u':' + QString::number(item.identity->file);
    return QStringLiteral("name:") + item.name;
}

} // namespace brivel
