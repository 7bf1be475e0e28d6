// SPDX-License-Identifier: MIT
#include "foundation/FormatFileBytes.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

TEST(FormatFileBytes, ReadsAsAFileManagerWritesSizes)
{
    const QLocale unitedStates(QLocale::English, QLocale::UnitedStates);
    struct Case
    {
        qint64 bytes;
        QString text;
    };
    const Case cases[] = {
        {0, QStringLiteral("Zero KB")},
        {1, QStringLiteral("1 byte")},
        {999, QStringLiteral("999 bytes")},
        {1000, QStringLiteral("1 KB")},
        {1500, QStringLiteral("2 KB")},
        {999'499, QStringLiteral("999 KB")},
        {999'950, QStringLiteral("1 MB")},
        {1'000'000, QStringLiteral("1 MB")},
        {12'345'678, QStringLiteral("12.3 MB")},
        {1'234'567'890, QStringLiteral("1.23 GB")},
        {2'500'000'000'000, QStringLiteral("2.5 TB")},
        {3'000'000'000'000'000'000, QStringLiteral("3,000 PB")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(formatFileBytes(c.bytes, unitedStates), c.text);
    }
}

TEST(FormatFileBytes, FollowsTheLocalesSeparators)
{
    const QLocale germany(QLocale::German, QLocale::Germany);
    EXPECT_EQ(formatFileBytes(12'345'678, germany), QStringLiteral("12,3 MB"));
    EXPECT_EQ(formatFileBytes(999, germany), QStringLiteral("999 bytes"));
}

} // namespace
} // namespace brivel
