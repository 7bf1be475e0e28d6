// SPDX-License-Identifier: MIT
#include "wish/WishTextDirectives.h"

#include "ai/PromptScrubber.h"
#include "foundation/Graphemes.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <utility>

namespace brivel {
namespace {

using namespace Qt::StringLiterals;

struct PlacementPhrases
{
    ArtFocalPlacement placement;
    QStringList phrases;
};

// Table order breaks ties between placements that start at the same position.
const QList<PlacementPhrases> &placementPhrases()
{
    static const QList<PlacementPhrases> table{
        {ArtFocalPlacement::Center,
         {u"in the center"_s, u"in the centre"_s, u"in the middle"_s, u"at the center"_s,
          u"at the centre"_s, u"centered"_s, u"centred"_s, u"center of the screen"_s,
          u"middle of the screen"_s}},
        {ArtFocalPlacement::Left,
         {u"on the left"_s, u"to the left"_s, u"left side"_s, u"at the left"_s}},
        {ArtFocalPlacement::Right,
         {u"on the right"_s, u"to the right"_s, u"right side"_s, u"at the right"_s}},
        {ArtFocalPlacement::Top,
         {u"at the top"_s, u"top of the screen"_s, u"along the top"_s, u"in the sky above"_s}},
    };
    return table;
}

const std::array<QRegularExpression, 3> &quotePatterns()
{
    static const std::array<QRegularExpression, 3> patterns{
        QRegularExpression(u"\"([^\"]{2,60})\""_s),
        QRegularExpression(u"“([^”]{2,60})”"_s),
        QRegularExpression(u"«([^»]{2,60})»"_s),
    };
    return patterns;
}

std::optional<ArtFocalPlacement> statedPlacement(const QString &wish)
{
    const QString lowered = wish.toLower();
    std::optional<ArtFocalPlacement> winner;
    qsizetype earliest = -1;
    for (const PlacementPhrases &entry : placementPhrases()) {
        for (const QString &phrase : entry.phrases) {
            const qsizetype at = lowered.indexOf(phrase);
            // Strictly earlier only: on a tie the placement met first in the table keeps it.
            if (at >= 0 && (earliest < 0 || at < earliest)) {
                earliest = at;
                winner = entry.placement;
            }
        }
    }
    return winner;
}

// Upper-cased letters and digits only, so the model's "Open all night!" is the wish's
// "OPEN ALL NIGHT".
QString directiveMatchKey(const QString &text)
{
    QString key;
    for (const char32_t scalar : text.toUpper().toUcs4()) {
        if (QChar::isLetter(scalar) || QChar::isDigit(scalar))
            key.append(QString::fromUcs4(&scalar, 1));
    }
    return key;
}

} // namespace

QStringList WishTextDirectives::quotedTexts(const QString &wish)
{
    struct Found
    {
        qsizetype position;
        int pattern;
        QString text;
    };
    const QString text = nfc(wish);
    QList<Found> found;
    int patternIndex = 0;
    for (const QRegularExpression &pattern : quotePatterns()) {
        if (pattern.isValid()) {
            for (auto it = pattern.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                const QString quote = match.captured(1).trimmed();
                if (!quote.isEmpty())
                    found.append({match.capturedStart(0), patternIndex, quote});
            }
        }
        ++patternIndex;
    }
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return std::pair(a.position, a.pattern) < std::pair(b.position, b.pattern);
    });
    QStringList texts;
    for (const Found &entry : std::as_const(found)) {
        if (!texts.contains(entry.text))
            texts.append(entry.text);
    }
    return texts;
}

ThemeArt WishTextDirectives::apply(const ThemeArt &art, const QString &wish)
{
    ThemeArt result = art;
    if (const std::optional<ArtFocalPlacement> placement = statedPlacement(nfc(wish)))
        result.focalPlacement = *placement;

    // A quote that names a brand, studio or franchise is not painted: drawing it letter for
    // letter would reproduce the very mark the scrubber keeps out of every prompt.
    QStringList quotes;
    for (const QString &quote : quotedTexts(wish)) {
        if (PromptScrubber::scrub(quote).removed.isEmpty())
            quotes.append(quote);
    }
    if (quotes.isEmpty())
        return result;

    const QList<ArtText> planned = art.requiredText.value_or(QList<ArtText>{});
    QList<ArtText> entries;
    for (const QString &quote : std::as_const(quotes)) {
        const QString key = directiveMatchKey(quote);
        const auto match = std::find_if(planned.begin(), planned.end(), [&](const ArtText &entry) {
            return directiveMatchKey(entry.text) == key;
        });
        entries.append(
            ArtText{quote, match != planned.end() ? match->placement : u"on "_s + art.subject});
    }
    result.requiredText = ThemeArt::cleanedRequiredText(entries);
    return result;
}

} // namespace brivel
