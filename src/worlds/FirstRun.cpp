// SPDX-License-Identifier: MIT
#include "worlds/FirstRun.h"

#include "foundation/SetIfChanged.h"
#include "foundation/Preferences.h"

namespace brivel {

FirstRun::FirstRun(Preferences *defaults, bool hasWorld, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_hasWorld(hasWorld)
{
}

void FirstRun::setHasWorld(bool hasWorld)
{
    setIfChanged(this, m_hasWorld, hasWorld, &FirstRun::hasWorldChanged);
}

void FirstRun::markWorldApplied()
{
    if (m_hasWorld)
        return;
    setHasWorld(true);
    m_defaults->set(QString::fromLatin1(worldAppliedKey), true);
}

} // namespace brivel
