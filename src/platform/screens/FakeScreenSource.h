// SPDX-License-Identifier: MIT
#pragma once

#include "platform/screens/ScreenSource.h"

namespace brivel {

/// Displays for tests: set by hand; every `setScreens` emits `screensChanged` once, also when
/// nothing changed (as a wake from sleep does).
class FakeScreenSource final : public ScreenSource
{
    Q_OBJECT
public:
    using ScreenSource::ScreenSource;

    QList<ScreenSourceScreen> screens() const override { return m_screens; }
    void setScreens(const QList<ScreenSourceScreen> &screens);
    /// One display with the frame `frame`, visible frame `visibleFrame` (the frame when empty)
    /// and `devicePixelRatio`, numbered `displayID`.
    static ScreenSourceScreen screen(quint32 displayID, const QRectF &frame,
                                     const QRectF &visibleFrame = {},
                                     double devicePixelRatio = 1.0);

private:
    QList<ScreenSourceScreen> m_screens;
};

} // namespace brivel
