// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopNavigation.h"

#include <QHash>
#include <QtGlobal>

#include <optional>

class QKeyEvent;

namespace brivel {

/// A keyboard command of the desktop and the key map that yields it. Keys are position key codes
/// (see HotKeyShortcut) and modifiers the event-flag bits below, the form stored shortcuts keep;
/// a Qt key event is translated first (Ctrl → ⌘, Alt → ⌥, Meta → ⌃). Two commands are equal when
/// their kinds are, and for `Move` their directions too.
struct DesktopKeyCommand
{
    enum class Kind {
        Move,
        QuickPreview,
        Rename,
        Deselect,
        MoveToTrash,
        SelectAll,
        Copy,
        NewFolder,
        Open,
        GetInfo,
    };

    static constexpr quint64 commandFlag = 0x100000;
    static constexpr quint64 shiftFlag = 0x20000;
    static constexpr quint64 optionFlag = 0x80000;
    static constexpr quint64 controlFlag = 0x40000;
    static constexpr quint32 escapeKeyCode = 53;
    static constexpr quint32 keypadEnterKeyCode = 76;

    Kind kind = Kind::Deselect;
    DesktopNavigation::Direction direction = DesktopNavigation::Direction::Upward; // Move only

    static DesktopKeyCommand move(DesktopNavigation::Direction direction)
    {
        return {Kind::Move, direction};
    }

    friend bool operator==(const DesktopKeyCommand &a, const DesktopKeyCommand &b)
    {
        return a.kind == b.kind && (a.kind != Kind::Move || a.direction == b.direction);
    }

    /// Space, Return, keypad Enter and the arrows, by key code.
    static const QHash<quint32, DesktopKeyCommand> &plainKeyCodes();
    /// Delete, A, C, O, I, held with ⌘, by key code.
    static const QHash<quint32, DesktopKeyCommand> &commandKeyCodes();

    /// Escape deselects whatever is held; with ⌘ only the ⌘ table (⌥ ⌃ may be held too) or
    /// ⌘⇧N; without ⌘ ⌥ ⌃ the plain table, Shift ignored. None: the desktop leaves the key alone.
    static std::optional<DesktopKeyCommand> resolve(quint32 keyCode, quint64 modifierFlags);
    /// The position key code of a Qt key press: `HotKeyShortcut::eventKeyCode`, plus keypad Enter.
    static std::optional<quint32> macKeyCode(const QKeyEvent &event);
    /// The event flags of Qt modifiers: Ctrl → ⌘, Alt → ⌥, Meta → ⌃, Shift → ⇧.
    static quint64 macModifierFlags(Qt::KeyboardModifiers modifiers);
    /// `resolve` of a Qt key press; none for keys without a position key code.
    static std::optional<DesktopKeyCommand> fromEvent(const QKeyEvent &event);
};

} // namespace brivel
