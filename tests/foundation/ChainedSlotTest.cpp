// SPDX-License-Identifier: MIT
#include "foundation/ChainedSlot.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace brivel {
namespace {

TEST(ChainedSlot, RunsTheEarlierHookFirstWithTheSameArguments)
{
    QStringList calls;
    std::function<void(const QString &)> slot = [&calls](const QString &v) {
        calls << "first:" + v;
    };
    chainSlot(slot, std::function<void(const QString &)>(
                        [&calls](const QString &v) { calls << "second:" + v; }));
    chainSlot(slot, std::function<void(const QString &)>(
                        [&calls](const QString &v) { calls << "third:" + v; }));
    slot(QStringLiteral("a"));
    EXPECT_EQ(calls, (QStringList{"first:a", "second:a", "third:a"}));
}

TEST(ChainedSlot, AnEmptySlotTakesTheNextAndAnEmptyNextChangesNothing)
{
    int runs = 0;
    std::function<void()> slot;
    chainSlot(slot, std::function<void()>());
    EXPECT_FALSE(slot);
    chainSlot(slot, std::function<void()>([&runs] { ++runs; }));
    chainSlot(slot, std::function<void()>());
    slot();
    EXPECT_EQ(runs, 1);
}

TEST(ChainedSlot, AnOptionalAnswerComesFromTheEarlierHookWhenItHasOne)
{
    int laterAsked = 0;
    std::function<std::optional<QString>(int)> slot = [](int option) -> std::optional<QString> {
        if (option == 1)
            return QStringLiteral("earlier");
        return std::nullopt;
    };
    chainSlot(slot, std::function<std::optional<QString>(int)>(
                        [&laterAsked](int option) -> std::optional<QString> {
                            ++laterAsked;
                            if (option == 3)
                                return std::nullopt;
                            return QStringLiteral("later");
                        }));
    EXPECT_EQ(slot(1), QStringLiteral("earlier"));
    EXPECT_EQ(laterAsked, 0);
    EXPECT_EQ(slot(2), QStringLiteral("later"));
    EXPECT_EQ(slot(3), std::nullopt);
    EXPECT_EQ(laterAsked, 2);
}

TEST(ChainedSlot, ListsJoinEarlierItemsFirstMoveOnlyItemsIncluded)
{
    std::function<QList<int>()> numbers = [] { return QList<int>{1, 2}; };
    chainSlot(numbers, std::function<QList<int>()>([] { return QList<int>{3}; }));
    EXPECT_EQ(numbers(), (QList<int>{1, 2, 3}));

    using Items = std::vector<std::unique_ptr<QString>>;
    std::function<Items()> items = [] {
        Items made;
        made.push_back(std::make_unique<QString>("New Folder"));
        return made;
    };
    chainSlot(items, std::function<Items()>([] {
                  Items made;
                  made.push_back(std::make_unique<QString>("Clean Up"));
                  return made;
              }));
    const Items all = items();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(*all[0], QStringLiteral("New Folder"));
    EXPECT_EQ(*all[1], QStringLiteral("Clean Up"));
}

} // namespace
} // namespace brivel
