// SPDX-License-Identifier: MIT
#include "symbols/MotifWords.h"

#include "symbols/WordLists_p.h"

namespace brivel::MotifWords {

namespace {

// Function-local statics: built once, thread-safely, on first use; only read afterwards.
const QSet<QString> &motifJoiners()
{
    static const QSet<QString> set = symbolWordSet(
        {"with", "of", "on", "in", "for", "and", "from"});
    return set;
}

// Words that describe what an object is made of or how it looks, never what it is.
const QSet<QString> &motifMaterials()
{
    static const QSet<QString> set = symbolWordSet(
        {"brass",    "bronze",   "gilded",    "gilt",      "gold",       "golden",   "silver",
         "steel",    "iron",     "tin",       "copper",    "pewter",     "wooden",   "wood",
         "oak",      "walnut",   "juniper",   "cedar",     "pine",       "bamboo",   "stone",
         "tuff",     "marble",   "granite",   "clay",      "terracotta", "ceramic",  "porcelain",
         "glass",    "crystal",  "leather",   "tooled",    "woven",      "wool",     "silk",
         "velvet",   "linen",    "cotton",    "paper",     "parchment",  "carved",   "painted",
         "engraved", "inlaid",   "lacquered", "polished",  "weathered",  "small",    "tiny",
         "large",    "little",   "hand",      "field",     "pastel",     "shaped",   "style",
         "frosted",  "quilted",  "plush",     "ancient",   "antique",    "vintage",  "old",
         "royal",    "imperial", "red",       "blue",      "orange",     "green",    "yellow",
         "purple",   "pink",     "white",     "black",     "crimson",    "scarlet",  "azure",
         "ivory",    "amber",    "teal",      "turquoise", "violet",     "lavender", "cream",
         "tricolor", "beige",    "neon",      "chrome",    "twin",       "stacked",  "floating",
         "tuned",    "singing",  "pierced",   "framed",    "sealed",     "eared",    "hinged",
         "cased",    "banded",   "lined",     "wrapped",   "hung",       "art"});
    return set;
}

// "tiles" and "tile", "lotus" and "lotu" meet; short words such as "gas" keep their "s".
QString withoutPluralS(const QString &word)
{
    return word.size() > 4 && word.endsWith(QLatin1Char('s')) ? word.chopped(1) : word;
}

} // namespace

QStringList splitWords(const QString &text, int maxSplits, bool omitEmpty)
{
    QStringList pieces;
    QString current;
    const QList<uint> codePoints = text.toUcs4();
    qsizetype index = 0;
    for (; index < codePoints.size(); ++index) {
        const char32_t codePoint = codePoints[index];
        if (codePoint == U'\'' || QChar::isLetter(codePoint)) {
            current.append(QString::fromUcs4(&codePoint, 1));
            continue;
        }
        if (pieces.size() == maxSplits)
            break;
        if (!current.isEmpty() || !omitEmpty)
            pieces.append(current);
        current.clear();
    }
    if (index < codePoints.size()) {
        // The split limit was reached: the rest, separator included, is the last piece.
        const QList<uint> rest = codePoints.mid(index);
        current += QString::fromUcs4(reinterpret_cast<const char32_t *>(rest.constData()),
                                     rest.size());
    }
    if (!current.isEmpty() || !omitEmpty)
        pieces.append(current);
    return pieces;
}

QStringList words(const QString &text)
{
    QString normalized = text.toLower();
    normalized.replace(QChar(0x2019), QLatin1Char('\''));
    normalized.replace(QLatin1Char('-'), QLatin1Char(' '));
    return splitWords(normalized);
}

QSet<QString> motifWords(const QStringList &motifs)
{
    QSet<QString> set;
    for (const QString &motif : motifs) {
        for (const QString &word : words(motif))
            set.insert(withoutPluralS(word));
    }
    return set;
}

std::optional<QString> leadingMotif(const QString &object, const QSet<QString> &motifWords)
{
    for (const QString &word : words(object)) {
        if (motifJoiners().contains(word))
            return std::nullopt;
        if (word.endsWith(QLatin1String("'s")) || motifMaterials().contains(word)
            || word.size() <= 2)
            continue;
        const QString leading = withoutPluralS(word);
        if (motifWords.contains(leading))
            return leading;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::pair<QString, QString>>
conflict(const QString &object, const QSet<QString> &motifWords, const ClaimMap &claims)
{
    const std::optional<QString> word = leadingMotif(object, motifWords);
    if (!word)
        return std::nullopt;
    const auto claim = claims.constFind(*word);
    if (claim == claims.cend())
        return std::nullopt;
    return std::pair{*word, claim.value()};
}

} // namespace brivel::MotifWords
