// SPDX-License-Identifier: MIT
#include "ui/DockReservation.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

TEST(DockReservation, NotifiesOnlyWhenTheTableReallyChanges)
{
    DockReservation reservation;
    QSignalSpy changes(&reservation, &DockReservation::insetsByDisplayChanged);
    const EdgeInsets bottom{0, 0, 80, 0};

    reservation.setInsets(std::nullopt, 7); // nothing for a display without an entry
    EXPECT_EQ(changes.size(), 0);
    reservation.setInsets(bottom, 7);
    reservation.setInsets(bottom, 7);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(reservation.insets(7), bottom);
    EXPECT_EQ(reservation.insets(8), EdgeInsets());

    reservation.setInsetsByDisplay({{7, bottom}});
    EXPECT_EQ(changes.size(), 1);
    reservation.setInsets(std::nullopt, 7);
    EXPECT_EQ(changes.size(), 2);
    EXPECT_TRUE(reservation.insetsByDisplay().isEmpty());
    reservation.setInsetsByDisplay({{7, bottom}});
    reservation.setInsetsByDisplay({});
    EXPECT_EQ(changes.size(), 4);
}

} // namespace
} // namespace brivel::test
