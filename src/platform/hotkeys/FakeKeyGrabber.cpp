// SPDX-License-Identifier: MIT
#include "platform/hotkeys/FakeKeyGrabber.h"

namespace brivel {

bool FakeKeyGrabber::listen()
{
    m_isListening = m_isListening || m_listenSucceeds;
    return m_isListening;
}

KeyGrabResult FakeKeyGrabber::grab(quint32 macKeyCode, quint32 shortcutModifiers)
{
    ungrab();
    const Combination combination{macKeyCode, shortcutModifiers};
    m_attempts.append(combination);
    if (!m_isListening)
        return {KeyGrabResult::Outcome::Failed, noDisplayStatus};
    if (m_result.outcome == KeyGrabResult::Outcome::Grabbed)
        m_held = combination;
    return m_result;
}

void FakeKeyGrabber::ungrab()
{
    m_held.reset();
}

void FakeKeyGrabber::press()
{
    if (m_held)
        Q_EMIT pressed();
}

} // namespace brivel
