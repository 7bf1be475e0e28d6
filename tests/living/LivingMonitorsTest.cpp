// SPDX-License-Identifier: MIT
#include "living/AmbientActivityMonitor.h"
#include "living/LivingPowerMonitor.h"
#include "living/LivingSignalsObservation.h"
#include "platform/living/FakeLivingSignals.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {
namespace {

LivingSignalsReading readingOf(const LivingSystemState &state, bool isSessionLocked = false)
{
    LivingSignalsReading reading;
    static_cast<LivingSystemState &>(reading) = state;
    reading.isSessionLocked = isSessionLocked;
    return reading;
}

TEST(LivingPowerMonitor, StartsFromTheReadingAndNotifiesOnlyOnChange)
{
    FakeLivingSignals source;
    source.setReading(readingOf({.isOnBattery = true, .isFullScreenSpace = true}));
    LivingPowerMonitor monitor(source);
    EXPECT_EQ(monitor.state(), (LivingSystemState{.isOnBattery = true, .isFullScreenSpace = true}));

    QSignalSpy changes(&monitor, &LivingPowerMonitor::stateChanged);
    monitor.refresh();
    EXPECT_EQ(changes.count(), 0);

    // The lock belongs to the ambient effects; alone it is no change of the power state.
    source.setReading(readingOf({.isOnBattery = true, .isFullScreenSpace = true}, true));
    monitor.refresh();
    EXPECT_EQ(changes.count(), 0);

    source.setReading(
        readingOf({.isLowPowerMode = true, .areDisplaysAsleep = true, .reducesMotion = true}));
    monitor.refresh();
    ASSERT_EQ(changes.count(), 1);
    const LivingSystemState current{
        .isLowPowerMode = true, .areDisplaysAsleep = true, .reducesMotion = true};
    EXPECT_EQ(changes.at(0).at(0).value<LivingSystemState>(), current);
    EXPECT_EQ(changes.at(0).at(1).value<LivingSystemState>(),
              (LivingSystemState{.isOnBattery = true, .isFullScreenSpace = true}));
    EXPECT_EQ(monitor.state(), current);

    monitor.refresh();
    EXPECT_EQ(changes.count(), 1);
}

struct AmbientActivityCase
{
    const char *name;
    LivingSignalsReading reading;
    bool active;
};

TEST(AmbientActivityMonitor, RunsUnlessAsleepLockedSavingPowerOrReducingMotion)
{
    const AmbientActivityCase cases[] = {
        {"nothing", readingOf({}), true},
        {"displays asleep", readingOf({.areDisplaysAsleep = true}), false},
        {"locked", readingOf({}, true), false},
        {"low power", readingOf({.isLowPowerMode = true}), false},
        {"reduce motion", readingOf({.reducesMotion = true}), false},
        {"on battery", readingOf({.isOnBattery = true}), true},
        {"full screen", readingOf({.isFullScreenSpace = true}), true},
    };
    for (const AmbientActivityCase &c : cases) {
        SCOPED_TRACE(c.name);
        FakeLivingSignals source;
        source.setReading(c.reading);
        EXPECT_EQ(AmbientActivityMonitor(source).isActive(), c.active);

        // The same rule when the reading changes later, and one notice per change.
        FakeLivingSignals later;
        AmbientActivityMonitor monitor(later);
        QSignalSpy changes(&monitor, &AmbientActivityMonitor::activeChanged);
        later.setReading(c.reading);
        monitor.refresh();
        monitor.refresh();
        EXPECT_EQ(monitor.isActive(), c.active);
        EXPECT_EQ(changes.count(), c.active ? 0 : 1);
        if (!changes.isEmpty()) {
            EXPECT_EQ(changes.at(0).at(0).toBool(), false);
        }
    }
}

TEST(LivingSignalsObservation, AChangeMakesLiveMonitorsReadAgainAndSkipsGoneOnes)
{
    FakeLivingSignals source;
    auto power = std::make_unique<LivingPowerMonitor>(source);
    auto ambient = std::make_unique<AmbientActivityMonitor>(source);
    observeLivingSignals(source, power.get(), ambient.get());
    ASSERT_TRUE(source.isObserving());

    QSignalSpy powerChanges(power.get(), &LivingPowerMonitor::stateChanged);
    QSignalSpy ambientChanges(ambient.get(), &AmbientActivityMonitor::activeChanged);
    source.setReading(readingOf({.isOnBattery = true}, true));
    source.fireChange();
    EXPECT_EQ(powerChanges.count(), 1);
    EXPECT_TRUE(power->state().isOnBattery);
    EXPECT_EQ(ambientChanges.count(), 1);
    EXPECT_FALSE(ambient->isActive());

    // A gone monitor is not asked to read (under AddressSanitizer, touching it would fail).
    power.reset();
    const int readsBefore = source.readCount();
    source.fireChange();
    EXPECT_EQ(source.readCount(), readsBefore + 1); // the ambient monitor only
    ambient.reset();
    source.fireChange();
    EXPECT_EQ(source.readCount(), readsBefore + 1);
}

} // namespace
} // namespace brivel
