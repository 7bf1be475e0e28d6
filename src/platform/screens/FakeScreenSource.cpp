// SPDX-License-Identifier: MIT
#include "platform/screens/FakeScreenSource.h"

namespace brivel {

void FakeScreenSource::setScreens(const QList<ScreenSourceScreen> &screens)
{
    m_screens = screens;
    Q_EMIT screensChanged();
}

ScreenSourceScreen FakeScreenSource::screen(quint32 displayID, const QRectF &frame,
                                            const QRectF &visibleFrame, double devicePixelRatio)
{
    ScreenSourceScreen screen;
    screen.geometry.displayID = displayID;
    screen.geometry.frame = frame;
    screen.geometry.visibleFrame = visibleFrame.isEmpty() ? frame : visibleFrame;
    screen.devicePixelRatio = devicePixelRatio;
    return screen;
}

} // namespace brivel
