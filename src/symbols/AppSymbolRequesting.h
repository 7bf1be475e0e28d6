// SPDX-License-Identifier: MIT
#pragma once

#include "look/PaintedApp.h"

#include <QString>

#include <memory>

namespace brivel {

class AppSymbolActivity;

/// How the icon resolver reaches the symbol coordinator: it asks for an app's object and whether
/// the app is being painted. Main thread.
class AppSymbolRequesting
{
public:
    virtual ~AppSymbolRequesting() = default;

    /// Queues `app` for painting unless it has an object or is queued, painting or failed.
    virtual void snapshotOrRequest(const PaintedApp &app) = 0;
    /// Whether the app's key is in the painting activity's set.
    virtual bool isPainting(const QString &key) const = 0;
    /// The shared painting activity that answers isPainting; never null.
    virtual const std::shared_ptr<AppSymbolActivity> &activity() const = 0;
};

} // namespace brivel
