// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryItem.h"

#include <QList>
#include <QString>

namespace brivel {

/// One titled run of tiles in the Library window's grid.
struct LibraryGroup
{
    QString id; // a world identifier (empty for pieces of no known world), or a section's raw value
    QString name;             // the heading
    QList<LibraryItem> items; // in display order

    friend bool operator==(const LibraryGroup &, const LibraryGroup &) = default;
};

} // namespace brivel
