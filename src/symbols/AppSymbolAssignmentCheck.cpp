// SPDX-License-Identifier: MIT
#include "symbols/AppSymbolAssignmentCheck.h"

#include "foundation/Graphemes.h"
#include "style/RecipeCoding.h"
#include "symbols/LogoShapeWords.h"
#include "symbols/MotifWords.h"
#include "symbols/WordLists_p.h"

#include <QHash>
#include <QSet>

namespace brivel::AppSymbolAssignmentCheck {

namespace {

using namespace Qt::StringLiterals;

constexpr qsizetype kObjectLength = 60;
constexpr qsizetype kDescriptionLength = 140;

// Words that name what holds or groups the object rather than the object: "tea set" is a tea
// thing, so a later "tea caddy" repeats it.
const QSet<QString> &containerWords()
{
    static const QSet<QString> set = symbolWordSet({"set", "case", "frame", "kit", "box", "stand",
                                                    "holder", "model", "pair", "collection",
                                                    "bundle", "tray", "rack"});
    return set;
}

const QString &alreadyUsedClaim()
{
    static const QString claim = u"already used in this world"_s;
    return claim;
}

std::optional<QString> optionalStringAt(const QJsonObject &object, const QString &key,
                                        const QString &path)
{
    if (const std::optional<QJsonValue> value = RecipeJson::optional(object, key))
        return RecipeJson::string(*value, RecipeJson::joined(path, key));
    return std::nullopt;
}

// The light a proposal names: none unless its kind is one of ours; a colour that does not parse
// gives the kind's own.
std::optional<DockLight> proposedLight(const Proposed &proposal)
{
    const std::optional<DockLightKind> kind = proposal.light
                                                  ? enumFromRawValue<DockLightKind>(*proposal.light)
                                                  : std::nullopt;
    if (!kind)
        return std::nullopt;
    const std::optional<ThemeColor> color = proposal.lightColor
                                                ? ThemeColor::initHex(*proposal.lightColor)
                                                : std::nullopt;
    return DockLight{*kind, color ? *color : defaultColor(*kind)};
}

QString quotedText(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

Proposed Proposed::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    Proposed proposed;
    proposed.id = RecipeJson::stringAt(object, u"id"_s, path);
    proposed.object = RecipeJson::stringAt(object, u"object"_s, path);
    proposed.description = RecipeJson::stringAt(object, u"description"_s, path);
    proposed.light = optionalStringAt(object, u"light"_s, path);
    proposed.lightColor = optionalStringAt(object, u"lightColor"_s, path);
    return proposed;
}

QString appId(int position)
{
    return u"app-"_s + QString::number(position + 1);
}

QString mainNoun(const QString &name)
{
    QStringList words = LogoShapeWords::words(name);
    if (words.isEmpty())
        return {};
    for (QString &word : words)
        word = LogoShapeWords::forms(word).constLast();
    if (!containerWords().contains(words.constLast()))
        return words.constLast();
    for (qsizetype i = words.size() - 2; i >= 0; --i) {
        if (!containerWords().contains(words.at(i)))
            return words.at(i);
    }
    return words.constLast();
}

Evaluation evaluate(const QList<Proposed> &proposals, const QList<int> &pending,
                    const QStringList &taken, const QStringList &motifs)
{
    QHash<QString, QString> claimedNouns;
    const QSet<QString> motifWords = MotifWords::motifWords(motifs);
    MotifWords::ClaimMap claimedMotifs;
    // Every taken name claims with the same text, so which of two equal nouns claims first
    // makes no difference.
    for (const QString &name : taken) {
        claimedNouns.insert(mainNoun(name), alreadyUsedClaim());
        if (const std::optional<QString> motif = MotifWords::leadingMotif(name, motifWords))
            claimedMotifs.insert(*motif, alreadyUsedClaim());
    }

    // The first pending position of each id; ids are compared exactly, case and spaces counting.
    QHash<QString, int> pendingById;
    for (const int position : pending) {
        const QString id = appId(position);
        if (!pendingById.contains(id))
            pendingById.insert(id, position);
    }

    Evaluation result;
    QSet<int> answered;
    QHash<int, SymbolFailureReason> reasons;
    for (const Proposed &p : proposals) {
        const int position = pendingById.value(p.id, -1);
        if (position < 0) {
            result.feedback.append(p.id + u" is not one of the apps"_s);
            continue;
        }
        if (answered.contains(position)) {
            result.feedback.append(p.id + u" was answered more than once"_s);
            // The first answer is withdrawn too: the model could not settle on one object.
            result.accepted.remove(position);
            reasons.insert(position, SymbolFailureReason::DuplicateObject);
            continue;
        }
        answered.insert(position);

        const std::optional<DockLight> light = proposedLight(p);
        QString object = truncatedToGraphemes(p.object.trimmed(), kObjectLength);
        if (light)
            object = DockLight::strippingUnlitWords(object);
        const QString noun = mainNoun(object);
        if (noun.isEmpty()) {
            result.feedback.append(p.id + u" has no object"_s);
            reasons.insert(position, SymbolFailureReason::MissingObject);
            continue;
        }
        if (const std::optional<QString> shape = LogoShapeWords::match(object, p.description)) {
            result.feedback.append(p.id + u": "_s + quotedText(object)
                                   + u" is too close to a well-known app logo shape ("_s + *shape
                                   + u"); choose a clearly different object"_s);
            reasons.insert(position, SymbolFailureReason::LogoMotif);
            continue;
        }
        if (const auto claim = claimedNouns.constFind(noun); claim != claimedNouns.cend()) {
            result.feedback.append(p.id + u": "_s + quotedText(object) + u" repeats "_s
                                   + quotedText(noun) + u" ("_s + claim.value() + u")"_s);
            reasons.insert(position, SymbolFailureReason::DuplicateObject);
            continue;
        }
        if (const auto conflict = MotifWords::conflict(object, motifWords, claimedMotifs)) {
            result.feedback.append(p.id + u": "_s + quotedText(object)
                                   + u" is built on the motif "_s + quotedText(conflict->first)
                                   + u" again ("_s + conflict->second
                                   + u"); let a different thing lead, with the motif at most a "
                                     u"small decoration"_s);
            reasons.insert(position, SymbolFailureReason::DuplicateObject);
            continue;
        }

        const QString claim = u"used by "_s + p.id;
        claimedNouns.insert(noun, claim);
        if (const std::optional<QString> motif = MotifWords::leadingMotif(object, motifWords))
            claimedMotifs.insert(*motif, claim); // unclaimed: conflict() found no claim for it
        const AppSymbolDesign design{
            object, truncatedToGraphemes(p.description.trimmed(), kDescriptionLength), light};
        result.accepted.insert(position, design);
    }

    for (const int position : pending) {
        if (!answered.contains(position)) {
            result.feedback.append(appId(position) + u" has no object"_s);
            reasons.insert(position, SymbolFailureReason::MissingObject);
        }
        if (!result.accepted.contains(position)) {
            result.stillPending.append(position);
            if (const auto reason = reasons.constFind(position); reason != reasons.cend())
                result.reasons.insert(position, reason.value());
        }
    }
    return result;
}

} // namespace brivel::AppSymbolAssignmentCheck
