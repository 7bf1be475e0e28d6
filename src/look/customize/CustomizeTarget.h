// SPDX-License-Identifier: MIT
#pragma once

#include "look/AppearanceOption.h"

#include <QString>

#include <optional>

namespace brivel {

/// What the Customize panel changes: a desktop folder or file, a painted Dock object or a whole
/// world. Values go to the item layer when `item` is set, else to the world layer. Equal when
/// all five fields are equal.
struct CustomizeTarget
{
    enum class Kind {
        Folder,
        File,
        DockObject,
        World
    };

    Kind kind = Kind::World;
    QString world;                                 // the world's recipe identifier
    std::optional<QString> item;                   // item key of the folder, file or Dock object
    QString name;                                  // shown in the panel's header
    std::optional<AppearanceOption> previewOption; // a file's preview option, else none

    friend bool operator==(const CustomizeTarget &, const CustomizeTarget &) = default;
};

} // namespace brivel
