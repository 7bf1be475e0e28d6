// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopKeyCommand.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using DesktopNavigation::Direction;
using Kind = DesktopKeyCommand::Kind;

TEST(DesktopKeyCommand, ResolvesQtKeyPressesThroughTheMacKeyMap)
{
    const std::optional<DesktopKeyCommand> none;
    const struct
    {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<DesktopKeyCommand> want;
    } cases[] = {
        {"ctrl_escape", Qt::Key_Escape, Qt::ControlModifier, DesktopKeyCommand{Kind::Deselect}},
        {"escape_any", Qt::Key_Escape, Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier,
         DesktopKeyCommand{Kind::Deselect}},
        {"ctrl_shift_n", Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier,
         DesktopKeyCommand{Kind::NewFolder}},
        {"ctrl_shift_k", Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, none},
        {"ctrl_shift_a", Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, none},
        {"ctrl_n", Qt::Key_N, Qt::ControlModifier, none},
        {"ctrl_backspace", Qt::Key_Backspace, Qt::ControlModifier,
         DesktopKeyCommand{Kind::MoveToTrash}},
        {"ctrl_alt_a", Qt::Key_A, Qt::ControlModifier | Qt::AltModifier,
         DesktopKeyCommand{Kind::SelectAll}},
        {"ctrl_c", Qt::Key_C, Qt::ControlModifier, DesktopKeyCommand{Kind::Copy}},
        {"ctrl_o", Qt::Key_O, Qt::ControlModifier, DesktopKeyCommand{Kind::Open}},
        {"ctrl_meta_i", Qt::Key_I, Qt::ControlModifier | Qt::MetaModifier,
         DesktopKeyCommand{Kind::GetInfo}},
        {"ctrl_space", Qt::Key_Space, Qt::ControlModifier,
         none}, // ⌘ never falls to the plain table
        {"space", Qt::Key_Space, Qt::NoModifier, DesktopKeyCommand{Kind::QuickPreview}},
        {"alt_space", Qt::Key_Space, Qt::AltModifier, none},
        {"return", Qt::Key_Return, Qt::NoModifier, DesktopKeyCommand{Kind::Rename}},
        {"keypad_enter", Qt::Key_Enter, Qt::KeypadModifier, DesktopKeyCommand{Kind::Rename}},
        {"meta_return", Qt::Key_Return, Qt::MetaModifier, none}, // Meta is ⌃
        {"shift_up", Qt::Key_Up, Qt::ShiftModifier, DesktopKeyCommand::move(Direction::Upward)},
        {"down", Qt::Key_Down, Qt::NoModifier, DesktopKeyCommand::move(Direction::Downward)},
        {"left", Qt::Key_Left, Qt::NoModifier, DesktopKeyCommand::move(Direction::Leftward)},
        {"right", Qt::Key_Right, Qt::NoModifier, DesktopKeyCommand::move(Direction::Rightward)},
        {"plain_a", Qt::Key_A, Qt::NoModifier, none},
        {"keypad_up", Qt::Key_Up, Qt::KeypadModifier, none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        const std::optional<DesktopKeyCommand> got = DesktopKeyCommand::fromEvent(press);
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (got) {
            EXPECT_EQ(got->kind, c.want->kind);
            EXPECT_TRUE(*got == *c.want);
        }
    }
}

TEST(DesktopKeyCommand, MovesAreEqualOnlyInTheSameDirection)
{
    EXPECT_FALSE(DesktopKeyCommand::move(Direction::Upward)
                 == DesktopKeyCommand::move(Direction::Downward));
    // The direction field means nothing for other kinds.
    EXPECT_TRUE((DesktopKeyCommand{Kind::Copy, Direction::Upward}
                 == DesktopKeyCommand{Kind::Copy, Direction::Leftward}));
}

} // namespace
} // namespace brivel
