// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeArt.h"
#include "recipe/ThemePalette.h"

#include <QString>
#include <QStringList>

namespace brivel {

/// The world handed to the folder-picture painter. Equal when all fields are equal.
struct SceneFolderWorld
{
    QString recipeID;
    QString name;
    ThemeArt art;
    ThemePalette palette;
    QStringList taken; // subjects already used
    int subjectCount = 12;

    friend bool operator==(const SceneFolderWorld &, const SceneFolderWorld &) = default;
};

} // namespace brivel
