// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

namespace brivel {

class Preferences;

/// Keeps a window's frame in the user defaults (`saveGeometry`, a Data value, under `key`): it is
/// written once the visible window has rested 400 ms after a move or resize, when the window
/// hides, and, when a write is still due, when the autosave goes (destroy it before the window).
/// `defaults` must outlive it. Main thread.
class WindowFrameAutosave final : public QObject
{
    Q_OBJECT
public:
    WindowFrameAutosave(QWidget &window, Preferences &defaults, QString key);
    ~WindowFrameAutosave() override;

    /// Gives the window the saved frame; false when there is none or it cannot be read.
    bool restore();
    /// Writes the frame now.
    void save();

Q_SIGNALS:
    /// The window has rested after a move or resize; its frame is written right after.
    void rested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    Preferences &m_defaults;
    QString m_key;
    QTimer m_restTimer;
};

} // namespace brivel
