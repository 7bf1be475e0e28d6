// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

class QKeyEvent;

namespace brivel {

/// One global key combination as it is stored: a position key code (the key's place on an ANSI
/// keyboard, whatever the layout types there: 0 A, 5 G, 36 Return, 49 Space) and the hot-key
/// modifier bits below, plus the label shown for the key. Translation to X11 happens only where
/// the combination is grabbed. Equal and hashed over all three fields.
struct HotKeyShortcut
{
    static constexpr quint32 commandKey = 0x100;
    static constexpr quint32 shiftKey = 0x200;
    static constexpr quint32 optionKey = 0x800;
    static constexpr quint32 controlKey = 0x1000;

    quint32 keyCode = 0;
    quint32 modifiers = 0;
    QString keyLabel; // "G", or an entry of keyLabels() such as "Space" or "F5"

    friend bool operator==(const HotKeyShortcut &, const HotKeyShortcut &) = default;

    /// The text every place that shows a shortcut uses, in the desktop's own form: the modifiers
    /// present in the order Super Ctrl Alt Shift, then the key, joined by "+": "Ctrl+Alt+G",
    /// "Super+Shift+Space". Keys stored with a symbol show its name ("↩" as "Return").
    QString displayString() const;

    /// Builds a shortcut from a key press. None unless Control, Alt or Super (⌃, ⌥, ⌘) is held,
    /// and none for a key without a position key code or without a usable label (see eventKeyCode).
    /// Shift alone is no shortcut. Super counts as ⌘, Alt as ⌥.
    static std::optional<HotKeyShortcut> fromEvent(const QKeyEvent &event);
    /// The position key code of the pressed key: letters, digits and punctuation of a US layout
    /// (shifted or not), Space, Return, Tab, Backspace, Delete, Escape (53), Home, End, Page Up,
    /// Page Down, the arrows and F1–F12. None for other keys and for keypad keys.
    static std::optional<quint32> eventKeyCode(const QKeyEvent &event);

    /// Whether the Qt key only modifies others (Shift, Control, Alt, AltGr, Meta, Super, Hyper,
    /// the lock keys): pressed alone it is a step towards a combination, not a key of its own.
    static bool isModifierKey(int qtKey);

    /// Labels of the keys that have no printable character of their own, by key code.
    static const QHash<quint32, QString> &keyLabels();

    /// {"keyCode": n, "carbonModifiers": n, "keyLabel": "…"}.
    QJsonObject toJson() const;
    /// None unless all three keys are present with their types (the numbers whole and within
    /// 0 … 2³²−1). Other keys are ignored.
    static std::optional<HotKeyShortcut> fromJson(const QJsonValue &json);
};

size_t qHash(const HotKeyShortcut &shortcut, size_t seed = 0) noexcept;

} // namespace brivel
