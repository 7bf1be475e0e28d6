// SPDX-License-Identifier: MIT
#pragma once

#include "platform/screens/ScreenGeometry.h"

#include <QList>
#include <QObject>

namespace brivel {

/// One display as the Dock lays itself out on it: its geometry (points, Qt's global
/// coordinates) and how many device pixels make one point there.
struct ScreenSourceScreen
{
    ScreenGeometry geometry;
    double devicePixelRatio = 1.0;

    friend bool operator==(const ScreenSourceScreen &, const ScreenSourceScreen &) = default;
};

/// Where the Dock learns about the displays. Main thread.
class ScreenSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~ScreenSource() override = default;

    /// The displays now, the primary one first; empty while there is none.
    virtual QList<ScreenSourceScreen> screens() const = 0;

Q_SIGNALS:
    /// A display came or went, or its frame, visible frame, pixel ratio or the primary display
    /// may have changed; also after the system woke from sleep, when outputs may have been
    /// rearranged without anyone saying so. Says nothing about what changed: read `screens()`.
    void screensChanged();
};

} // namespace brivel
