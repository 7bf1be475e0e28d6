// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopKeyCommand.h"

#include "foundation/HotKeyShortcut.h"

#include <QKeyEvent>

namespace brivel {

using DesktopNavigation::Direction;

const QHash<quint32, DesktopKeyCommand> &DesktopKeyCommand::plainKeyCodes()
{
    static const QHash<quint32, DesktopKeyCommand> table{
        {49, {Kind::QuickPreview}},
        {36, {Kind::Rename}},
        {76, {Kind::Rename}},
        {126, move(Direction::Upward)},
        {125, move(Direction::Downward)},
        {123, move(Direction::Leftward)},
        {124, move(Direction::Rightward)},
    };
    return table;
}

const QHash<quint32, DesktopKeyCommand> &DesktopKeyCommand::commandKeyCodes()
{
    static const QHash<quint32, DesktopKeyCommand> table{
        {51, {Kind::MoveToTrash}}, {0, {Kind::SelectAll}}, {8, {Kind::Copy}},
        {31, {Kind::Open}},        {34, {Kind::GetInfo}},
    };
    return table;
}

std::optional<DesktopKeyCommand> DesktopKeyCommand::resolve(quint32 keyCode, quint64 modifierFlags)
{
    constexpr quint32 newFolderKeyCode = 45; // N
    if (keyCode == escapeKeyCode)
        return DesktopKeyCommand{Kind::Deselect};
    if (modifierFlags & commandFlag) {
        if (modifierFlags & shiftFlag) {
            if (keyCode == newFolderKeyCode)
                return DesktopKeyCommand{Kind::NewFolder};
            return std::nullopt;
        }
        const auto hit = commandKeyCodes().constFind(keyCode);
        if (hit != commandKeyCodes().cend())
            return *hit;
        return std::nullopt;
    }
    if (modifierFlags & (commandFlag | optionFlag | controlFlag))
        return std::nullopt;
    // Shift is left out of the test on purpose: Shift-Up moves like Up.
    const auto hit = plainKeyCodes().constFind(keyCode);
    if (hit != plainKeyCodes().cend())
        return *hit;
    return std::nullopt;
}

std::optional<quint32> DesktopKeyCommand::macKeyCode(const QKeyEvent &event)
{
    // The shared key table leaves keypad keys out (they would grab the main row's key); the
    // desktop needs only keypad Enter, which has a key code of its own.
    if (event.key() == Qt::Key_Enter)
        return keypadEnterKeyCode;
    return HotKeyShortcut::eventKeyCode(event);
}

quint64 DesktopKeyCommand::macModifierFlags(Qt::KeyboardModifiers modifiers)
{
    quint64 flags = 0;
    if (modifiers & Qt::ControlModifier)
        flags |= commandFlag;
    if (modifiers & Qt::AltModifier)
        flags |= optionFlag;
    if (modifiers & Qt::MetaModifier)
        flags |= controlFlag;
    if (modifiers & Qt::ShiftModifier)
        flags |= shiftFlag;
    return flags;
}

std::optional<DesktopKeyCommand> DesktopKeyCommand::fromEvent(const QKeyEvent &event)
{
    const std::optional<quint32> keyCode = macKeyCode(event);
    if (!keyCode)
        return std::nullopt;
    return resolve(*keyCode, macModifierFlags(event.modifiers()));
}

} // namespace brivel
