// SPDX-License-Identifier: MIT
#include "shortcuts/HotKeyShortcutStore.h"

#include "foundation/Preferences.h"

#include <QJsonDocument>

namespace brivel {

HotKeyShortcutStore::HotKeyShortcutStore(Preferences &defaults, HotKeyAction action)
    : m_defaults(&defaults)
    , m_action(std::move(action))
{
}

HotKeyShortcut HotKeyShortcutStore::load() const
{
    // Only Data counts: a string that happens to hold the JSON was not written by us.
    const QVariant stored = m_defaults->object(m_action.defaultsKey);
    if (stored.typeId() != QMetaType::QByteArray)
        return m_action.defaultShortcut;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError)
        return m_action.defaultShortcut;
    return HotKeyShortcut::fromJson(document.object()).value_or(m_action.defaultShortcut);
}

void HotKeyShortcutStore::save(const HotKeyShortcut &shortcut)
{
    if (shortcut == m_action.defaultShortcut) {
        m_defaults->remove(m_action.defaultsKey);
        return;
    }
    m_defaults->set(m_action.defaultsKey,
                    QJsonDocument(shortcut.toJson()).toJson(QJsonDocument::Compact));
}

} // namespace brivel
