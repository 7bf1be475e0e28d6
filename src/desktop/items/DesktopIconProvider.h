// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopItem.h"
#include "foundation/PaintedImage.h"

namespace brivel {

class AppIconResolver;

/// The system picture of a desktop item, as the file manager would show it. The full provider
/// (cached per URL, fetched again when the item changes) comes with the Desktop items; views
/// only ask. Main thread.
class DesktopIconProvider
{
public:
    virtual ~DesktopIconProvider() = default;

    /// The item's picture; the null image when there is none.
    virtual PaintedImage icon(const DesktopItem &item) = 0;
    /// The resolver that gives apps their world's look; null for none.
    virtual AppIconResolver *appIcons() const = 0;
};

} // namespace brivel
