// SPDX-License-Identifier: MIT
#include "ai/PromptScrubber.h"

#include "foundation/Graphemes.h"

#include <QList>

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace brivel {
namespace {

// The text as compared ignoring case and accents: each code point decomposed, its combining marks
// dropped, the rest case-folded. `origin` maps every folded unit back to the index of the code
// point it came from, with one extra entry for the end of the text, so a match in the folded text
// is a span of whole code points of the original (and swallows the marks that trail it).
struct FoldedText
{
    QString folded;
    QList<qsizetype> origin;
};

struct ProtectedTerm
{
    QString term; // lower case
    QString replacement;
    QString foldedTerm;
    FoldedText foldedReplacement;
};

char32_t codePointAt(const QString &text, qsizetype index, qsizetype *length = nullptr)
{
    qsizetype size = 1;
    char32_t cp = text.at(index).unicode();
    if (QChar::isHighSurrogate(cp) && index + 1 < text.size() &&
        text.at(index + 1).isLowSurrogate()) {
        cp = QChar::surrogateToUcs4(text.at(index), text.at(index + 1));
        size = 2;
    }
    if (length)
        *length = size;
    return cp;
}

bool isMark(char32_t cp)
{
    const QChar::Category category = QChar::category(cp);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

FoldedText folded(const QString &text)
{
    FoldedText result;
    result.folded.reserve(text.size());
    result.origin.reserve(text.size() + 1);
    for (qsizetype i = 0; i < text.size();) {
        const char16_t unit = text.at(i).unicode();
        // ASCII decomposes to itself and folds to its lower case; wishes are mostly ASCII, and
        // the general path below allocates for every code point.
        if (unit < 0x80) {
            result.folded.append(QChar(unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit));
            result.origin.append(i);
            ++i;
            continue;
        }
        qsizetype length = 0;
        const char32_t cp = codePointAt(text, i, &length);
        const QString decomposed =
            QString::fromUcs4(&cp, 1).normalized(QString::NormalizationForm_D);
        for (const char32_t part : decomposed.toUcs4()) {
            if (QChar::category(part) == QChar::Mark_NonSpacing)
                continue;
            const QString piece = QString::fromUcs4(&part, 1).toCaseFolded();
            result.folded.append(piece);
            for (qsizetype k = 0; k < piece.size(); ++k)
                result.origin.append(i);
        }
        i += length;
    }
    result.origin.append(text.size());
    return result;
}

// Longest terms first, so "studio ghibli" wins over "ghibli" and "the simpsons" over "simpsons";
// the sort is stable so terms of equal length keep their table order ("pokémon" before "pokemon",
// which is why both report "pokémon").
const QList<ProtectedTerm> &protectedTerms()
{
    static const QList<ProtectedTerm> terms = [] {
        static constexpr std::pair<const char *, const char *> table[] = {
            {"studio ghibli", "hand-painted pastoral anime-inspired"},
            {"ghibli", "hand-painted pastoral anime-inspired"},
            {"totoro", "a friendly forest spirit"},
            {"pixar", "warm 3D animated"},
            {"disney", "classic storybook animated"},
            {"dreamworks", "playful 3D animated"},
            {"pok\u00e9mon", "cute creature"},
            {"pokemon", "cute creature"},
            {"nintendo", "retro console game"},
            {"super mario", "retro platformer"},
            {"mario", "retro platformer"},
            {"zelda", "fantasy adventure game"},
            {"minecraft", "blocky voxel"},
            {"fortnite", "colorful action game"},
            {"star wars", "space opera"},
            {"harry potter", "wizarding school"},
            {"hogwarts", "a wizarding school castle"},
            {"marvel", "comic book"},
            {"batman", "a caped vigilante"},
            {"spider-man", "a city-swinging hero"},
            {"the simpsons", "bright cartoon sitcom"},
            {"simpsons", "bright cartoon sitcom"},
            {"hello kitty", "cute kawaii"},
            {"sanrio", "cute kawaii"},
            {"barbie", "pastel pink doll-house"},
            {"lego", "toy building brick"},
            {"windows 95", "1990s desktop computer"},
            {"windows 98", "1990s desktop computer"},
            {"windows xp", "early-2000s desktop computer"},
            {"microsoft", "classic desktop computer"},
            {"coca-cola", "classic soda"},
            {"starbucks", "coffee shop"},
            // A living artist's name is refused like a brand; this is the one wishes name most
            // often as a look.
            {"miyazaki", "hand-painted pastoral anime-inspired"},
        };
        QList<ProtectedTerm> rows;
        rows.reserve(qsizetype(std::size(table)));
        for (const auto &[term, replacement] : table) {
            ProtectedTerm row{QString::fromUtf8(term), QString::fromUtf8(replacement), {}, {}};
            row.foldedTerm = folded(row.term).folded;
            row.foldedReplacement = folded(row.replacement);
            rows.append(std::move(row));
        }
        std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
            return graphemeCount(a.term) > graphemeCount(b.term);
        });
        return rows;
    }();
    return terms;
}

// Searched in this order; the shorter "style of " catches what the longer ones miss.
constexpr std::array stylePhrases{"in the style of ", "in the manner of ", "style of "};

// Whether the character before `index` is a letter, looking through combining marks to the
// character they sit on ("é" written as "e" plus an accent is a letter).
bool letterBefore(const QString &text, qsizetype index)
{
    while (index > 0) {
        qsizetype start = index - 1;
        if (start > 0 && text.at(start).isLowSurrogate() && text.at(start - 1).isHighSurrogate())
            --start;
        const char32_t cp = codePointAt(text, start);
        if (!isMark(cp))
            return QChar::isLetter(cp);
        index = start;
    }
    return false;
}

// Whether the character at `index` continues a word: a letter, or a mark that would attach to
// the match's last character.
bool letterAt(const QString &text, qsizetype index)
{
    if (index >= text.size())
        return false;
    const char32_t cp = codePointAt(text, index);
    return QChar::isLetter(cp) || isMark(cp);
}

// The end of the span a style phrase ending at `from` replaces: up to three space-separated words
// (punctuation stays with its word); `from` itself when no word follows.
qsizetype endOfNamedStyle(const QString &text, qsizetype from)
{
    qsizetype end = from;
    qsizetype i = from;
    for (int words = 0; words < 3; ++words) {
        while (i < text.size() && text.at(i) == u' ')
            ++i;
        if (i == text.size())
            break;
        while (i < text.size() && text.at(i) != u' ')
            ++i;
        end = i;
    }
    return end;
}

// Each phrase is replaced at its first occurrence until none is left. The result is built in one
// pass rather than by replacing in place and searching again from the start, which took time
// proportional to the text for every phrase found. Searching on from where the last replacement
// began finds the same occurrences: none begins before it, since the phrases cannot end in the
// beginning of the replacement. One can begin inside it, though ("…original style" followed by
// " of d" is "style of " again), so the replacement's tail is searched together with what follows.
void scrubStylePhrases(QString &text, QStringList &removed)
{
    const QString replacement = QString::fromLatin1(PromptScrubber::originalStyle);
    for (const char *phrase : stylePhrases) {
        const QString needle = QString::fromLatin1(phrase);
        QString out;
        qsizetype read = 0;             // the text from here on is not yet in `out`
        qsizetype lastReplaced = -1;    // where in `out` the latest replacement begins
        while (true) {
            qsizetype start = -1;       // the occurrence's start in `out`
            qsizetype matchEnd = 0;     // its end in `text`
            if (lastReplaced >= 0) {
                const qsizetype from =
                    std::max(lastReplaced, out.size() - (needle.size() - 1));
                const qsizetype inOut = out.size() - from;
                const QString seam = out.mid(from) + text.mid(read, needle.size() - 1);
                const qsizetype at = seam.indexOf(needle, 0, Qt::CaseInsensitive);
                if (at >= 0 && at < inOut) {
                    start = from + at;
                    matchEnd = read + at + needle.size() - inOut;
                }
            }
            if (start < 0) {
                const qsizetype at = text.indexOf(needle, read, Qt::CaseInsensitive);
                if (at < 0)
                    break;
                out.append(QStringView(text).mid(read, at - read));
                read = at;
                start = out.size();
                matchEnd = at + needle.size();
            }
            const qsizetype end = endOfNamedStyle(text, matchEnd);
            removed.append((out.mid(start) + text.mid(read, end - read)).toLower());
            out.truncate(start);
            out.append(replacement);
            lastReplaced = start;
            read = end;
        }
        if (lastReplaced < 0)
            continue;
        out.append(QStringView(text).mid(read));
        text = std::move(out);
    }
}

// One row over the whole text: the text is folded once, and each row rebuilds the text and its
// folding in one pass, so the work grows with the text rather than with the text times the
// number of occurrences. Occurrences are taken left to right; the search goes on after each one,
// so a replacement is never matched by its own row.
void scrubRow(const ProtectedTerm &row, QString &text, FoldedText &view, QStringList &removed)
{
    const QString &needle = row.foldedTerm;
    qsizetype at = view.folded.indexOf(needle);
    if (at < 0)
        return;

    // The text as rewritten so far, up to `copied` of the old text, and its folding.
    QString out;
    FoldedText outView;
    qsizetype copied = 0;
    qsizetype foldedCopied = 0;
    bool replaced = false;
    const auto copyUpTo = [&](qsizetype textEnd, qsizetype foldedEnd) {
        const qsizetype shift = out.size() - copied;
        out.append(QStringView(text).mid(copied, textEnd - copied));
        outView.folded.append(QStringView(view.folded).mid(foldedCopied, foldedEnd - foldedCopied));
        for (qsizetype k = foldedCopied; k < foldedEnd; ++k)
            outView.origin.append(view.origin[k] + shift);
        copied = textEnd;
        foldedCopied = foldedEnd;
    };

    for (; at >= 0; at = view.folded.indexOf(needle, at)) {
        const qsizetype end = at + needle.size();
        // A match that starts or ends inside one code point's folding (the second "s" of "ß")
        // is not a match of whole characters.
        const bool startsWhole = at == 0 || view.origin[at - 1] != view.origin[at];
        const bool endsWhole = view.origin[end] != view.origin[end - 1];
        if (!startsWhole || !endsWhole) {
            ++at;
            continue;
        }
        const qsizetype begin = view.origin[at];
        const qsizetype stop = view.origin[end];
        // What precedes the match is the rewritten text, earlier replacements included.
        copyUpTo(begin, at);
        const qsizetype next = std::lower_bound(view.origin.cbegin(), view.origin.cend() - 1, stop) -
                               view.origin.cbegin();
        if (letterBefore(out, out.size()) || letterAt(text, stop)) {
            at = next;
            continue;
        }
        removed.append(row.term);
        const qsizetype shift = out.size();
        out.append(row.replacement);
        outView.folded.append(row.foldedReplacement.folded);
        for (qsizetype k = 0; k < row.foldedReplacement.folded.size(); ++k)
            outView.origin.append(row.foldedReplacement.origin[k] + shift);
        copied = stop;
        foldedCopied = next;
        replaced = true;
        at = next;
    }
    if (!replaced)
        return;
    copyUpTo(text.size(), view.folded.size());
    outView.origin.append(out.size());
    text = std::move(out);
    view = std::move(outView);
}

void scrubProtectedTerms(QString &text, QStringList &removed)
{
    FoldedText view = folded(text);
    for (const ProtectedTerm &row : protectedTerms())
        scrubRow(row, text, view, removed);
}

} // namespace

