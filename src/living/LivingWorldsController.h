// SPDX-License-Identifier: MIT
#pragma once

#include "living/LivingManifest.h"
#include "living/LivingOffer.h"

#include <QCoroTask>
#include <QObject>

#include <optional>

namespace brivel {

struct World;

/// The living-worlds controller as the desktop and My Worlds see it: the Bring-to-Life offer for
/// the shown world, the user's request to take it, and each saved world's living manifest. Main
/// thread only.
class LivingWorldsController : public QObject
{
    Q_OBJECT
public:
    explicit LivingWorldsController(QObject *parent = nullptr);
    ~LivingWorldsController() override;

    /// The offer for the world on screen, or none.
    const std::optional<LivingOffer> &offer() const { return m_offer; }
    /// Emits offerChanged only when `offer` differs from the current one.
    void setOffer(std::optional<LivingOffer> offer);

    /// The user's Bring-to-Life request for the current world: asks before spending unless that
    /// question is turned off, then runs. Resumes on the main thread; never throws.
    virtual QCoro::Task<> bringToLife() = 0;

    /// The manifest stored for `world`, only when it was made from the world's current painting;
    /// none otherwise (and none from a controller that keeps no manifests).
    virtual std::optional<LivingManifest> manifestForWorld(const World &world) const;
    /// Reads every stored manifest again (after a world was deleted or a manifest written
    /// directly); `manifestsChanged` when they differ.
    virtual void reloadManifests();
    /// Records the world's Living (true) or Still choice in its manifest; nothing from a
    /// controller that keeps no manifests.
    virtual void setLiving(const World &world, bool isLiving);

Q_SIGNALS:
    void offerChanged();
    void manifestsChanged();

private:
    std::optional<LivingOffer> m_offer;
};

} // namespace brivel
