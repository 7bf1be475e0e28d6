// SPDX-License-Identifier: MIT
#pragma once

#include "dock/services/DockWindowEvent.h"

#include <QImage>
#include <QList>

#include <optional>

namespace brivel {

/// Takes one small picture of a window. Main thread.
class WindowThumbnailCapturing
{
public:
    virtual ~WindowThumbnailCapturing() = default;
    /// The window's picture, at most 320 px on its longer side; null when there is none.
    virtual QImage capture(const VisibleWindow &window) = 0;
};

/// A window of the window system considered as the one a `VisibleWindow` names.
struct WindowThumbnailCandidate
{
    qsizetype index = 0; // position in the window system's list
    qint32 processIdentifier = 0;
    std::optional<QString> title;
    QRectF frame;
};

/// Which candidate pictures `window`: among the same app's candidates with a width above 0,
/// those titled like the window when there are any, else all of them; the one whose frame is
/// nearest (sum of |Δx|, |Δy|, |Δwidth|, |Δheight|), the earlier on a tie. Its `index`; none for
/// an empty pool.
std::optional<qsizetype> bestThumbnailCandidate(const VisibleWindow &window,
                                                const QList<WindowThumbnailCandidate> &candidates);

} // namespace brivel
