// SPDX-License-Identifier: MIT
#include "foundation/Graphemes.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

using namespace Qt::StringLiterals;

TEST(GraphemesTest, CountsAndTruncatesByUserPerceivedCharacters)
{
    struct Case
    {
        const char *name;
        QString text;
        qsizetype count;
        qsizetype max;
        QString prefix;
    };
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString france = QStringLiteral("\U0001F1EB\U0001F1F7");
    const QString germany = QStringLiteral("\U0001F1E9\U0001F1EA");
    const QString grin = QStringLiteral("\U0001F600");
    const QString thumbsUpMedium = QStringLiteral("\U0001F44D\U0001F3FD");
    const Case cases[] = {
        {"ascii", QStringLiteral("hello"), 5, 3, QStringLiteral("hel")},
        {"empty", QString(), 0, 3, QString()},
        {"combining_mark", QStringLiteral("e\u0301e\u0301x"), 3, 1, QStringLiteral("e\u0301")},
        {"zwj_family", family + QStringLiteral("ab"), 3, 1, family},
        {"flag_pairs", france + germany + france, 3, 2, france + germany},
        // Flags straight after an emoji, and an odd run of regional indicators.
        {"emoji_then_flags", grin + france + germany, 3, 2, grin + france},
        {"zwj_family_then_flag", family + france, 2, 1, family},
        {"odd_indicator_run", france + germany.left(2), 2, 1, france},
        {"skin_tone", thumbsUpMedium + thumbsUpMedium, 2, 1, thumbsUpMedium},
        {"crlf", QStringLiteral("a\r\nb"), 3, 2, QStringLiteral("a\r\n")},
        {"max_zero", QStringLiteral("abc"), 3, 0, QString()},
        {"max_negative", QStringLiteral("abc"), 3, -1, QString()},
        {"max_exact", family + france, 2, 2, family + france},
        {"max_larger", family + QStringLiteral("e\u0301"), 2, 10,
         family + QStringLiteral("e\u0301")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(graphemeCount(c.text), c.count);
        EXPECT_EQ(truncatedToGraphemes(c.text, c.max), c.prefix);
        const QStringList clusters = graphemeClusters(c.text);
        EXPECT_EQ(clusters.size(), c.count);
        EXPECT_EQ(clusters.join(QString()), c.text);
        if (!clusters.isEmpty() && c.max == 1) {
            EXPECT_EQ(clusters.first(), c.prefix);
        }
    }
}

TEST(GraphemesTest, TruncatesToCodeUnitsOnlyAtClusterBoundaries)
{
    struct Case
    {
        const char *name;
        QString text;
        qsizetype maxCount;
        qsizetype maxUnits;
        QString prefix;
    };
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // 8 units
    const QString accented = QStringLiteral("e\u0301");
    const Case cases[] = {
        {"cluster_would_cross_the_cap", u"ab"_s + family + u"c"_s, 10, 9, u"ab"_s},
        {"cluster_ends_on_the_cap", u"ab"_s + family + u"c"_s, 10, 10, u"ab"_s + family},
        {"combining_marks", accented + accented + accented, 10, 5, accented + accented},
        {"first_cluster_too_long", family, 10, 7, QString()},
        {"count_bites_first", u"abcdef"_s, 2, 100, u"ab"_s},
        {"both_generous", accented + family, 5, 100, accented + family},
        {"units_zero", u"abc"_s, 3, 0, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(truncatedToGraphemes(c.text, c.maxCount, c.maxUnits), c.prefix);
    }

    // Thousands of marks on one letter stay one character, yet only the cap in units is kept.
    const QString heavy = u"a"_s + QString(2500, QChar(0x0301)) + u"b"_s;
    EXPECT_EQ(truncatedToGraphemes(heavy, 40, 320), QString());
    EXPECT_EQ(truncatedToGraphemes(u"x"_s + heavy, 40, 320), u"x"_s);
}

TEST(GraphemesTest, NfcComposesDecomposedText)
{
    EXPECT_EQ(nfc(QStringLiteral("Cafe\u0301")), QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(nfc(QStringLiteral("\u212B")), QStringLiteral("\u00C5")); // Angstrom sign → Å
}

} // namespace
} // namespace brivel
