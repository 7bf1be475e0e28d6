// SPDX-License-Identifier: MIT
#pragma once

#include "living/LivingOffer.h"

#include <QCoroTask>
#include <QObject>

#include <optional>

namespace brivel {

/// The living-worlds controller as the desktop sees it: the Bring-to-Life offer for the shown
/// world, and the user's request to take it. Main thread only.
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

Q_SIGNALS:
    void offerChanged();

private:
    std::optional<LivingOffer> m_offer;
};

} // namespace brivel
