// SPDX-License-Identifier: MIT
#pragma once

#include "style/AppSymbolDesign.h"

#include <QImage>
#include <QString>

#include <optional>

namespace brivel {

/// One app's painted object in the current world as stored, taken before it is replaced so it
/// can be written back: its plan entry and its image, either possibly missing.
struct DockObjectSnapshot
{
    QString key;
    std::optional<QImage> image;
    std::optional<AppSymbolDesign> entry;
};

} // namespace brivel
