// SPDX-License-Identifier: MIT
#pragma once

#include "dock/services/DockWindowEvent.h"

#include <QObject>

namespace brivel {

/// The last captured picture of each window shown in the Dock. Only the face the Dock model
/// hands window events to exists yet; capturing arrives with the minimized-windows services.
/// Main thread.
class WindowThumbnails : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// Takes a window event: a window leaving view is captured, a closed one forgotten.
    virtual void handle(const DockWindowEvent &event) = 0;
};

} // namespace brivel
