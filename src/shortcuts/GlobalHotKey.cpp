// SPDX-License-Identifier: MIT
#include "shortcuts/GlobalHotKey.h"

namespace brivel {

GlobalHotKey::GlobalHotKey(HotKeyAction action, HotKeyShortcutStore store,
                           std::unique_ptr<HotKeyRegistering> registrar, QObject *parent)
    : QObject(parent)
    , m_action(std::move(action))
    , m_store(std::move(store))
    , m_registrar(std::move(registrar))
    , m_shortcut(m_store.load())
{
    Q_ASSERT(m_registrar);
}

GlobalHotKey::~GlobalHotKey() = default;

void GlobalHotKey::registerShortcut()
{
    const HotKeyRegistrationResult result = m_registrar->registerShortcut(m_shortcut);
    setNotice(noticeText(result, m_shortcut));
}

void GlobalHotKey::unregister()
{
    m_registrar->unregister();
}

void GlobalHotKey::beginRecording()
{
    m_registrar->unregister();
    setRecording(true);
}

void GlobalHotKey::cancelRecording()
{
    if (!m_isRecording)
        return;
    setRecording(false);
    registerShortcut();
}

void GlobalHotKey::setShortcut(const HotKeyShortcut &shortcut)
{
    setRecording(false);
    const HotKeyRegistrationResult result = m_registrar->registerShortcut(shortcut);
    if (result.isRegistered()) {
        setShortcutValue(shortcut);
        m_store.save(shortcut);
        setNotice(std::nullopt);
        return;
    }
    const QString refused = noticeText(result, shortcut).value_or(QString());
    const HotKeyRegistrationResult again = m_registrar->registerShortcut(m_shortcut);
    if (again.isRegistered())
        setNotice(refused + QStringLiteral(" Kept ") + m_shortcut.displayString()
                  + QLatin1Char('.'));
    else
        setNotice(noticeText(again, m_shortcut));
}

QString GlobalHotKey::shortcutText(const GlobalHotKey *hotKey, const HotKeyAction &action)
{
    return (hotKey ? hotKey->shortcut() : action.defaultShortcut).displayString();
}

std::optional<QString> GlobalHotKey::noticeText(const HotKeyRegistrationResult &result,
                                                const HotKeyShortcut &shortcut) const
{
    QString reason;
    switch (result.kind) {
    case HotKeyRegistrationResult::Kind::Registered:
        return std::nullopt;
    case HotKeyRegistrationResult::Kind::InUseByAnotherApp:
        reason = QStringLiteral(" is used by another app. ");
        break;
    case HotKeyRegistrationResult::Kind::SystemShortcut:
        reason = result.systemShortcutName.isEmpty()
                     ? QStringLiteral(" is a shortcut of the desktop. ")
                     : QStringLiteral(" is ") + result.systemShortcutName + QStringLiteral(". ");
        break;
    case HotKeyRegistrationResult::Kind::Failed:
        reason = QStringLiteral(" couldn't be set. ");
        break;
    }
    return shortcut.displayString() + reason + m_action.fallbackHint;
}

void GlobalHotKey::setShortcutValue(const HotKeyShortcut &shortcut)
{
    if (m_shortcut == shortcut)
        return;
    m_shortcut = shortcut;
    Q_EMIT shortcutChanged(m_shortcut);
}

void GlobalHotKey::setRecording(bool recording)
{
    if (m_isRecording == recording)
        return;
    m_isRecording = recording;
    Q_EMIT isRecordingChanged(m_isRecording);
}

void GlobalHotKey::setNotice(const std::optional<QString> &notice)
{
    if (m_notice == notice)
        return;
    m_notice = notice;
    Q_EMIT noticeChanged(m_notice);
}

} // namespace brivel
