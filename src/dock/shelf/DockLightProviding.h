// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/DockLightLook.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace brivel {

/// The world's Dock lights as the Dock reads and switches them. Only the seam exists yet: a
/// provider without lights, so no object is lit and no tile offers a light entry. The lights
/// proper arrive with the Dock's light coordinator. Main thread.
class DockLightProviding : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// The look of the light of `objectKey` in world `worldID`; none when the object has no
    /// paired light there.
    virtual std::optional<DockLightLook> look(const QString &objectKey,
                                              const QString &worldID) const;
    /// True when the world holds a lit and an unlit picture for the object, so its light can be
    /// switched by hand.
    virtual bool hasPairedLight(const QString &objectKey, const QString &worldID) const;
    /// Records `on` for each light of `objectKeys` in world `worldID` (`byHand`: the user chose
    /// it, e.g. from a tile's menu); switching on has missing lit pictures painted.
    virtual void setLightsOn(bool on, const QStringList &objectKeys, const QString &worldID,
                             bool byHand);

Q_SIGNALS:
    /// A look or an on/off state changed; views that read the lights redraw.
    void changed();
};

} // namespace brivel
