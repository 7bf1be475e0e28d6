// SPDX-License-Identifier: MIT
#include "shortcuts/X11HotKeyRegistrar.h"

#include "foundation/Logging.h"
#include "platform/hotkeys/KeyGrabbing.h"
#include "shortcuts/DesktopShortcuts.h"

namespace brivel {

X11HotKeyRegistrar::X11HotKeyRegistrar(const HotKeyAction &action, std::function<void()> onPress,
                                       DesktopShortcuts &desktopShortcuts,
                                       std::unique_ptr<KeyGrabbing> grabber)
    : m_purpose(action.purpose)
    , m_onPress(std::move(onPress))
    , m_desktopShortcuts(&desktopShortcuts)
    , m_grabber(std::move(grabber))
{
    Q_ASSERT(m_grabber);
    // Each registrar has its own grabber, which only reports its own combination; presses of the
    // other registrars' combinations pass it by.
    QObject::connect(m_grabber.get(), &KeyGrabbing::pressed, m_grabber.get(), [this] {
        if (m_onPress)
            m_onPress();
    });
}

// Unlike a handler that outlives its owner, the grabber goes with the registrar: its keys are
// released and its event filter removed, so no press can reach an action that is gone.
X11HotKeyRegistrar::~X11HotKeyRegistrar() = default;

HotKeyRegistrationResult X11HotKeyRegistrar::registerShortcut(const HotKeyShortcut &shortcut)
{
    unregister();
    const QString display = shortcut.displayString();
    if (const std::optional<QString> desktops = enabledSystemShortcut(shortcut.keyCode,
                                                                      shortcut.modifiers)) {
        qCWarning(lcApp).noquote()
            << QStringLiteral("%1 is %2; not registering").arg(display, *desktops);
        return HotKeyRegistrationResult::systemShortcut(*desktops);
    }
    if (!installHandlerIfNeeded())
        return HotKeyRegistrationResult::failed(eventInternalErr);

    const KeyGrabResult grab = m_grabber->grab(shortcut.keyCode, shortcut.modifiers);
    switch (grab.outcome) {
    case KeyGrabResult::Outcome::Grabbed:
        m_isRegistered = true;
        qCInfo(lcApp).noquote() << QStringLiteral("Registered %1 for %2").arg(display, m_purpose);
        return HotKeyRegistrationResult::registered();
    case KeyGrabResult::Outcome::HeldElsewhere:
        qCWarning(lcApp).noquote()
            << QStringLiteral("%1 is already registered by another app").arg(display);
        return HotKeyRegistrationResult::inUseByAnotherApp();
    case KeyGrabResult::Outcome::Failed:
        break;
    }
    qCWarning(lcApp).noquote()
        << QStringLiteral("Could not register %1 (status %2)").arg(display).arg(grab.status);
    return HotKeyRegistrationResult::failed(grab.status);
}

void X11HotKeyRegistrar::unregister()
{
    if (!m_isRegistered)
        return;
    m_grabber->ungrab();
    m_isRegistered = false;
}

std::optional<QString> X11HotKeyRegistrar::enabledSystemShortcut(quint32 keyCode,
                                                                 quint32 shortcutModifiers) const
{
    return m_desktopShortcuts->shortcutOn(keyCode, shortcutModifiers);
}

bool X11HotKeyRegistrar::installHandlerIfNeeded()
{
    if (m_isListening)
        return true;
    m_isListening = m_grabber->listen();
    if (!m_isListening)
        qCWarning(lcApp).noquote()
            << QStringLiteral("Could not listen for hot keys: there is no X display");
    return m_isListening;
}

} // namespace brivel
