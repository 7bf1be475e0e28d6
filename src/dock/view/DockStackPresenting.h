// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockMetrics.h"
#include "dock/model/DockOrientation.h"
#include "dock/view/DockStackItem.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QUrl>

namespace brivel {

/// Everything a stack panel is built from.
struct DockStackRequest
{
    QUrl folder;
    QList<DockStackItem> items;
    QRectF anchor; // the tile's frame in global screen coordinates (top-left origin)
    DockOrientation orientation = DockOrientation::Bottom;
    DockMetrics metrics;
    QHash<QUrl, QImage> thumbnails; // by item URL, for the items that have one

    friend bool operator==(const DockStackRequest &, const DockStackRequest &) = default;
};

/// Puts a folder stack on screen and takes it away again for `DockStackController`: the panel,
/// its place beside the tile and the clicks outside it that close it. Main thread.
class DockStackPresenting
{
public:
    virtual ~DockStackPresenting() = default;

    /// Shows the stack of `request`, replacing any shown one.
    virtual void show(const DockStackRequest &request) = 0;
    /// Takes the shown stack off the screen; nothing when none shows.
    virtual void hide() = 0;
};

} // namespace brivel
