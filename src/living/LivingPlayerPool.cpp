// SPDX-License-Identifier: MIT
#include "living/LivingPlayerPool.h"

namespace brivel {

LivingPlayerPool::LivingPlayerPool(Factory factory, QObject *parent)
    : QObject(parent)
    , m_factory(std::move(factory))
{
}

LivingPlayerPool::~LivingPlayerPool() = default;

LivingClipPlaying *LivingPlayerPool::acquire(const QString &clipPath, const void *user)
{
    if (const auto held = m_clipOf.constFind(user);
        held != m_clipOf.constEnd() && *held != clipPath)
        release(user);
    std::shared_ptr<Held> &entry = m_players[clipPath];
    if (!entry) {
        entry = std::make_shared<Held>();
        entry->player = m_factory();
        entry->player->setClip(clipPath);
        entry->player->play();
    }
    entry->users.insert(user);
    m_clipOf.insert(user, clipPath);
    return entry->player.get();
}

void LivingPlayerPool::release(const void *user)
{
    const auto held = m_clipOf.constFind(user);
    if (held == m_clipOf.constEnd())
        return;
    const QString clipPath = *held;
    m_clipOf.erase(held);
    const auto entry = m_players.find(clipPath);
    if (entry == m_players.end())
        return;
    (*entry)->users.remove(user);
    // A decoder holds memory and a thread: no display shows the clip, so it goes.
    if ((*entry)->users.isEmpty()) {
        std::shared_ptr<Held> gone = *entry;
        m_players.erase(entry);
        gone->player->pause();
    }
}

} // namespace brivel
