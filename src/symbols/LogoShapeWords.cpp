// SPDX-License-Identifier: MIT
#include "symbols/LogoShapeWords.h"

#include "symbols/WordLists_p.h"

#include <array>

namespace brivel::LogoShapeWords {

namespace {

// Function-local statics: built once, thread-safely, on first use; only read afterwards.
const QSet<QString> &logoAnimals()
{
    static const QSet<QString> set = symbolWordSet(
        {"whale",     "dolphin", "bird",     "bluebird", "songbird",  "pigeon",      "dove",
         "sparrow",   "swallow", "parrot",   "raven",    "crow",      "hummingbird", "robin",
         "finch",     "fox",     "elephant", "octopus",  "octocat",   "ghost",       "penguin",
         "butterfly", "owl",     "llama",    "sparkle",  "starburst", "asterisk"});
    return set;
}

const QSet<QString> &logoObjects()
{
    static const QSet<QString> set = symbolWordSet({"compass", "astrolabe", "sextant", "envelope",
                                                    "gear", "cog", "cogwheel", "handset", "camera",
                                                    "pinwheel", "magnifier", "notepad", "knight"});
    return set;
}

// In reporting order: when several match, the earliest is the answer.
constexpr std::array kLogoPhrases{
    "paper plane",    "paper airplane", "four-point star", "four point star", "speech bubble",
    "speech balloon", "chat bubble",    "chess piece",     "music note",      "musical note",
    "map pin",        "location pin",   "command prompt",  "terminal prompt",
};

std::optional<QString> firstFormIn(const QStringList &words, const QSet<QString> &set)
{
    for (const QString &word : words) {
        for (const QString &form : forms(word)) {
            if (set.contains(form))
                return form;
        }
    }
    return std::nullopt;
}

QString spacedWords(const QString &text)
{
    return QLatin1Char(' ') + words(text).join(QLatin1Char(' ')) + QLatin1Char(' ');
}

} // namespace

QStringList words(const QString &text)
{
    const QString lower = text.toLower();
    QStringList pieces;
    qsizetype start = -1; // where the current piece began; -1 between pieces
    qsizetype i = 0;
    while (i < lower.size()) {
        // Code points, not UTF-16 units, so letters outside the basic plane stay letters; a lone
        // surrogate is no letter and separates. Pieces are cut out of the text whole, which keeps
        // judging a long answer cheap.
        char32_t codePoint = lower.at(i).unicode();
        qsizetype length = 1;
        if (QChar::isHighSurrogate(codePoint) && i + 1 < lower.size()
            && lower.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(lower.at(i), lower.at(i + 1));
            length = 2;
        }
        if (QChar::isLetterOrNumber(codePoint)) {
            if (start < 0)
                start = i;
        } else if (start >= 0) {
            pieces.append(lower.mid(start, i - start));
            start = -1;
        }
        i += length;
    }
    if (start >= 0)
        pieces.append(lower.mid(start));
    return pieces;
}

QStringList forms(const QString &word)
{
    QStringList result{word};
    for (const QLatin1String suffix : {QLatin1String("es"), QLatin1String("s")}) {
        if (word.endsWith(suffix) && word.size() > suffix.size())
            result.append(word.chopped(suffix.size()));
    }
    return result;
}

std::optional<QString> match(const QString &object, const QString &description)
{
    const QStringList objectWords = words(object);
    if (std::optional<QString> animal = firstFormIn(objectWords + words(description),
                                                    logoAnimals()))
        return animal;
    if (std::optional<QString> thing = firstFormIn(objectWords, logoObjects()))
        return thing;
    // The phrase is compared word by word as written, so "paper planes" is no "paper plane".
    const QString spaced = spacedWords(object);
    for (const char *phrase : kLogoPhrases) {
        const QString written = QString::fromLatin1(phrase);
        if (spaced.contains(spacedWords(written)))
            return written;
    }
    return std::nullopt;
}

} // namespace brivel::LogoShapeWords
