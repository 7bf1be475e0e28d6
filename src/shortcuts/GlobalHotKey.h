// SPDX-License-Identifier: MIT
#pragma once

#include "shortcuts/HotKeyAction.h"
#include "shortcuts/HotKeyRegistering.h"
#include "shortcuts/HotKeyShortcutStore.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace brivel {

/// One global shortcut as the app sees it: the shortcut in force, whether the user is choosing a
/// new one, and the last registration problem as a one-sentence notice. Owns its registrar.
/// Creating it registers nothing. Each signal is emitted once per change, only when the value
/// differs. Main thread.
class GlobalHotKey final : public QObject
{
    Q_OBJECT
public:
    /// Starts with the stored shortcut (or the default), not recording, no notice.
    GlobalHotKey(HotKeyAction action, HotKeyShortcutStore store,
                 std::unique_ptr<HotKeyRegistering> registrar, QObject *parent = nullptr);
    ~GlobalHotKey() override;

    const HotKeyShortcut &shortcut() const { return m_shortcut; }
    bool isRecording() const { return m_isRecording; }
    const std::optional<QString> &notice() const { return m_notice; }
    const HotKeyAction &action() const { return m_action; }
    const HotKeyShortcutStore &store() const { return m_store; }
    HotKeyRegistering &registrar() const { return *m_registrar; }

    /// Registers the current shortcut; the notice becomes the result's text (none on success).
    void registerShortcut();
    void unregister();

    /// Unregisters (the old shortcut must not fire while the user picks a new one) and starts
    /// recording.
    void beginRecording();
    /// Only while recording: stops, registers the current shortcut again and sets the notice.
    void cancelRecording();
    /// Stops recording and tries `shortcut`. On success it is in force, stored and the notice
    /// cleared. Otherwise the current shortcut is registered again and kept (and stays stored);
    /// the notice says why `shortcut` failed and which one is kept, or, when re-registering
    /// failed too, why the current one failed.
    void setShortcut(const HotKeyShortcut &shortcut);

    /// The sentence for a registration result: none for Registered, else the shortcut's display
    /// string, the reason and the action's fallback hint, e.g. "⌃⌥G is used by another app. Use
    /// the pill, or pick a new shortcut in ⚙︎.".
    std::optional<QString> noticeText(const HotKeyRegistrationResult &result,
                                      const HotKeyShortcut &shortcut) const;

    /// The display string of `hotKey`'s shortcut in force, or of `action`'s default when there is
    /// no hot key (yet): "⌃⌥G".
    static QString shortcutText(const GlobalHotKey *hotKey, const HotKeyAction &action);

Q_SIGNALS:
    void shortcutChanged(const brivel::HotKeyShortcut &shortcut);
    void isRecordingChanged(bool recording);
    void noticeChanged(const std::optional<QString> &notice);

private:
    void setShortcutValue(const HotKeyShortcut &shortcut);
    void setRecording(bool recording);
    void setNotice(const std::optional<QString> &notice);

    HotKeyAction m_action;
    HotKeyShortcutStore m_store;
    std::unique_ptr<HotKeyRegistering> m_registrar;
    HotKeyShortcut m_shortcut;
    bool m_isRecording = false;
    std::optional<QString> m_notice;
};

} // namespace brivel
