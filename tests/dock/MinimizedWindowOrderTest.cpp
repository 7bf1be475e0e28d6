// SPDX-License-Identifier: MIT
#include "dock/services/MinimizedWindowOrder.h"

#include "dock/services/MinimizedWindowsStyle.h"
#include "platform/systemdock/SystemDockMinimizedReading.h"

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

MinimizedWindow orderWindow(const QString &id, const QString &title)
{
    return MinimizedWindow{id, 42, QStringLiteral("/apps/a.desktop"), title};
}

QStringList orderIds(const QList<MinimizedWindow> &windows)
{
    QStringList ids;
    for (const MinimizedWindow &window : windows)
        ids.append(window.id);
    return ids;
}

TEST(MinimizedWindowOrder, AbsentTitlesKeepTheListedOrderAndAnEmptyRowShowsNothing)
{
    const QList<MinimizedWindow> windows{orderWindow("1", "B"), orderWindow("2", "A")};
    EXPECT_EQ(MinimizedWindowOrder::ordered(windows, std::nullopt), windows);
    EXPECT_TRUE(MinimizedWindowOrder::ordered(windows, QStringList{}).isEmpty());
}

TEST(MinimizedWindowOrder, MatchesTitlesInRowOrderWithSeparatorsAndMakesEntriesForTheRest)
{
    struct Case
    {
        const char *name;
        QList<MinimizedWindow> windows;
        QStringList titles;
        QStringList expectedIds;
    };
    const Case cases[] = {
        {"row order", {orderWindow("1", "A"), orderWindow("2", "B")}, {"B", "A"}, {"2", "1"}},
        {"same titles pair in order",
         {orderWindow("1", "A"), orderWindow("2", "A")},
         {"A", "A"},
         {"1", "2"}},
        {"hyphen separator", {orderWindow("1", "Title - Edited")}, {"Title"}, {"1"}},
        {"em dash separator", {orderWindow("1", "Title \u2014 Edited")}, {"Title"}, {"1"}},
        {"en dash separator", {orderWindow("1", "Title \u2013 Edited")}, {"Title"}, {"1"}},
        {"a bare hyphen is no separator",
         {orderWindow("1", "Title-x")},
         {"Title"},
         {"apple-dock-0-Title"}},
        {"exact beats an earlier separator match",
         {orderWindow("1", "Doc - Edited"), orderWindow("2", "Doc")},
         {"Doc"},
         {"2"}},
        {"unmatched windows are left out",
         {orderWindow("1", "A"), orderWindow("2", "Z")},
         {"Q", "A"},
         {"apple-dock-0-Q", "1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(orderIds(MinimizedWindowOrder::ordered(c.windows, c.titles)), c.expectedIds);
    }

    const QList<MinimizedWindow> entry = MinimizedWindowOrder::ordered({}, QStringList{"", "Mail"});
    ASSERT_EQ(entry.size(), 2);
    EXPECT_EQ(entry[1], (MinimizedWindow{"apple-dock-1-Mail", 0, std::nullopt, "Mail"}));
    EXPECT_EQ(entry[0].id, "apple-dock-0-");
}

TEST(MinimizedWindowOrder, PressReachesTheOccurrenceAmongExactTitles)
{
    const QList<std::optional<QString>> row{QString("A"), std::nullopt, QString("B"), QString("A")};
    EXPECT_EQ(minimizedItemToPress(row, "A", 0), 0);
    EXPECT_EQ(minimizedItemToPress(row, "A", 1), 3);
    EXPECT_EQ(minimizedItemToPress(row, "A", 2), std::nullopt); // occurrence = count
    EXPECT_EQ(minimizedItemToPress(row, "A", -1), std::nullopt);
    EXPECT_EQ(minimizedItemToPress(row, "", 0), std::nullopt); // an unreadable title never matches

    NullSystemDockMinimized none;
    EXPECT_EQ(none.minimizedTitles(), std::nullopt);
    EXPECT_FALSE(none.pressMinimized("A", 0));
}

TEST(MinimizedWindowOrder, StyleReadsOnlyItsRawValues)
{
    EXPECT_EQ(enumFromRawValue<MinimizedWindowsStyle>("separateCards"),
              MinimizedWindowsStyle::SeparateCards);
    EXPECT_EQ(enumFromRawValue<MinimizedWindowsStyle>("collected"),
              MinimizedWindowsStyle::Collected);
    EXPECT_EQ(enumFromRawValue<MinimizedWindowsStyle>("separate"), std::nullopt);
    EXPECT_EQ(allRawValues<MinimizedWindowsStyle>(), (QStringList{"collected", "separateCards"}));
}

} // namespace
} // namespace brivel::test
