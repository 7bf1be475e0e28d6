// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

namespace brivel {

/// Stops the text caret blinking once the user has left the keyboard and mouse alone for a
/// while, as GNOME's cursor-blink-timeout does: the caret then stays shown, steady, and nothing
/// is repainted at rest. A key press, typed input, a click or a change of focus anywhere in the
/// application makes every caret blink again. Watches the application's events from its
/// construction; a system that does not blink carets at all is left as it is. Main thread.
class CaretBlinkTimeout final : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultTimeout{10000};

    explicit CaretBlinkTimeout(std::chrono::milliseconds timeout = defaultTimeout,
                               QObject *parent = nullptr);
    ~CaretBlinkTimeout() override;

    /// Whether carets blink now (false once the timeout passed without input).
    bool isBlinking() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stopBlinking();

    QTimer m_quiet;
    int m_flashTime = 0; // the system's blink period, restored on input
};

} // namespace brivel
