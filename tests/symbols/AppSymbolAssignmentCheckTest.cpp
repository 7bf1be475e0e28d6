// SPDX-License-Identifier: MIT
#include "symbols/AppSymbolAssignmentCheck.h"
#include "style/AppSymbolDesign.h"
#include "symbols/FailureReasonSummary.h"

#include "style/RecipeCoding.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

using namespace Qt::StringLiterals;
using AppSymbolAssignmentCheck::Evaluation;
using AppSymbolAssignmentCheck::Proposed;

Proposed proposedObject(const QString &id, const QString &object,
                        const QString &description = u"brass"_s)
{
    return Proposed{id, object, description, std::nullopt, std::nullopt};
}

TEST(AppSymbolMainNoun, TakesTheLastWordUnlessItIsAContainer)
{
    const struct
    {
        QString name;
        QString noun;
    } cases[] = {
        {u"tuff stone lantern"_s, u"lantern"_s},
        {u"Paper Lanterns"_s, u"lantern"_s},
        {u"tea set"_s, u"tea"_s},
        {u"brass key rack"_s, u"key"_s},
        {u"boxes"_s, u"boxe"_s},  // the plural rule is mechanical
        {u"box set"_s, u"set"_s}, // every word a container: the last one
        {u"glass-bead model kit"_s, u"bead"_s},
        {u"---"_s, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(AppSymbolAssignmentCheck::mainNoun(c.name), c.noun);
    }
}

TEST(AppSymbolAssignmentCheck, RefusesARepeatedMainNounAndNamesWhoHasIt)
{
    const Evaluation result = AppSymbolAssignmentCheck::evaluate(
        {proposedObject(u"app-1"_s, u"brass lantern"_s),
         proposedObject(u"app-2"_s, u"paper lanterns"_s),
         proposedObject(u"app-3"_s, u"glass inkwell"_s)},
        {0, 1, 2}, {u"carved inkwells"_s}, {});

    EXPECT_EQ(result.accepted.keys(), QList<int>{0});
    EXPECT_EQ(result.accepted.value(0),
              (AppSymbolDesign{u"brass lantern"_s, u"brass"_s, std::nullopt}));
    EXPECT_EQ(result.stillPending, (QList<int>{1, 2}));
    EXPECT_EQ(result.feedback,
              (QStringList{
                  u"app-2: \"paper lanterns\" repeats \"lantern\" (used by app-1)"_s,
                  u"app-3: \"glass inkwell\" repeats \"inkwell\" (already used in this world)"_s}));
    EXPECT_EQ(result.reasons,
              (QMap<int, SymbolFailureReason>{{1, SymbolFailureReason::DuplicateObject},
                                              {2, SymbolFailureReason::DuplicateObject}}));
}

TEST(AppSymbolAssignmentCheck, RefusesLogoShapesAndMotifLedRepeats)
{
    const QStringList motifs{u"pomegranate"_s, u"lotus"_s};
    const Evaluation inOneAnswer = AppSymbolAssignmentCheck::evaluate(
        {proposedObject(u"app-1"_s, u"whale-shaped inkwell"_s),
         proposedObject(u"app-2"_s, u"inkwell"_s, u"carved with a little owl"_s),
         proposedObject(u"app-3"_s, u"pomegranate lamp"_s),
         proposedObject(u"app-4"_s, u"pomegranate vase"_s),
         proposedObject(u"app-5"_s, u"brass jug with pomegranate inlay"_s),
         proposedObject(u"app-6"_s, u"lotus bowl"_s)},
        {0, 1, 2, 3, 4, 5}, {u"lotus fountain"_s}, motifs);

    EXPECT_EQ(inOneAnswer.accepted.keys(), (QList<int>{2, 4}));
    EXPECT_EQ(
        inOneAnswer.feedback,
        (QStringList{
            u"app-1: \"whale-shaped inkwell\" is too close to a well-known app logo shape (whale); "
            u"choose a clearly different object"_s,
            u"app-2: \"inkwell\" is too close to a well-known app logo shape (owl); choose a "
            u"clearly "
            u"different object"_s,
            u"app-4: \"pomegranate vase\" is built on the motif \"pomegranate\" again (used by "
            u"app-3); "
            u"let a different thing lead, with the motif at most a small decoration"_s,
            u"app-6: \"lotus bowl\" is built on the motif \"lotu\" again (already used in this "
            u"world); "
            u"let a different thing lead, with the motif at most a small decoration"_s}));
    EXPECT_EQ(inOneAnswer.reasons,
              (QMap<int, SymbolFailureReason>{{0, SymbolFailureReason::LogoMotif},
                                              {1, SymbolFailureReason::LogoMotif},
                                              {3, SymbolFailureReason::DuplicateObject},
                                              {5, SymbolFailureReason::DuplicateObject}}));

    // Accepted by an earlier request, the lamp now stands among the taken names.
    const Evaluation later = AppSymbolAssignmentCheck::evaluate(
        {proposedObject(u"app-4"_s, u"pomegranate vase"_s)}, {3}, {u"pomegranate lamp"_s}, motifs);
    ASSERT_EQ(later.feedback.size(), 1);
    EXPECT_TRUE(later.feedback.at(0).contains(u"again (already used in this world)"_s));
}

TEST(AppSymbolAssignmentCheck, ARepeatedAnswerWithdrawsTheFirstAndStrayIdsChangeNoReason)
{
    const Evaluation result = AppSymbolAssignmentCheck::evaluate(
        {proposedObject(u"app-2"_s, u"reed pen"_s), proposedObject(u"app-0"_s, u"clay jar"_s),
         proposedObject(u"app-1"_s, u"bronze bell"_s), proposedObject(u"App-2"_s, u"loom"_s),
         proposedObject(u"app-2"_s, u"silk fan"_s)},
        {1, 2, 3}, {}, {});

    EXPECT_EQ(result.accepted.keys(), QList<int>{});
    EXPECT_EQ(result.stillPending, (QList<int>{1, 2, 3}));
    EXPECT_EQ(
        result.feedback,
        (QStringList{u"app-0 is not one of the apps"_s,
                     u"app-1 is not one of the apps"_s, // position 0 is not pending
                     u"App-2 is not one of the apps"_s, u"app-2 was answered more than once"_s,
                     u"app-3 has no object"_s, u"app-4 has no object"_s}));
    EXPECT_EQ(result.reasons,
              (QMap<int, SymbolFailureReason>{{1, SymbolFailureReason::DuplicateObject},
                                              {2, SymbolFailureReason::MissingObject},
                                              {3, SymbolFailureReason::MissingObject}}));

    // The withdrawn object keeps its claim: a later "reed pens" still repeats it.
    const Evaluation claimed = AppSymbolAssignmentCheck::evaluate(
        {proposedObject(u"app-1"_s, u"reed pen"_s), proposedObject(u"app-1"_s, u"loom"_s),
         proposedObject(u"app-2"_s, u"reed pens"_s)},
        {0, 1}, {}, {});
    EXPECT_TRUE(claimed.accepted.isEmpty());
    EXPECT_EQ(claimed.feedback.last(), u"app-2: \"reed pens\" repeats \"pen\" (used by app-1)"_s);
}

TEST(AppSymbolAssignmentCheck, ShapesTheAcceptedDesign)
{
    Proposed neon{u"app-1"_s, u"  unlit neon sign\n"_s, u"\tpink tubes "_s, u"neon"_s,
                  std::nullopt};
    Proposed flame{u"app-2"_s, u"oil lamp"_s, u"clay"_s, u"flame"_s, u"#112233"_s};
    Proposed badColour{u"app-3"_s, u"paper bulb"_s, u"rice paper"_s, u"bulb"_s, u"warm yellow"_s};
    Proposed noLight{u"app-4"_s, u"unlit candle"_s, u"wax"_s, u"none"_s, u"#FFFFFF"_s};
    // Cut by user-perceived characters: "é" is written as e + a combining accent.
    const QString longObject = QString(55, u'x') + u" cafe\u0301 urn"_s;
    const QString longDescription = QString(139, u'd') + u"e\u0301e\u0301"_s;
    Proposed long_{u"app-5"_s, longObject, longDescription, std::nullopt, std::nullopt};

    const Evaluation result = AppSymbolAssignmentCheck::evaluate(
        {neon, flame, badColour, noLight, long_}, {0, 1, 2, 3, 4}, {}, {});

    ASSERT_EQ(result.accepted.size(), 5);
    EXPECT_EQ(
        result.accepted.value(0),
        (AppSymbolDesign{u"neon sign"_s, u"pink tubes"_s,
                         DockLight{DockLightKind::Neon, *ThemeColor::initHex(u"#FF4DBF"_s)}}));
    EXPECT_EQ(result.accepted.value(1).light,
              (DockLight{DockLightKind::Flame, *ThemeColor::initHex(u"#112233"_s)}));
    EXPECT_EQ(result.accepted.value(2).light,
              (DockLight{DockLightKind::Bulb, defaultColor(DockLightKind::Bulb)}));
    // No light kind: no light, and the object keeps its words.
    EXPECT_EQ(result.accepted.value(3),
              (AppSymbolDesign{u"unlit candle"_s, u"wax"_s, std::nullopt}));
    EXPECT_EQ(result.accepted.value(4).object, QString(55, u'x') + u" cafe\u0301"_s);
    EXPECT_EQ(result.accepted.value(4).description, QString(139, u'd') + u"e\u0301"_s);
    EXPECT_TRUE(result.feedback.isEmpty());
}

TEST(FailureReasonSummary, CountsMostFrequentFirstThenByRawValue)
{
    using enum SymbolFailureReason;
    EXPECT_EQ(failureReasonSummary(QList{RateLimited, Backdrop, RateLimited, Network}),
              u"rateLimited\u00D72, backdrop\u00D71, network\u00D71"_s);
    EXPECT_EQ(failureReasonSummary(QList<SymbolFailureReason>{}), u"none"_s);
    EXPECT_EQ(failureReasonSummary(QMap<QString, SymbolFailureReason>{
                  {u"b"_s, Boxed}, {u"a"_s, Empty}, {u"c"_s, Boxed}}),
              u"boxed\u00D72, empty\u00D71"_s);
    EXPECT_EQ(failureReasonSummary(QMap<int, SymbolFailureReason>{}), u"none"_s);
}

TEST(AppSymbolDesign, RoundTripsItsJsonAndHashesAllThreeFields)
{
    const AppSymbolDesign plain{u"reed pen"_s, u"bamboo"_s, std::nullopt};
    const AppSymbolDesign lit{u"reed pen"_s, u"bamboo"_s,
                              DockLight{DockLightKind::Glow, *ThemeColor::initHex(u"#BFD9FF"_s)}};

    EXPECT_EQ(plain.toJson(),
              (QJsonObject{{u"object"_s, u"reed pen"_s}, {u"description"_s, u"bamboo"_s}}));
    EXPECT_EQ(lit.toJson().value(u"light"_s).toObject(),
              (QJsonObject{{u"kind"_s, u"glow"_s}, {u"color"_s, u"#BFD9FF"_s}}));
    EXPECT_EQ(AppSymbolDesign::fromJson(plain.toJson()), plain);
    EXPECT_EQ(AppSymbolDesign::fromJson(lit.toJson()), lit);
    QJsonObject withNull = plain.toJson();
    withNull.insert(u"light"_s, QJsonValue::Null);
    EXPECT_EQ(AppSymbolDesign::fromJson(withNull), plain);
    EXPECT_THROW(AppSymbolDesign::fromJson(QJsonObject{{u"object"_s, u"reed pen"_s}}),
                 DecodingError);

    EXPECT_EQ(qHash(plain), qHash(AppSymbolDesign(plain)));
    EXPECT_NE(qHash(plain), qHash(lit));
    EXPECT_NE(qHash(plain), qHash(AppSymbolDesign{u"reed pen"_s, u"cane"_s, std::nullopt}));
    AppSymbolDesign otherColour = lit;
    otherColour.light->color = *ThemeColor::initHex(u"#FFFFFF"_s);
    EXPECT_NE(qHash(lit), qHash(otherColour));
}

} // namespace
} // namespace brivel::test
