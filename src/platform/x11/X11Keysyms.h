// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

namespace brivel {

/// The X keysym of the key at a position key code's place on a US layout (letters
/// lower-case); 0 (NoSymbol) for a code outside the table. Covers letters, digits, punctuation,
/// Space, Return, Tab, Backspace, Forward Delete, Escape, Home, End, Page Up/Down, the arrows and
/// F1–F12: every key a shortcut can be recorded with.
quint32 x11KeysymForMacKeyCode(quint32 macKeyCode);

/// The position key code (see HotKeyShortcut) of the key an X keysym name ("d", "D", "F11", "Home",
/// "space") names, the inverse of x11KeysymForMacKeyCode (either letter case); 65535 (no key) for a
/// name outside that table.
quint32 macKeyCodeForX11KeyName(const QString &name);

/// Hot-key modifier bits (⌘ 0x100, ⇧ 0x200, ⌥ 0x800, ⌃ 0x1000) as an X modifier mask:
/// ⌘ → Mod4 (Super), ⌥ → Mod1 (Alt), ⌃ → Control, ⇧ → Shift. Other bits are dropped.
quint16 x11ModifiersForShortcut(quint32 shortcutModifiers);

} // namespace brivel
