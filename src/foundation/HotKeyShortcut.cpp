// SPDX-License-Identifier: MIT
#include "foundation/HotKeyShortcut.h"

#include <QKeyEvent>
#include <QStringList>

#include <cmath>
#include <limits>

namespace brivel {
namespace {

// Qt reports the key as the current layout produces it (Shift+1 arrives as "!"), while position
// key codes name places on an ANSI keyboard; so a shifted symbol maps to the key that types it.
const QHash<int, quint32> &macKeyCodesByQtKey()
{
    static const QHash<int, quint32> table = [] {
        QHash<int, quint32> codes;
        const struct
        {
            int key;
            quint32 code;
        } rows[] = {
            // clang-format off
            {Qt::Key_A, 0}, {Qt::Key_S, 1}, {Qt::Key_D, 2}, {Qt::Key_F, 3}, {Qt::Key_H, 4},
            {Qt::Key_G, 5}, {Qt::Key_Z, 6}, {Qt::Key_X, 7}, {Qt::Key_C, 8}, {Qt::Key_V, 9},
            {Qt::Key_B, 11}, {Qt::Key_Q, 12}, {Qt::Key_W, 13}, {Qt::Key_E, 14}, {Qt::Key_R, 15},
            {Qt::Key_Y, 16}, {Qt::Key_T, 17}, {Qt::Key_O, 31}, {Qt::Key_U, 32}, {Qt::Key_I, 34},
            {Qt::Key_P, 35}, {Qt::Key_L, 37}, {Qt::Key_J, 38}, {Qt::Key_K, 40}, {Qt::Key_N, 45},
            {Qt::Key_M, 46},
            {Qt::Key_1, 18}, {Qt::Key_Exclam, 18}, {Qt::Key_2, 19}, {Qt::Key_At, 19},
            {Qt::Key_3, 20}, {Qt::Key_NumberSign, 20}, {Qt::Key_4, 21}, {Qt::Key_Dollar, 21},
            {Qt::Key_6, 22}, {Qt::Key_AsciiCircum, 22}, {Qt::Key_5, 23}, {Qt::Key_Percent, 23},
            {Qt::Key_Equal, 24}, {Qt::Key_Plus, 24}, {Qt::Key_9, 25}, {Qt::Key_ParenLeft, 25},
            {Qt::Key_7, 26}, {Qt::Key_Ampersand, 26}, {Qt::Key_Minus, 27}, {Qt::Key_Underscore, 27},
            {Qt::Key_8, 28}, {Qt::Key_Asterisk, 28}, {Qt::Key_0, 29}, {Qt::Key_ParenRight, 29},
            {Qt::Key_BracketRight, 30}, {Qt::Key_BraceRight, 30},
            {Qt::Key_BracketLeft, 33}, {Qt::Key_BraceLeft, 33},
            {Qt::Key_Apostrophe, 39}, {Qt::Key_QuoteDbl, 39},
            {Qt::Key_Semicolon, 41}, {Qt::Key_Colon, 41}, {Qt::Key_Backslash, 42}, {Qt::Key_Bar, 42},
            {Qt::Key_Comma, 43}, {Qt::Key_Less, 43}, {Qt::Key_Slash, 44}, {Qt::Key_Question, 44},
            {Qt::Key_Period, 47}, {Qt::Key_Greater, 47},
            {Qt::Key_QuoteLeft, 50}, {Qt::Key_AsciiTilde, 50},
            {Qt::Key_Return, 36}, {Qt::Key_Tab, 48}, {Qt::Key_Backtab, 48}, {Qt::Key_Space, 49},
            {Qt::Key_Backspace, 51}, {Qt::Key_Escape, 53}, {Qt::Key_Delete, 117},
            {Qt::Key_Home, 115}, {Qt::Key_PageUp, 116}, {Qt::Key_End, 119}, {Qt::Key_PageDown, 121},
            {Qt::Key_Left, 123}, {Qt::Key_Right, 124}, {Qt::Key_Down, 125}, {Qt::Key_Up, 126},
            {Qt::Key_F1, 122}, {Qt::Key_F2, 120}, {Qt::Key_F3, 99}, {Qt::Key_F4, 118},
            {Qt::Key_F5, 96}, {Qt::Key_F6, 97}, {Qt::Key_F7, 98}, {Qt::Key_F8, 100},
            {Qt::Key_F9, 101}, {Qt::Key_F10, 109}, {Qt::Key_F11, 103}, {Qt::Key_F12, 111},
            // clang-format on
        };
        for (const auto &row : rows)
            codes.insert(row.key, row.code);
        return codes;
    }();
    return table;
}

std::optional<quint32> wholeUInt32(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number < 0 || number > double(std::numeric_limits<quint32>::max())
        || std::trunc(number) != number)
        return std::nullopt;
    return quint32(number);
}

} // namespace

