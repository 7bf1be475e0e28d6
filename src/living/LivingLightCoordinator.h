// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

namespace brivel {

/// Living light over the desktop. This is the part the world engine calls; the effect belongs to
/// the living presentation subsystem. Main thread only.
class LivingLightCoordinator : public QObject
{
    Q_OBJECT
public:
    explicit LivingLightCoordinator(QObject *parent = nullptr) : QObject(parent) {}

    /// World `recipeID` is now on screen; living light follows it.
    virtual void worldShown(const QString &recipeID) = 0;
};

} // namespace brivel
