// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

struct DesktopItem;

/// Which scene picture each desktop item shows. So far only the key the assignments and the
/// image previews file an item under.
class SceneFolderAssignments
{
public:
    /// The item's assignment key: "<volume UUID>:<file identifier in decimal>" when it has an
    /// identity (stable across renames and moves), otherwise "name:" and its file name. Pure; any
    /// thread.
    static QString key(const DesktopItem &item);
};

} // namespace brivel
