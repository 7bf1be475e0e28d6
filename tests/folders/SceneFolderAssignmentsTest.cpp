// SPDX-License-Identifier: MIT
#include "userfiles/DesktopItem.h"
#include "folders/SceneFolderAssignments.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using Entry = SceneFolderAssignments::Entry;

SceneFolderPlacement placedAt(const char *key, qint64 column, qint64 row)
{
    return SceneFolderPlacement{QString::fromLatin1(key), GridSlot{column, row}};
}

std::optional<qint64> slotOf(const SceneFolderAssignments &a, const char *key, qint64 clock)
{
    const auto found = a.entries.constFind(QString::fromLatin1(key));
    if (found == a.entries.cend() || found->lastUsed != clock)
        return std::nullopt;
    return found->index;
}

TEST(SceneFolderAssignments, KeyUsesIdentityElseName)
{
    DesktopItem item;
    item.name = QStringLiteral("Photos");
    EXPECT_EQ(SceneFolderAssignments::key(item), QStringLiteral("name:Photos"));
    item.identity = FileIdentity{QStringLiteral("UUID"), 42};
    EXPECT_EQ(SceneFolderAssignments::key(item), QStringLiteral("UUID:42"));
}

TEST(SceneFolderAssignments, FirstAssignmentFollowsGridOrderAndLeavesTheRestUnassigned)
{
    // Given out of grid order, so sorting is what decides.
    const QList<SceneFolderPlacement> folders{placedAt("D", 1, 1), placedAt("B", 0, 1),
                                              placedAt("A", 0, 0), placedAt("C", 1, 0)};
    const SceneFolderAssignments first = SceneFolderAssignments{}.assign(folders, 3, {});
    EXPECT_EQ(first.clock, 1);
    EXPECT_EQ(slotOf(first, "A", 1), 0);
    EXPECT_EQ(slotOf(first, "B", 1), 1);
    EXPECT_EQ(slotOf(first, "C", 1), 2);
    EXPECT_FALSE(first.entries.contains(QStringLiteral("D")));
    EXPECT_EQ(first.unassigned(folders, 1), (QList<SceneFolderPlacement>{placedAt("D", 1, 1)}));

    const SceneFolderAssignments second = first.assign(folders, 3, {});
    EXPECT_EQ(second.clock, 2);
    EXPECT_EQ(slotOf(second, "A", 2), 0);
    EXPECT_EQ(slotOf(second, "B", 2), 1);
    EXPECT_EQ(slotOf(second, "C", 2), 2);
    EXPECT_EQ(first.assign(folders, 0, {}), first);
}

TEST(SceneFolderAssignments, NewFoldersGetTheLeastRecentlyUsedSlots)
{
    SceneFolderAssignments stored;
    stored.clock = 7;
    stored.entries = {{QStringLiteral("A"), Entry{0, 7}},
                      {QStringLiteral("B"), Entry{1, 7}},
                      {QStringLiteral("gone2"), Entry{2, 6}},
                      {QStringLiteral("gone3"), Entry{3, 3}}};
    const SceneFolderAssignments next = stored.assign(
        {placedAt("A", 0, 0), placedAt("B", 0, 1), placedAt("N", 0, 2), placedAt("M", 0, 3)}, 4,
        {});
    EXPECT_EQ(next.clock, 8);
    EXPECT_EQ(slotOf(next, "A", 8), 0);
    EXPECT_EQ(slotOf(next, "B", 8), 1);
    EXPECT_EQ(slotOf(next, "N", 8), 3);
    EXPECT_EQ(slotOf(next, "M", 8), 2);
}

TEST(SceneFolderAssignments, ReservedInvalidAndTakenSlotsAreReassigned)
{
    SceneFolderAssignments stored;
    stored.entries = {{QStringLiteral("A"), Entry{1, 4}},
                      {QStringLiteral("B"), Entry{5, 4}},
                      {QStringLiteral("name:a"), Entry{1, 2}}};
    const QList<SceneFolderPlacement> folders{{QStringLiteral("name:b"), std::nullopt},
                                              {QStringLiteral("name:a"), std::nullopt},
                                              placedAt("A", 0, 0),
                                              placedAt("B", 0, 1)};
    const SceneFolderAssignments next = stored.assign(folders, 3, {1});
    // A loses reserved 1; B's 5 is out of range; slots 0 and 2 are free, 0 first (lower number).
    EXPECT_EQ(slotOf(next, "A", 5), 0);
    EXPECT_EQ(slotOf(next, "B", 5), 2);
    EXPECT_EQ(slotOf(next, "name:a", 5), std::nullopt);
    EXPECT_EQ(next.entries.value(QStringLiteral("name:a")), (Entry{1, 2}));

    const SceneFolderAssignments roomy = stored.assign(folders, 5, {});
    EXPECT_EQ(slotOf(roomy, "A", 5), 1);
    // name:a held slot 1 too, but A comes first (it has a grid slot); B, then name:a before
    // name:b, take the free slots.
    EXPECT_EQ(slotOf(roomy, "B", 5), 0);
    EXPECT_EQ(slotOf(roomy, "name:a", 5), 2);
    EXPECT_EQ(slotOf(roomy, "name:b", 5), 3);
}

TEST(SceneFolderAssignments, PrunesToTheLimitDroppingTheOldest)
{
    SceneFolderAssignments stored;
    for (int i = 0; i < 500; ++i)
        stored.entries.insert(QStringLiteral("k%1").arg(i), Entry{0, i == 17 ? 0 : 100 + i});
    const SceneFolderAssignments next = stored.assign({placedAt("new", 0, 0)}, 1, {});
    EXPECT_EQ(next.entries.size(), 500);
    EXPECT_FALSE(next.entries.contains(QStringLiteral("k17")));
    EXPECT_TRUE(next.entries.contains(QStringLiteral("new")));
}

TEST(SceneFolderAssignments, JsonRoundTripsAndNeedsEveryKey)
{
    SceneFolderAssignments value;
    value.clock = 3;
    value.entries.insert(QStringLiteral("v:1"), Entry{2, 3});
    EXPECT_EQ(SceneFolderAssignments::fromJson(value.toJson()), value);
    EXPECT_EQ(QJsonDocument(value.toJson()).toJson(QJsonDocument::Compact),
              QByteArray(R"({"clock":3,"entries":{"v:1":{"index":2,"lastUsed":3}}})"));

    for (const char *bad :
         {R"({"entries":{}})", R"({"clock":1})", R"({"clock":1,"entries":{"k":{"index":1}}})",
          R"({"clock":1,"entries":{"k":{"lastUsed":1}}})", R"({"clock":1.5,"entries":{}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(SceneFolderAssignments::fromJson(QJsonDocument::fromJson(bad).object()),
                  std::nullopt);
    }
    const auto negative = SceneFolderAssignments::fromJson(
        QJsonDocument::fromJson(R"({"clock":1,"entries":{"k":{"index":-1,"lastUsed":1}}})")
            .object());
    ASSERT_TRUE(negative);
    EXPECT_TRUE(negative->entries.isEmpty());
}

} // namespace
} // namespace brivel
