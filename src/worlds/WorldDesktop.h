// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace brivel {

class FirstRun;
class ThemeShowing;

/// What runs each time the world engine has presented a world: once the world has painted art,
/// a first world counts as applied, the desktop layer takes the world and, when that brings the
/// Brivel Dock on, the user is told once with a short notice. Keeps no state; main thread.
class WorldDesktop final : public QObject
{
    Q_OBJECT
public:
    /// The desktop's operations, built by the composition root over weak references (each
    /// answering false once its target is gone).
    struct Actions
    {
        /// The desktop layer takes the world; true when the world on the desktop changed.
        std::function<bool(const QString &worldID, bool isExplicit)> showWorld;
        /// The Brivel Dock comes on for the world; true only when it was off and is on now.
        std::function<bool(const QString &worldID)> turnOnDock;
        /// A short floating notice.
        std::function<void(const QString &text)> toast;
    };

    /// `firstRun` must outlive this object; `dockHotKey` is the Dock hot key's display text.
    WorldDesktop(FirstRun *firstRun, Actions actions,
                 QString dockHotKey = QStringLiteral("Ctrl+Alt+D"), QObject *parent = nullptr);

    /// Runs worldPresented each time the engine has presented a world, after the engine's present
    /// callback. The engine is held weakly: once it is gone the hook does nothing.
    void install(ThemeShowing *engine);
    void setDockHotKey(const QString &text) { m_dockHotKey = text; }

    /// The engine has presented a world: without painted art nothing happens (a pending
    /// explicit apply stays pending); otherwise the explicit-apply flag is taken and, for a
    /// world with an id, the steps above run.
    void worldPresented(ThemeShowing *engine);

private:
    FirstRun *m_firstRun = nullptr;
    Actions m_actions;
    QString m_dockHotKey;
};

} // namespace brivel