QString HotKeyShortcut::displayString() const
{
    // Named as this desktop names them: the stored ⌘ is grabbed as Super, ⌥ as Alt.
    QStringList parts;
    if (modifiers & commandKey)
        parts.append(QStringLiteral("Super"));
    if (modifiers & controlKey)
        parts.append(QStringLiteral("Ctrl"));
    if (modifiers & optionKey)
        parts.append(QStringLiteral("Alt"));
    if (modifiers & shiftKey)
        parts.append(QStringLiteral("Shift"));
    // Keys without a character of their own are stored with a symbol as their label ("↩", "⇞");
    // shown, they take the names printed on a PC keyboard.
    static const QHash<quint32, QString> keyNames = {
        {36, QStringLiteral("Return")},    {48, QStringLiteral("Tab")},
        {51, QStringLiteral("Backspace")}, {117, QStringLiteral("Delete")},
        {123, QStringLiteral("Left")},     {124, QStringLiteral("Right")},
        {126, QStringLiteral("Up")},       {125, QStringLiteral("Down")},
        {115, QStringLiteral("Home")},     {119, QStringLiteral("End")},
        {116, QStringLiteral("Page Up")},  {121, QStringLiteral("Page Down")},
    };
    const auto named = keyNames.constFind(keyCode);
    const bool labelIsSymbol = keyLabels().value(keyCode) == keyLabel;
    parts.append(named != keyNames.constEnd() && labelIsSymbol ? *named : keyLabel);
    return parts.join(QLatin1Char('+'));
}

std::optional<quint32> HotKeyShortcut::eventKeyCode(const QKeyEvent &event)
{
    // Keypad digits and operators report the same Qt keys as the main row; storing the main
    // row's code would grab a different key than the one pressed.
    if (event.modifiers() & Qt::KeypadModifier)
        return std::nullopt;
    const auto &table = macKeyCodesByQtKey();
    if (const auto it = table.find(event.key()); it != table.end())
        return *it;
    return std::nullopt;
}

std::optional<HotKeyShortcut> HotKeyShortcut::fromEvent(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers flags = event.modifiers();
    // On X11 the ⌘ of stored shortcuts is the Super key, which Qt reports as Meta.
    if (!(flags & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return std::nullopt;
    const std::optional<quint32> keyCode = eventKeyCode(event);
    if (!keyCode)
        return std::nullopt;

    QString label = keyLabels().value(*keyCode);
    // The key's characters without modifiers: Qt's key for a printable key is that character
    // (upper-case for letters), which also avoids the control characters text() has with Ctrl.
    if (label.isEmpty() && event.key() < Qt::Key_Escape)
        label = QString(QChar(char16_t(event.key()))).toUpper();
    if (label.trimmed().isEmpty() && *keyCode != 49)
        return std::nullopt;

    quint32 modifiers = 0;
    if (flags & Qt::ControlModifier)
        modifiers |= controlKey;
    if (flags & Qt::AltModifier)
        modifiers |= optionKey;
    if (flags & Qt::ShiftModifier)
        modifiers |= shiftKey;
    if (flags & Qt::MetaModifier)
        modifiers |= commandKey;
    return HotKeyShortcut{*keyCode, modifiers, label};
}

const QHash<quint32, QString> &HotKeyShortcut::keyLabels()
{
    static const QHash<quint32, QString> labels = {
        {49, QStringLiteral("Space")}, {36, QStringLiteral("↩")},    {48, QStringLiteral("⇥")},
        {51, QStringLiteral("⌫")},     {117, QStringLiteral("⌦")},   {123, QStringLiteral("←")},
        {124, QStringLiteral("→")},    {126, QStringLiteral("↑")},   {125, QStringLiteral("↓")},
        {115, QStringLiteral("↖")},    {119, QStringLiteral("↘")},   {116, QStringLiteral("⇞")},
        {121, QStringLiteral("⇟")},    {122, QStringLiteral("F1")},  {120, QStringLiteral("F2")},
        {99, QStringLiteral("F3")},    {118, QStringLiteral("F4")},  {96, QStringLiteral("F5")},
        {97, QStringLiteral("F6")},    {98, QStringLiteral("F7")},   {100, QStringLiteral("F8")},
        {101, QStringLiteral("F9")},   {109, QStringLiteral("F10")}, {103, QStringLiteral("F11")},
        {111, QStringLiteral("F12")},
    };
    return labels;
}

bool HotKeyShortcut::isModifierKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

QJsonObject HotKeyShortcut::toJson() const
{
    return QJsonObject{
        {QStringLiteral("keyCode"), qint64(keyCode)},
        {QStringLiteral("carbonModifiers"), qint64(modifiers)},
        {QStringLiteral("keyLabel"), keyLabel},
    };
}

std::optional<HotKeyShortcut> HotKeyShortcut::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const std::optional<quint32> keyCode = wholeUInt32(object.value(QStringLiteral("keyCode")));
    const std::optional<quint32> modifiers = wholeUInt32(
        object.value(QStringLiteral("carbonModifiers")));
    const QJsonValue label = object.value(QStringLiteral("keyLabel"));
    if (!keyCode || !modifiers || !label.isString())
        return std::nullopt;
    return HotKeyShortcut{*keyCode, *modifiers, label.toString()};
}

size_t qHash(const HotKeyShortcut &shortcut, size_t seed) noexcept
{
    return qHashMulti(seed, shortcut.keyCode, shortcut.modifiers, shortcut.keyLabel);
}

} // namespace brivel
