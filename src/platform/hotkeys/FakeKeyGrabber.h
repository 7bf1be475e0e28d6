// SPDX-License-Identifier: MIT
#pragma once

#include "platform/hotkeys/KeyGrabbing.h"

#include <QList>

#include <optional>

namespace brivel {

/// A key grabber for tests: records what is grabbed, answers with a scripted result and presses
/// on request.
class FakeKeyGrabber final : public KeyGrabbing
{
    Q_OBJECT
public:
    struct Combination
    {
        quint32 macKeyCode = 0;
        quint32 shortcutModifiers = 0;
        friend bool operator==(const Combination &, const Combination &) = default;
    };

    using KeyGrabbing::KeyGrabbing;

    bool listen() override;
    KeyGrabResult grab(quint32 macKeyCode, quint32 shortcutModifiers) override;
    void ungrab() override;
    bool isGrabbed() const override { return m_held.has_value(); }

    void setListenSucceeds(bool succeeds) { m_listenSucceeds = succeeds; }
    /// The answer of every later grab (Grabbed by default); only Grabbed holds the combination.
    void setGrabResult(KeyGrabResult result) { m_result = result; }

    /// Every grab attempt, in order.
    const QList<Combination> &attempts() const { return m_attempts; }
    const std::optional<Combination> &held() const { return m_held; }
    bool isListening() const { return m_isListening; }
    /// Presses the held combination: emits `pressed` when one is held.
    void press();

private:
    bool m_listenSucceeds = true;
    bool m_isListening = false;
    KeyGrabResult m_result{KeyGrabResult::Outcome::Grabbed, 0};
    QList<Combination> m_attempts;
    std::optional<Combination> m_held;
};

} // namespace brivel
