// SPDX-License-Identifier: MIT
#include "foundation/CanonicalJson.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace brivel {
namespace {

QByteArray canonicalOfText(const char *json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return document.isArray() ? canonicalJson(document.array()) : canonicalJson(document.object());
}

TEST(CanonicalJsonTest, SortsKeysAtEveryLevelWhateverTheOrderTheyCameIn)
{
    QJsonObject first;
    first.insert(QStringLiteral("zeta"), 1);
    first.insert(QStringLiteral("alpha"),
                 QJsonObject{{QStringLiteral("y"), true}, {QStringLiteral("b"), QJsonValue::Null}});
    first.insert(QStringLiteral("list"),
                 QJsonArray{QJsonObject{{QStringLiteral("k2"), 2}, {QStringLiteral("k1"), 1}}, 3});
    QJsonObject second;
    second.insert(QStringLiteral("list"),
                  QJsonArray{QJsonObject{{QStringLiteral("k1"), 1}, {QStringLiteral("k2"), 2}}, 3});
    second.insert(QStringLiteral("alpha"), QJsonObject{{QStringLiteral("b"), QJsonValue::Null},
                                                       {QStringLiteral("y"), true}});
    second.insert(QStringLiteral("zeta"), 1);

    const QByteArray expected =
        R"({"alpha":{"b":null,"y":true},"list":[{"k1":1,"k2":2},3],"zeta":1})";
    EXPECT_EQ(canonicalJson(first), expected);
    EXPECT_EQ(canonicalJson(QJsonValue(second)), expected);
    EXPECT_EQ(canonicalSha256(first), canonicalSha256(second));
    // Parsed text in another order, with whitespace, gives the same bytes; arrays keep order.
    EXPECT_EQ(canonicalOfText(R"({ "zeta": 1, "list": [ {"k2": 2, "k1": 1}, 3 ],
                                   "alpha": {"y": true, "b": null} })"),
              expected);
    EXPECT_NE(canonicalOfText("[1,2]"), canonicalOfText("[2,1]"));
}

TEST(CanonicalJsonTest, EscapesOnlyQuotesBackslashesAndControlCharacters)
{
    struct Case
    {
        QString text;
        QByteArray want;
    };
    const Case cases[] = {
        {QStringLiteral("a/b"), R"("a/b")"},
        {QStringLiteral("say \"hi\" \\ bye"), R"("say \"hi\" \\ bye")"},
        {QStringLiteral("\b\f\n\r\t"), R"("\b\f\n\r\t")"},
        {QString(QChar(0)) + QStringLiteral("\x01\x1f"), R"("\u0000\u0001\u001f")"},
        {QStringLiteral("\x7f"), "\"\x7f\""},
        {QStringLiteral("caf\u00e9 \u65e5\u672c \U0001F600"),
         "\"caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.want.toStdString());
        EXPECT_EQ(canonicalJson(QJsonValue(c.text)), c.want);
        // Keys follow the same rules.
        EXPECT_EQ(canonicalJson(QJsonObject{{c.text, 0}}), "{" + c.want + ":0}");
    }
}

TEST(CanonicalJsonTest, SortsKeysByCodePointNotUtf16Unit)
{
    // In UTF-16 the surrogate pair of U+1F600 (0xD83D…) sorts before U+E000; by code point it is
    // after.
    const QString emoji = QStringLiteral("\U0001F600");
    const QString privateUse = QStringLiteral("\uE000");
    const QJsonObject object{{emoji, 1}, {privateUse, 2}, {QStringLiteral("a"), 3}};
    EXPECT_EQ(canonicalJson(object), "{\"a\":3,\"\xee\x80\x80\":2,\"\xf0\x9f\x98\x80\":1}");
}

TEST(CanonicalJsonTest, NormalisesStringsAndKeysToNfcBeforeWriting)
{
    const QString composed = QStringLiteral("Caf\u00e9");
    const QString decomposed = QStringLiteral("Cafe\u0301");
    ASSERT_NE(composed, decomposed);
    EXPECT_EQ(canonicalJson(QJsonValue(decomposed)), "\"Caf\xc3\xa9\"");
    EXPECT_EQ(canonicalSha256(QJsonObject{{composed, composed}}),
              canonicalSha256(QJsonObject{{decomposed, decomposed}}));
}

TEST(CanonicalJsonTest, WritesNumbersInTheirShortestRoundTripForm)
{
    struct Case
    {
        QJsonValue value;
        QByteArray want;
    };
    const double twoTo53 = 9007199254740992.0;
    const Case cases[] = {
        {1, "1"},
        {1.0, "1"},
        {-3.0, "-3"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {-0.0, "0"},
        {0.25, "0.25"},
        {-42, "-42"},
        {1e21, "1e+21"},
        {1e-7, "1e-7"},
        {-1.5e-7, "-1.5e-7"},
        {0.000001, "0.000001"},
        {0.00001234, "0.00001234"},
        {123456.789, "123456.789"},
        {1e16, "10000000000000000"},
        {123e18, "123000000000000000000"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {twoTo53, "9007199254740992"},
        {-twoTo53, "-9007199254740992"},
        {twoTo53 + 2, "9007199254740994"},
        {1e20 + 16384, "100000000000000020000"},
        {1.5e300, "1.5e+300"},
        // 2^53 + 1 has no double; a value holding it as a 64-bit integer keeps every digit.
        {twoTo53 + 1, "9007199254740992"},
        {qint64(9007199254740993), "9007199254740993"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.want.toStdString());
        const QByteArray text = canonicalJson(c.value);
        EXPECT_EQ(text, c.want);
        if (std::isfinite(c.value.toDouble())) {
            EXPECT_EQ(text.toDouble(), c.value.toDouble()) << "does not read back";
        }
    }
}

TEST(CanonicalJsonTest, ANumberHasOneTextWhetherParsedOrBuiltInCode)
{
    // Regression (issue 14): a whole double above 2^53 built in code printed as "1e+16", the same
    // number parsed from text as "10000000000000000", so their hashes differed.
    const struct
    {
        const char *text;
        QJsonValue built;
    } cases[] = {
        {"10000000000000000", 1e16},
        {"1152921504606846976", std::ldexp(1.0, 60)}, // the parser keeps it an integer
        {"1152921504606846976", qint64(1) << 60},
        {"-9007199254740994", -9007199254740994.0},
        {"1e-7", 1e-7},
        {"0.1", 0.1},
        {"7", qint64(7)},
        {"1e300", 1e300},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray fromText = canonicalOfText(("[" + std::string(c.text) + "]").c_str());
        EXPECT_EQ(fromText, canonicalJson(QJsonArray{c.built}));
        // The canonical text is itself canonical: parsed again it prints the same.
        EXPECT_EQ(canonicalOfText(fromText.constData()), fromText);
    }
}

TEST(CanonicalJsonTest, Sha256HexMatchesKnownVectors)
{
    EXPECT_EQ(sha256Hex("abc"),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(sha256Hex({}),
              QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(canonicalSha256(QJsonObject{{QStringLiteral("a"), 1}}), sha256Hex(R"({"a":1})"));
}

} // namespace
} // namespace brivel
