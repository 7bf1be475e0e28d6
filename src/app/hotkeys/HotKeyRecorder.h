// SPDX-License-Identifier: MIT
#pragma once

#include "app/hotkeys/GlobalHotKey.h"

#include <QPointer>
#include <QPushButton>

namespace brivel {

/// A shortcut field for one global hot key: shows the shortcut in force; a click starts
/// recording, and while recording the next key press with ⌃, ⌥ or ⌘ (Super) becomes the new
/// shortcut through GlobalHotKey::setShortcut. Escape, a second click or losing the focus cancels;
/// a press that makes no shortcut beeps and recording goes on. Bare modifier presses are ignored.
/// The hot key must outlive the field or be destroyed with it.
class HotKeyRecorder final : public QPushButton
{
    Q_OBJECT
public:
    explicit HotKeyRecorder(GlobalHotKey &hotKey, QWidget *parent = nullptr);

    GlobalHotKey *hotKey() const { return m_hotKey; }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void onClicked();
    void refresh();

    QPointer<GlobalHotKey> m_hotKey;
};

} // namespace brivel
