// SPDX-License-Identifier: MIT
#include "worlds/WorldDesktop.h"

#include "look/DesktopAppearance.h"
#include "look/ThemeShowing.h"
#include "worlds/FirstRun.h"

namespace brivel {

WorldDesktop::WorldDesktop(FirstRun *firstRun, Actions actions, QString dockHotKey, QObject *parent)
    : QObject(parent)
    , m_firstRun(firstRun)
    , m_actions(std::move(actions))
    , m_dockHotKey(std::move(dockHotKey))
{
}

void WorldDesktop::install(ThemeShowing *engine)
{
    // After the composition's own cue for the shown world, before its other listeners.
    connect(engine, &ThemeShowing::worldPresented, this,
            [this, weakEngine = QPointer<ThemeShowing>(engine)]() {
                if (weakEngine)
                    worldPresented(weakEngine);
            });
}

void WorldDesktop::worldPresented(ThemeShowing *engine)
{
    const DesktopStyle &style = engine->appearance()->style();
    // A world still waiting for its painting: the user's explicit apply is for the painted one.
    if (!style.artwork)
        return;
    const bool isExplicit = engine->explicitApplyPending();
    engine->setExplicitApplyPending(false);
    if (!style.worldID)
        return;
    const QString worldID = *style.worldID;
    m_firstRun->markWorldApplied();
    if (!m_actions.showWorld || !m_actions.showWorld(worldID, isExplicit))
        return;
    if (!m_actions.turnOnDock || !m_actions.turnOnDock(worldID))
        return;
    if (m_actions.toast)
        m_actions.toast(QStringLiteral("Your Dock is painted. Press %1 to switch back anytime.")
                            .arg(m_dockHotKey));
}

} // namespace brivel
