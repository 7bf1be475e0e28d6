// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

namespace brivel {

/// The outcome of trying to hold a key combination for the whole desktop.
struct KeyGrabResult
{
    enum class Outcome {
        Grabbed,
        HeldElsewhere, // another client, or another grabber of this process, holds it
        Failed,
    };

    Outcome outcome = Outcome::Failed;
    int status = 0; // for Failed: an X error code, or one of KeyGrabbing's negative statuses

    friend bool operator==(const KeyGrabResult &, const KeyGrabResult &) = default;
};

/// Holds at most one key combination for the whole desktop session, whatever window has the
/// focus, and reports its presses. Combinations are given as a position key code (see
/// HotKeyShortcut) and hot-key modifier bits (⌘ 0x100, ⇧ 0x200, ⌥ 0x800, ⌃ 0x1000); the
/// implementation translates them.
/// Destroying a grabber releases what it holds and stops listening. Main thread.
class KeyGrabbing : public QObject
{
    Q_OBJECT
public:
    static constexpr int noDisplayStatus = -1; // not listening: there is no display to grab on
    static constexpr int noSuchKeyStatus = -2; // the key code names no key of this keyboard

    using QObject::QObject;

    /// Starts receiving presses. True when presses can be delivered, also when already listening.
    virtual bool listen() = 0;
    /// Releases any combination held, then tries to hold this one.
    virtual KeyGrabResult grab(quint32 macKeyCode, quint32 shortcutModifiers) = 0;
    /// Releases the combination held, if any; when it returns, another program can hold it.
    virtual void ungrab() = 0;
    virtual bool isGrabbed() const = 0;

Q_SIGNALS:
    /// The held combination was pressed (once per press; auto-repeat does not count).
    void pressed();
};

} // namespace brivel
