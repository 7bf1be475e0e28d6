// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QMenu;

namespace brivel {

class LivingWorldsController;

/// The living worlds' entries of the app's menu, built afresh each time the menu opens:
/// "Bring to Life…" while the shown world can be offered, "Animated" with the hot key's text
/// while it has a loop (checked while Living), and "Pause All Animation" (checked while paused).
/// Main thread; `controller` may go away first, after which nothing is added.
class LivingMenuItems final : public QObject
{
    Q_OBJECT
public:
    LivingMenuItems(LivingWorldsController &controller,
                    QString hotKeyText = QStringLiteral("Ctrl+Alt+A"), QObject *parent = nullptr);

    static QString bringToLifeTitle() { return QStringLiteral("Bring to Life\u2026"); }
    /// "Animated", two spaces, then the hot key's text.
    QString animatedTitle() const;
    static QString pauseAllTitle() { return QStringLiteral("Pause All Animation"); }

    /// Appends the entries that apply now to `menu`.
    void addTo(QMenu &menu);
    /// The hot key's action: switches the shown world between its loop and its still; nothing
    /// when it has no loop of its current painting.
    void toggleAnimation();

private:
    QPointer<LivingWorldsController> m_controller;
    QString m_hotKeyText;
};

} // namespace brivel
