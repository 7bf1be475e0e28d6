// SPDX-License-Identifier: MIT
#pragma once

#include "living/LivingClipPlaying.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

namespace brivel {

/// The players of living clips, one per clip however many displays show it. A player is made
/// on the first acquire() of its clip, started, and destroyed at the last release(). Main thread.
class LivingPlayerPool final : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<LivingClipPlaying>()>;

    explicit LivingPlayerPool(Factory factory, QObject *parent = nullptr);
    ~LivingPlayerPool() override;

    /// The playing player of `clipPath` for `user` (a display's layer); a clip the user held
    /// before is released first. Never null.
    LivingClipPlaying *acquire(const QString &clipPath, const void *user);
    /// Drops `user`'s hold; nothing when it holds none.
    void release(const void *user);
    /// How many players exist now.
    int playerCount() const { return int(m_players.size()); }

private:
    struct Held
    {
        std::unique_ptr<LivingClipPlaying> player;
        QSet<const void *> users;
    };

    Factory m_factory;
    QHash<QString, std::shared_ptr<Held>> m_players;
    QHash<const void *, QString> m_clipOf;
};

} // namespace brivel
