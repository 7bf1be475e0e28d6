// SPDX-License-Identifier: MIT
#include "shortcuts/X11HotKeyRegistrar.h"

#include "foundation/Logging.h"
#include "platform/hotkeys/KeyGrabbing.h"
#include "platform/preferences/PreferenceDomains.h"
#include "platform/json/VariantKinds.h"

#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace brivel {
namespace {

const QString kSymbolicHotKeysDomain = QStringLiteral("com.apple.symbolichotkeys");
const QString kSymbolicHotKeysKey = QStringLiteral("AppleSymbolicHotKeys");

std::optional<quint32> numberValue(const QVariant &value)
{
    if (!isNumberVariant(value))
        return std::nullopt;
    return quint32(value.toLongLong()); // the unsigned 32-bit value, as stored shortcuts keep it
}

// The domain keeps each symbolic hot key's modifiers in event-flag bits; registrations use the
// hot-key modifier bits. Bits no recorded shortcut can hold (caps lock, keypad, fn) are kept
// apart, so an entry that needs one never equals a recorded shortcut.
quint32 carbonModifiersForEventFlags(quint32 flags)
{
    static const struct
    {
        quint32 eventFlag;
        quint32 carbon;
    } bits[] = {
        {0x10000, 0x400},    // caps lock
        {0x20000, 0x200},    // shift
        {0x40000, 0x1000},   // control
        {0x80000, 0x800},    // option
        {0x100000, 0x100},   // command
        {0x200000, 0x10000}, // keypad
        {0x800000, 0x20000}, // fn
    };
    quint32 carbon = 0;
    for (const auto &bit : bits) {
        if (flags & bit.eventFlag)
            carbon |= bit.carbon;
    }
    return carbon;
}

} // namespace

X11HotKeyRegistrar::X11HotKeyRegistrar(const HotKeyAction &action, std::function<void()> onPress,
                                       PreferenceDomains &symbolicHotKeys,
                                       std::unique_ptr<KeyGrabbing> grabber)
    : m_purpose(action.purpose)
    , m_onPress(std::move(onPress))
    , m_symbolicHotKeys(&symbolicHotKeys)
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
    if (isEnabledSystemShortcut(shortcut.keyCode, shortcut.carbonModifiers)) {
        qCWarning(lcApp).noquote()
            << QStringLiteral("%1 is an enabled system shortcut; not registering").arg(display);
        return HotKeyRegistrationResult::systemShortcut();
    }
    if (!installHandlerIfNeeded())
        return HotKeyRegistrationResult::failed(eventInternalErr);

    const KeyGrabResult grab = m_grabber->grab(shortcut.keyCode, shortcut.carbonModifiers);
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

bool X11HotKeyRegistrar::isEnabledSystemShortcut(quint32 keyCode, quint32 carbonModifiers) const
{
    // The domain's layout: {"<number>": {"enabled": bool, "value": {"parameters":
    // [character, key code, event flags], …}}, …}.
    const QVariant table = m_symbolicHotKeys->copyValue(kSymbolicHotKeysDomain,
                                                        kSymbolicHotKeysKey);
    if (table.typeId() != QMetaType::QVariantMap)
        return false;
    for (const QVariant &entryValue : table.toMap()) {
        const QVariantMap entry = entryValue.toMap();
        const QVariant enabled = entry.value(QStringLiteral("enabled"));
        if (enabled.typeId() != QMetaType::Bool || !enabled.toBool())
            continue;
        const QVariantList parameters = entry.value(QStringLiteral("value"))
                                            .toMap()
                                            .value(QStringLiteral("parameters"))
                                            .toList();
        if (parameters.size() < 3)
            continue;
        const std::optional<quint32> code = numberValue(parameters.at(1));
        const std::optional<quint32> flags = numberValue(parameters.at(2));
        if (code && flags && *code == keyCode
            && carbonModifiersForEventFlags(*flags) == carbonModifiers)
            return true;
    }
    return false;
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
