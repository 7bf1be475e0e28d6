// SPDX-License-Identifier: MIT
#include "app/hotkeys/HotKeyRecorder.h"

#include <QApplication>
#include <QKeyEvent>

namespace brivel {
namespace {

constexpr quint32 kEscapeKeyCode = 53;

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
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

} // namespace

HotKeyRecorder::HotKeyRecorder(GlobalHotKey &hotKey, QWidget *parent)
    : QPushButton(parent)
    , m_hotKey(&hotKey)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, &HotKeyRecorder::onClicked);
    connect(&hotKey, &GlobalHotKey::shortcutChanged, this, &HotKeyRecorder::refresh);
    connect(&hotKey, &GlobalHotKey::isRecordingChanged, this, &HotKeyRecorder::refresh);
    refresh();
}

bool HotKeyRecorder::event(QEvent *event)
{
    const bool recording = m_hotKey && m_hotKey->isRecording();
    if (recording && event->type() == QEvent::ShortcutOverride) {
        // The app's own shortcuts must not take the keys the user is recording.
        event->accept();
        return true;
    }
    if (recording && event->type() == QEvent::KeyPress) {
        // Straight to keyPressEvent: QWidget::event would turn Tab into a focus change first.
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QPushButton::event(event);
}

void HotKeyRecorder::keyPressEvent(QKeyEvent *event)
{
    if (!m_hotKey || !m_hotKey->isRecording()) {
        QPushButton::keyPressEvent(event);
        return;
    }
    event->accept();
    // Modifiers are pressed on the way to a combination; only the key that completes it counts.
    if (isModifierKey(event->key()))
        return;
    if (HotKeyShortcut::eventKeyCode(*event) == kEscapeKeyCode) {
        m_hotKey->cancelRecording();
        return;
    }
    if (const std::optional<HotKeyShortcut> shortcut = HotKeyShortcut::fromEvent(*event))
        m_hotKey->setShortcut(*shortcut);
    else
        QApplication::beep();
}

void HotKeyRecorder::focusOutEvent(QFocusEvent *event)
{
    if (m_hotKey)
        m_hotKey->cancelRecording();
    QPushButton::focusOutEvent(event);
}

void HotKeyRecorder::onClicked()
{
    if (!m_hotKey)
        return;
    if (m_hotKey->isRecording()) {
        m_hotKey->cancelRecording();
    } else {
        m_hotKey->beginRecording();
        setFocus(Qt::MouseFocusReason);
    }
}

void HotKeyRecorder::refresh()
{
    if (!m_hotKey)
        return;
    setChecked(m_hotKey->isRecording());
    setText(m_hotKey->shortcut().displayString());
}

} // namespace brivel
