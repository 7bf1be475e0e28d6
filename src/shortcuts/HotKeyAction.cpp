// SPDX-License-Identifier: MIT
#include "shortcuts/HotKeyAction.h"

namespace brivel {
namespace {

constexpr quint32 kControlOption = HotKeyShortcut::controlKey | HotKeyShortcut::optionKey;

const QString kSettingsHint = QStringLiteral(
    "Use the tray icon or the desktop's menu, or pick a new shortcut in Settings.");

} // namespace

HotKeyAction HotKeyAction::wishBar()
{
    return {QStringLiteral("the Zuda Rur"),
            {5, kControlOption, QStringLiteral("G")},
            QStringLiteral("wishBar.hotKey"),
            1,
            QStringLiteral("Use the pill, or pick a new shortcut in ⚙︎.")};
}

HotKeyAction HotKeyAction::brivelDock()
{
    return {QStringLiteral("the Brivel Dock"),
            {2, kControlOption, QStringLiteral("D")},
            QStringLiteral("brivelDock.hotKey"),
            2,
            QStringLiteral("Use the tray icon, or pick a new shortcut in Settings.")};
}

HotKeyAction HotKeyAction::animation()
{
    return {QStringLiteral("Animated / Still"),
            {0, kControlOption, QStringLiteral("A")},
            QStringLiteral("livingWorlds.animationHotKey"),
            3,
            kSettingsHint};
}

HotKeyAction HotKeyAction::hideFilePreviews()
{
    return {QStringLiteral("Hide File Previews"),
            {35, kControlOption, QStringLiteral("P")},
            QStringLiteral("desktop.hideFilePreviewsHotKey"),
            4,
            kSettingsHint};
}

} // namespace brivel