PromptScrubber::Scrubbed PromptScrubber::scrub(const QString &text)
{
    Scrubbed result{text, {}};
    scrubStylePhrases(result.text, result.removed);
    scrubProtectedTerms(result.text, result.removed);
    return result;
}

PromptScrubber::ScrubbedArt PromptScrubber::scrubArt(const ThemeArt &art)
{
    ScrubbedArt result{art, {}};
    QStringList &removed = result.removed;
    const auto rewrite = [&removed](QString &field) {
        Scrubbed scrubbed = scrub(field);
        field = std::move(scrubbed.text);
        removed.append(scrubbed.removed);
    };

    ThemeArt &out = result.art;
    for (QString *field : {&out.subject, &out.setting, &out.timeOfDay, &out.weather, &out.medium,
                           &out.style, &out.iconStyle})
        rewrite(*field);
    if (out.motifs) {
        for (QString &motif : *out.motifs)
            rewrite(motif);
    }
    if (out.widgetFrame)
        rewrite(*out.widgetFrame);
    if (out.requiredText) {
        QList<ArtText> kept;
        for (const ArtText &entry : std::as_const(*out.requiredText)) {
            Scrubbed words = scrub(entry.text);
            removed.append(words.removed);
            // Words that must appear painted cannot be rewritten without becoming other words,
            // so an entry that named anything protected goes altogether.
            if (!words.removed.isEmpty())
                continue;
            ArtText clean{entry.text, entry.placement};
            rewrite(clean.placement);
            kept.append(std::move(clean));
        }
        out.requiredText = std::move(kept);
    }

    removed.removeDuplicates();
    std::sort(removed.begin(), removed.end());
    return result;
}

} // namespace brivel
