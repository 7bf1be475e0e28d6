// SPDX-License-Identifier: MIT
#include "shortcuts/DesktopShortcuts.h"

#include "foundation/HotKeyShortcut.h"
#include "foundation/Logging.h"

namespace brivel {
namespace {

// A key press's event-flag bits (as HostKeyPress keeps them) as hot-key modifier bits.
quint32 shortcutModifiersForEventFlags(quint64 flags)
{
    static const struct
    {
        quint64 eventFlag;
        quint32 modifier;
    } bits[] = {
        {0x20000, HotKeyShortcut::shiftKey},
        {0x40000, HotKeyShortcut::controlKey},
        {0x80000, HotKeyShortcut::optionKey},
        {0x100000, HotKeyShortcut::commandKey},
    };
    quint32 modifiers = 0;
    for (const auto &bit : bits) {
        if (flags & bit.eventFlag)
            modifiers |= bit.modifier;
    }
    return modifiers;
}

} // namespace

DesktopShortcuts::DesktopShortcuts(HostSettings &settings, HostDesktopSession session)
    : m_settings(settings)
    , m_session(std::move(session))
{
}

std::optional<QString> DesktopShortcuts::shortcutOn(quint32 keyCode, quint32 shortcutModifiers)
{
    const std::optional<QList<HostKeyBinding>> bindings = HostDesktop::keyBindings(m_session,
                                                                                   m_settings);
    if (!m_toldWhatWasFound) {
        m_toldWhatWasFound = true;
        if (bindings)
            qCInfo(lcApp).noquote()
                << QStringLiteral("Global shortcuts leave the desktop's own key bindings to it");
        else
            qCInfo(lcApp).noquote() << QStringLiteral(
                "Found no desktop whose key bindings Brivel can read; global shortcuts are "
                "checked only against other programs' grabs");
    }
    if (!bindings)
        return std::nullopt;
    for (const HostKeyBinding &binding : *bindings) {
        const std::optional<HostKeyPress> press = HostDesktop::keyPressForAccelerator(
            binding.accelerator);
        if (press && press->macKeyCode == keyCode
            && shortcutModifiersForEventFlags(press->quartzFlags) == shortcutModifiers)
            return binding.name;
    }
    return std::nullopt;
}

} // namespace brivel
