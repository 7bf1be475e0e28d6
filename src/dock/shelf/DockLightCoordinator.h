// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

namespace brivel {

/// The lit and unlit pictures of the Dock's light-giving objects. This is the part the world
/// engine calls; the light work belongs to the Dock shelf subsystem. Main thread only.
class DockLightCoordinator : public QObject
{
    Q_OBJECT
public:
    explicit DockLightCoordinator(QObject *parent = nullptr) : QObject(parent) {}

    /// Continues world `recipeID`'s light work when its records are loaded or loading.
    virtual void worldApplied(const QString &recipeID) = 0;
};

} // namespace brivel
