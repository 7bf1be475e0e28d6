// SPDX-License-Identifier: MIT
#include "worlds/WorldResolver.h"

#include <algorithm>

namespace brivel::WorldResolver {

namespace {

const QSet<QString> &resolverStopWords()
{
    // Words that say "put a world back" rather than which one; a function-local static is built
    // once, safely, on first use from any thread.
    static const QSet<QString> stopWords = [] {
        QSet<QString> set;
        for (const char *word :
             {"the", "a",       "an",    "my",       "one",  "again", "back",   "to",   "go",
              "use", "look",    "world", "theme",    "that", "this",  "please", "with", "of",
              "and", "desktop", "old",   "previous", "put",  "on",    "switch", "bring"})
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return stopWords;
}

bool isResolverWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

int sharedWordCount(const QSet<QString> &query, const QSet<QString> &other)
{
    int count = 0;
    for (const QString &word : query)
        count += other.contains(word) ? 1 : 0;
    return count;
}

} // namespace

QString normalize(const QString &text)
{
    // Most names and wishes are plain ASCII: folding them is lower-casing, and they hold no
    // marks to drop, so the Unicode passes are skipped.
    const bool isAscii = std::all_of(text.cbegin(), text.cend(),
                                     [](QChar c) { return c.unicode() < 0x80; });
    if (isAscii) {
        QString joined;
        joined.reserve(text.size());
        bool inWord = false;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            const bool isWordCharacter = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
                                         || (u >= u'0' && u <= u'9');
            if (isWordCharacter) {
                if (!inWord && !joined.isEmpty())
                    joined.append(QLatin1Char(' '));
                joined.append(u >= u'A' && u <= u'Z' ? QChar(u + 32) : c);
            }
            inWord = isWordCharacter;
        }
        return joined;
    }

    QString folded;
    folded.reserve(text.size());
    for (const char32_t c : text.normalized(QString::NormalizationForm_D).toUcs4()) {
        if (QChar::category(c) != QChar::Mark_NonSpacing)
            folded.append(QStringView(QChar::fromUcs4(c)));
    }
    folded = folded.toCaseFolded().normalized(QString::NormalizationForm_C);

    QString joined;
    joined.reserve(folded.size());
    bool inWord = false;
    for (const char32_t c : folded.toUcs4()) {
        if (isResolverWordCharacter(c)) {
            if (!inWord && !joined.isEmpty())
                joined.append(QLatin1Char(' '));
            joined.append(QStringView(QChar::fromUcs4(c)));
            inWord = true;
        } else {
            inWord = false;
        }
    }
    return joined;
}

QSet<QString> words(const QString &text)
{
    return wordsOfNormalized(normalize(text));
}

QSet<QString> wordsOfNormalized(const QString &normalized)
{
    QSet<QString> result;
    for (const QStringView word :
         QStringView(normalized).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (resolverStopWords().contains(word.toString()))
            continue;
        // A crude plural fold: "forests" meets "forest"; short words such as "bus" stay.
        if (word.size() >= 4 && word.endsWith(QLatin1Char('s')))
            result.insert(word.chopped(1).toString());
        else
            result.insert(word.toString());
    }
    return result;
}

QList<Ranked> rank(const QString &text, const QList<World> &worlds)
{
    QList<Ranked> ranked;
    const QString query = normalize(text);
    if (query.isEmpty())
        return ranked;
    const QSet<QString> queryWords = words(text);
    for (const World &world : worlds) {
        const QString name = normalize(world.name);
        if (name == query) {
            ranked.append({world, Tier::ExactName, 0});
        } else if (!queryWords.isEmpty() && name.contains(query)) {
            ranked.append({world, Tier::NameContainsQuery, 0});
        } else if (const int shared = sharedWordCount(queryWords, wordsOfNormalized(name));
                   shared > 0) {
            ranked.append({world, Tier::NameWords, -shared});
        } else if (const int wishShared = sharedWordCount(queryWords,
                                                          words(world.wish.value_or(QString())));
                   wishShared > 0) {
            ranked.append({world, Tier::WishWords, -wishShared});
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        if (a.tier != b.tier)
            return a.tier < b.tier;
        if (a.score != b.score)
            return a.score < b.score;
        return a.world.lastUsedAt > b.world.lastUsedAt;
    });
    return ranked;
}

Resolution resolve(const QString &text, const QList<World> &worlds)
{
    const QList<Ranked> ranked = rank(text, worlds);
    if (ranked.isEmpty())
        return {};
    const Ranked &best = ranked.first();
    QList<World> tied;
    for (const Ranked &entry : ranked) {
        if (entry.tier == best.tier && entry.score == best.score)
            tied.append(entry.world);
    }
    if (tied.size() == 1)
        return {Resolution::Kind::Match, tied};
    return {Resolution::Kind::Ambiguous, tied.mid(0, 5)};
}

} // namespace brivel::WorldResolver
