// SPDX-License-Identifier: MIT
#include "ai/StrictBase64.h"

#include <QString>

#include <gtest/gtest.h>

namespace brivel {
namespace {

TEST(StrictBase64, DecodesPaddedStandardBase64)
{
    EXPECT_EQ(decodeStrictBase64(u""), QByteArray());
    EXPECT_EQ(decodeStrictBase64(u"QUJD"), QByteArray("ABC"));
    EXPECT_EQ(decodeStrictBase64(u"QUI="), QByteArray("AB"));
    EXPECT_EQ(decodeStrictBase64(u"QQ=="), QByteArray("A"));

    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte.append(char(b));
    EXPECT_EQ(decodeStrictBase64(QString::fromLatin1(everyByte.toBase64())), everyByte);
}

TEST(StrictBase64, RefusesEveryLooserForm)
{
    const struct
    {
        const char *name;
        QString text;
    } cases[] = {
        {"dangling fifth character", QStringLiteral("QUJDR")},
        {"missing padding of two", QStringLiteral("QQ")},
        {"missing padding of one", QStringLiteral("QUI")},
        {"one character", QStringLiteral("Q")},
        {"padding alone", QStringLiteral("====")},
        {"three padding characters", QStringLiteral("Q===")},
        {"padding short of the group", QStringLiteral("QQ=")},
        {"padding in the middle", QStringLiteral("QQ==QUJD")},
        {"padding inside the last group", QStringLiteral("QU=D")},
        {"line break", QStringLiteral("QUJD\nREVG")},
        {"space", QStringLiteral("QUJD REVG")},
        {"url-safe alphabet", QStringLiteral("-_-_")},
        {"non-ASCII letter", QStringLiteral("QUJ\u00e9")},
        {"NUL", QString(QStringLiteral("QUJ") + QChar(0))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeStrictBase64(c.text), std::nullopt);
    }
}

} // namespace
} // namespace brivel
