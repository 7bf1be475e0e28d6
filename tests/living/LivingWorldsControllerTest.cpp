// SPDX-License-Identifier: MIT
#include "living/LivingWorldsController.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

class IdleLivingWorldsController final : public LivingWorldsController
{
public:
    QCoro::Task<> bringToLife() override { co_return; }
};

TEST(LivingWorldsController, TheOfferNotifiesOnlyWhenItChanges)
{
    IdleLivingWorldsController controller;
    QSignalSpy changes(&controller, &LivingWorldsController::offerChanged);
    controller.setOffer(std::nullopt);
    EXPECT_EQ(changes.count(), 0);
    controller.setOffer(LivingOffer{QStringLiteral("a")});
    controller.setOffer(LivingOffer{QStringLiteral("a")});
    EXPECT_EQ(changes.count(), 1);
    controller.setOffer(LivingOffer{QStringLiteral("b")});
    controller.setOffer(std::nullopt);
    controller.setOffer(std::nullopt);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_FALSE(controller.offer());
}

} // namespace
} // namespace brivel::test
