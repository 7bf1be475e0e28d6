// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace brivel {

class Beeper;
class GlobalHotKey;

/// One global shortcut in the settings: its title, the shortcut in force (or "Press keys… (Esc to
/// cancel)" while recording), "Record Shortcut", "Reset" to the action's default, and the hot
/// key's notice in orange when there is one. Everything shown is the hot key's state.
///
/// While recording, an application event filter takes every key press and shortcut override,
/// so no key reaches the window's controls or the app's shortcuts: Escape (with any modifiers)
/// cancels and re-registers the old shortcut; a press that makes a shortcut ends recording and
/// hands it to GlobalHotKey::setShortcut; any other press beeps and recording goes on (bare
/// modifier presses are steps on the way and pass silently). The filter is removed when a
/// shortcut is taken, on cancel, when the hot key stops recording, and when the row hides or
/// goes away (both cancel). The hot key and the beeper must outlive the row. Main thread.
class ShortcutRecorderRow final : public QWidget
{
    Q_OBJECT
public:
    ShortcutRecorderRow(const QString &title, GlobalHotKey &hotKey, Beeper &beeper,
                        QWidget *parent = nullptr);
    ~ShortcutRecorderRow() override;

    GlobalHotKey *hotKey() const;
    /// Whether the key filter is installed.
    bool isCapturingKeys() const { return m_capturing; }

    /// "Record Shortcut": the hot key starts recording, then the key filter goes in.
    void startRecording();
    /// Takes the key filter out; with `cancel` the hot key also leaves recording and registers
    /// its shortcut again.
    void stopRecording(bool cancel);

    QLabel *titleLabel() const { return m_title; }
    QLabel *shortcutLabel() const { return m_shortcut; }
    QPushButton *recordButton() const { return m_record; }
    QPushButton *resetButton() const { return m_reset; }
    QLabel *noticeLabel() const { return m_notice; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void handleKeyPress(const QKeyEvent &event);
    void refresh();

    QPointer<GlobalHotKey> m_hotKey;
    Beeper &m_beeper;
    bool m_capturing = false;
    QLabel *m_title = nullptr;
    QLabel *m_shortcut = nullptr;
    QPushButton *m_record = nullptr;
    QPushButton *m_reset = nullptr;
    QLabel *m_notice = nullptr;
};

} // namespace brivel
