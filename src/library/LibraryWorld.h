// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryItem.h"

#include <QString>

#include <optional>

namespace brivel {

/// One world in the Library's sidebar list and among its world cards.
struct LibraryWorld
{
    QString id; // the `world` its pieces share
    QString name;
    std::optional<LibraryItem> cover; // the piece whose picture stands for the world
    int count = 0;                    // how many of the given pieces belong to it

    friend bool operator==(const LibraryWorld &, const LibraryWorld &) = default;
};

} // namespace brivel
