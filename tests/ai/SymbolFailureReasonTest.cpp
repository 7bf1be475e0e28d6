// SPDX-License-Identifier: MIT
#include "art/SymbolFailureReason.h"

#include <QHash>
#include <QSet>
#include <QJsonValue>

#include <gtest/gtest.h>

namespace brivel {
namespace {

TEST(SymbolFailureReason, EveryReasonRoundTripsThroughItsRawValueAndJson)
{
    const QList<SymbolFailureReason> all = allSymbolFailureReasons();
    ASSERT_EQ(all.size(), 19);
    EXPECT_EQ(all.first(), SymbolFailureReason::RateLimited);
    EXPECT_EQ(all.last(), SymbolFailureReason::Empty);

    QSet<QString> raws;
    for (const SymbolFailureReason reason : all) {
        const QString raw = rawValue(reason);
        SCOPED_TRACE(raw.toStdString());
        raws.insert(raw);
        EXPECT_EQ(toJson(reason), QJsonValue(raw));
        EXPECT_EQ(symbolFailureReasonFromJson(toJson(reason)), reason);
        EXPECT_EQ(symbolFailureReason(raw), reason);
        EXPECT_EQ(qHash(reason, 7), qHash(raw, 7));
    }
    EXPECT_EQ(raws.size(), all.size());
    EXPECT_EQ(rawValue(SymbolFailureReason::RejectedByAPI), QStringLiteral("rejectedByAPI"));
    EXPECT_EQ(rawValue(SymbolFailureReason::MissingAPIKey), QStringLiteral("missingAPIKey"));
}

TEST(SymbolFailureReason, OnlyTheExactRawValueIsAReason)
{
    for (const QString &text : {QStringLiteral("Timeout"), QStringLiteral("timeout "),
                                QStringLiteral("rejectedByApi"), QString()}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(symbolFailureReason(text));
        EXPECT_FALSE(symbolFailureReasonFromJson(QJsonValue(text)));
    }
    EXPECT_FALSE(symbolFailureReasonFromJson(QJsonValue(3)));
    EXPECT_FALSE(symbolFailureReasonFromJson(QJsonValue()));
    EXPECT_THROW(RecipeJson::enumValue<SymbolFailureReason>(QJsonValue(QStringLiteral("Timeout")),
                                                            QStringLiteral("reasons.3")),
                 DecodingError);
}

} // namespace
} // namespace brivel
