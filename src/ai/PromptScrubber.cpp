// SPDX-License-Identifier: MIT
#include "ai/PromptScrubber.h"

#include "foundation/Graphemes.h"

#include <QList>
#include <QStringMatcher>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <utility>

namespace brivel {
namespace {

// The text as compared ignoring case and accents: each code point decomposed, its combining marks
// dropped, the rest case-folded. `origin` maps every folded unit back to the index of the code
// point it came from, with one extra entry for the end of the text, so a match in the folded text
// is a span of whole code points of the original (and swallows the marks that trail it). It stays
// empty while each unit of the text folds to exactly one unit (any ASCII text, "é" too): the map
// is then the identity, and a long wish needs no second copy of itself as indices.
struct FoldedText
{
    QString folded;
    QList<qsizetype> origin;

    qsizetype originOf(qsizetype unit) const { return origin.isEmpty() ? unit : origin[unit]; }
};

// Room for `extra` more units, at least doubling the capacity when it runs out: growing a long
// text by exactly what each append needs copies it again and again. An empty buffer is replaced
// rather than grown, as growing copies the whole old allocation, used or not.
void reserveMore(QString &text, qsizetype extra)
{
    const qsizetype needed = text.size() + extra;
    if (needed <= text.capacity())
        return;
    const qsizetype capacity = std::max(needed, 2 * text.capacity());
    if (text.isEmpty())
        text = QString();
    text.reserve(capacity);
}

struct ProtectedTerm
{
    QString term; // lower case
    QString replacement;
    QStringMatcher foldedTerm; // the term as folded, for searching folded texts
    FoldedText foldedReplacement;
};

char32_t codePointAt(const QString &text, qsizetype index, qsizetype *length = nullptr)
{
    qsizetype size = 1;
    char32_t cp = text.at(index).unicode();
    if (QChar::isHighSurrogate(cp) && index + 1 < text.size()
        && text.at(index + 1).isLowSurrogate()) {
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
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing;
}

FoldedText folded(const QString &text)
{
    FoldedText result;
    // Written through a pointer: appending unit by unit costs more than the folding itself. One
    // code point may fold to more units than it had ("ß" to "ss"), so the buffer grows as needed.
    QString folded(text.size(), Qt::Uninitialized);
    qsizetype written = 0;
    const auto write = [&](QStringView piece) {
        if (written + piece.size() > folded.size())
            folded.resize(2 * folded.size() + piece.size());
        std::copy(piece.begin(), piece.end(), folded.data() + written);
        written += piece.size();
    };
    bool identity = true;
    for (qsizetype i = 0; i < text.size();) {
        const char16_t unit = text.at(i).unicode();
        // ASCII decomposes to itself and folds to its lower case; wishes are mostly ASCII, and
        // the general path below allocates for every code point.
        if (unit < 0x80) {
            const bool upper = unit >= u'A' && unit <= u'Z';
            const char16_t lower = upper ? char16_t(unit + (u'a' - u'A')) : unit;
            write(QStringView(&lower, 1));
            if (!identity)
                result.origin.append(i);
            ++i;
            continue;
        }
        qsizetype length = 0;
        const char32_t cp = codePointAt(text, i, &length);
        const QString decomposed = QString::fromUcs4(&cp, 1).normalized(
            QString::NormalizationForm_D);
        const qsizetype before = written;
        for (const char32_t part : decomposed.toUcs4()) {
            if (QChar::category(part) == QChar::Mark_NonSpacing)
                continue;
            write(QString::fromUcs4(&part, 1).toCaseFolded());
        }
        if (identity && (length != 1 || written - before != 1)) {
            identity = false;
            result.origin.reserve(text.size() + 1);
            for (qsizetype k = 0; k < before; ++k)
                result.origin.append(k);
        }
        if (!identity) {
            for (qsizetype k = before; k < written; ++k)
                result.origin.append(i);
        }
        i += length;
    }
    folded.truncate(written);
    result.folded = std::move(folded);
    if (!identity)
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
            row.foldedTerm.setPattern(folded(row.term).folded);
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
constexpr std::array stylePhraseTexts{"in the style of ", "in the manner of ", "style of "};

// The character before `index`, looking through combining marks to the character they sit on
// ("é" written as "e" plus an accent), and no further back than `floor`; none when only marks
// (or nothing) lie between.
std::optional<char32_t> baseBefore(const QString &text, qsizetype index, qsizetype floor = 0)
{
    while (index > floor) {
        qsizetype start = index - 1;
        if (start > floor && text.at(start).isLowSurrogate()
            && text.at(start - 1).isHighSurrogate())
            --start;
        const char32_t cp = codePointAt(text, start);
        if (!isMark(cp))
            return cp;
        index = start;
    }
    return std::nullopt;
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

struct StylePhrase
{
    QString phrase;
    QStringMatcher matcher; // ignoring case
    // Lengths of the replacement's endings that begin the phrase, longest first: after a
    // replacement, the phrase may occur again starting there ("…original style" followed by
    // " of d" is "style of " again). The replacement holds no phrase of its own.
    QList<qsizetype> overlaps;
};

const QList<StylePhrase> &stylePhrases()
{
    static const QList<StylePhrase> phrases = [] {
        const QString replacement = QString::fromLatin1(PromptScrubber::originalStyle);
        QList<StylePhrase> result;
        for (const char *text : stylePhraseTexts) {
            StylePhrase phrase{QString::fromLatin1(text), {}, {}};
            phrase.matcher = QStringMatcher(phrase.phrase, Qt::CaseInsensitive);
            for (qsizetype length = std::min(phrase.phrase.size() - 1, replacement.size());
                 length > 0; --length) {
                if (QStringView(replacement)
                        .right(length)
                        .compare(QStringView(phrase.phrase).left(length), Qt::CaseInsensitive)
                    == 0)
                    phrase.overlaps.append(length);
            }
            result.append(std::move(phrase));
        }
        return result;
    }();
    return phrases;
}

// Each phrase is replaced at its first occurrence until none is left. The result is built in one
// pass, rather than by replacing in place and searching again from the start, which took time
// proportional to the text for every phrase found. Going on from the last replacement finds the
// same occurrences: none can begin before it, as no phrase ends with the start of the
// replacement; one can begin inside it, which `overlaps` covers.
void scrubStylePhrases(QString &text, QStringList &removed)
{
    const QString replacement = QString::fromLatin1(PromptScrubber::originalStyle);
    for (const StylePhrase &phrase : stylePhrases()) {
        const QString &needle = phrase.phrase;
        QString out;
        qsizetype read = 0;    // the text from here on is not yet in `out`
        bool replaced = false; // and when set, `out` ends with a replacement
        while (true) {
            qsizetype start = -1;   // the occurrence's start in `out`
            qsizetype matchEnd = 0; // its end in `text`
            if (replaced) {
                const QStringView rest = QStringView(text).mid(read);
                for (const qsizetype overlap : phrase.overlaps) {
                    if (rest.startsWith(QStringView(needle).mid(overlap), Qt::CaseInsensitive)) {
                        start = out.size() - overlap;
                        matchEnd = read + needle.size() - overlap;
                        break;
                    }
                }
            }
            if (start < 0) {
                const qsizetype at = phrase.matcher.indexIn(text, read);
                if (at < 0)
                    break;
                // Room for the whole text and a quarter more at the first occurrence (the
                // replacement is longer than a phrase with short words); it grows from there.
                reserveMore(out, replaced ? at - read
                                          : text.size() + text.size() / 4 + replacement.size());
                out.append(QStringView(text).mid(read, at - read));
                read = at;
                start = out.size();
                matchEnd = at + needle.size();
            }
            const qsizetype end = endOfNamedStyle(text, matchEnd);
            QString span;
            span.reserve(out.size() - start + end - read);
            span.append(QStringView(out).mid(start));
            span.append(QStringView(text).mid(read, end - read));
            removed.append(std::move(span).toLower());
            out.truncate(start);
            reserveMore(out, replacement.size());
            out.append(replacement);
            replaced = true;
            read = end;
        }
        if (!replaced)
            continue;
        reserveMore(out, text.size() - read);
        out.append(QStringView(text).mid(read));
        text = std::move(out);
    }
}

// One row over the whole text. The text is folded once, and a row that replaces anything
// rebuilds the text and its folding in one pass, so the work grows with the text rather than with
// the text times the number of occurrences. Occurrences are taken left to right and the search
// goes on after each one, so a replacement is never matched by its own row.
void scrubRow(const ProtectedTerm &row, QString &text, FoldedText &view, QStringList &removed,
              QString &out, FoldedText &outView)
{
    const QStringMatcher &needle = row.foldedTerm;
    const qsizetype needleSize = needle.pattern().size();
    qsizetype at = needle.indexIn(view.folded);
    if (at < 0)
        return;

    // The text as rewritten so far is `out` followed by the old text from `copied` on; `outView`
    // is the folding of `out`. Both are spare buffers from an earlier row, kept for their room.
    bool started = false;
    qsizetype copied = 0;
    qsizetype foldedCopied = 0;
    const bool identity = view.origin.isEmpty() && row.foldedReplacement.origin.isEmpty();
    const auto appendFolding = [&](const FoldedText &source, qsizetype from, qsizetype count,
                                   qsizetype shift) {
        reserveMore(outView.folded, count);
        outView.folded.append(QStringView(source.folded).mid(from, count));
        if (identity)
            return;
        const qsizetype size = outView.origin.size();
        if (size + count + 1 > outView.origin.capacity()) {
            const qsizetype capacity = std::max(size + count + 1, 2 * outView.origin.capacity());
            if (size == 0)
                outView.origin = {};
            outView.origin.reserve(capacity);
        }
        outView.origin.resize(size + count);
        qsizetype *target = outView.origin.data() + size;
        for (qsizetype k = 0; k < count; ++k)
            target[k] = source.originOf(from + k) + shift;
    };
    const auto copyUpTo = [&](qsizetype textEnd, qsizetype foldedEnd) {
        if (!started) {
            started = true;
            out.truncate(0);
            outView.folded.truncate(0);
            outView.origin.resize(0);
            // Replacements are mostly longer than the names they replace: a quarter more
            // room spares growing (and copying) the whole text again in most cases.
            reserveMore(out, text.size() + text.size() / 4 + row.replacement.size());
            reserveMore(outView.folded, view.folded.size() + view.folded.size() / 4
                                            + row.foldedReplacement.folded.size());
        }
        const qsizetype shift = out.size() - copied;
        reserveMore(out, textEnd - copied);
        out.append(QStringView(text).mid(copied, textEnd - copied));
        appendFolding(view, foldedCopied, foldedEnd - foldedCopied, shift);
        copied = textEnd;
        foldedCopied = foldedEnd;
    };

    for (; at >= 0; at = needle.indexIn(view.folded, at)) {
        const qsizetype end = at + needleSize;
        // A match that starts or ends inside one code point's folding (the second "s" of "ß")
        // is not a match of whole characters.
        const bool startsWhole = at == 0 || view.originOf(at - 1) != view.originOf(at);
        const bool endsWhole = view.originOf(end) != view.originOf(end - 1);
        if (!startsWhole || !endsWhole) {
            ++at;
            continue;
        }
        const qsizetype begin = view.originOf(at);
        const qsizetype stop = view.originOf(end);
        const qsizetype next = view.origin.isEmpty()
                                   ? stop
                                   : std::lower_bound(view.origin.cbegin(), view.origin.cend() - 1,
                                                      stop)
                                         - view.origin.cbegin();
        // What precedes the match is the rewritten text: earlier replacements count too.
        std::optional<char32_t> before = baseBefore(text, begin, copied);
        if (!before && started)
            before = baseBefore(out, out.size());
        if ((before && QChar::isLetter(*before)) || letterAt(text, stop)) {
            at = next;
            continue;
        }
        removed.append(row.term);
        copyUpTo(begin, at);
        const qsizetype shift = out.size();
        reserveMore(out, row.replacement.size());
        out.append(row.replacement);
        appendFolding(row.foldedReplacement, 0, row.foldedReplacement.folded.size(), shift);
        copied = stop;
        foldedCopied = next;
        at = next;
    }
    if (!started)
        return;
    copyUpTo(text.size(), view.folded.size());
    if (!identity)
        outView.origin.append(out.size());
    std::swap(text, out);
    std::swap(view, outView);
}

void scrubProtectedTerms(QString &text, QStringList &removed)
{
    FoldedText view = folded(text);
    QString spare;
    FoldedText spareView;
    for (const ProtectedTerm &row : protectedTerms())
        scrubRow(row, text, view, removed, spare, spareView);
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
