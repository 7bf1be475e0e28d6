// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

struct DesktopStyle;

/// Draws a saved world's thumbnail: the desktop in `style`, written as a PNG at `path` (its
/// folders created). True when the file was written; every failure answers false. Main thread.
class WorldThumbnailRendering
{
public:
    virtual ~WorldThumbnailRendering() = default;

    virtual bool render(const DesktopStyle &style, const QString &path) = 0;
};

} // namespace brivel
