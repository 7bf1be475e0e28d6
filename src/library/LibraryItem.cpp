// SPDX-License-Identifier: MIT
#include "library/LibraryItem.h"

#include "foundation/Graphemes.h"

#include <QRegularExpression>

#include <array>

namespace brivel {

namespace {

constexpr qsizetype kLibraryWishTitleLength = 60;
constexpr qsizetype kLibraryPromptTitleWords = 7;

QString libraryEarlierWorld()
{
    return QStringLiteral("From an earlier world");
}

// The first user-perceived character in upper case, the rest untouched. Titles are mostly ASCII,
// where the first character is the first cluster; only other text pays for the boundary search.
QString libraryCapitalized(const QString &text)
{
    if (text.isEmpty())
        return text;
    const bool simpleStart = text.at(0).unicode() < 0x80 &&
                             (text.size() == 1 || text.at(1).unicode() < 0x80);
    const qsizetype firstLength = simpleStart ? 1 : truncatedToGraphemes(text, 1).size();
    return text.left(firstLength).toUpper() + text.mid(firstLength);
}

// The code point that ends at `end` (exclusive), joining a surrogate pair.
char32_t libraryCodePointBefore(const QString &text, qsizetype end, qsizetype *length)
{
    if (end >= 2 && text.at(end - 1).isLowSurrogate() && text.at(end - 2).isHighSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(text.at(end - 2), text.at(end - 1));
    }
    *length = 1;
    return text.at(end - 1).unicode();
}

char32_t libraryCodePointAt(const QString &text, qsizetype index, qsizetype *length)
{
    if (index + 1 < text.size() && text.at(index).isHighSurrogate() &&
        text.at(index + 1).isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(text.at(index), text.at(index + 1));
    }
    *length = 1;
    return text.at(index).unicode();
}

// `text` without the characters that `strip` accepts at either end.
template <typename Strip>
QString libraryTrimmedEnds(const QString &text, Strip strip)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    qsizetype length = 0;
    while (begin < end && strip(libraryCodePointAt(text, begin, &length)))
        begin += length;
    while (end > begin && strip(libraryCodePointBefore(text, end, &length)))
        end -= length;
    return text.mid(begin, end - begin);
}

bool libraryIsPunctuation(char32_t c)
{
    return QChar::isPunct(c);
}

bool libraryIsSpaceOrPunctuation(char32_t c)
{
    return QChar::isSpace(c) || QChar::isPunct(c);
}

const QStringList &libraryNameSeparators()
{
    static const QStringList separators{QStringLiteral(", "), QStringLiteral(" \u2014 "),
                                        QStringLiteral("; ")};
    return separators;
}

const QStringList &librarySentenceSeparators()
{
    static const QStringList separators{QStringLiteral(", "),     QStringLiteral(" \u2014 "),
                                        QStringLiteral("; "),     QStringLiteral(" with "),
                                        QStringLiteral(" in a "), QStringLiteral(" on a ")};
    return separators;
}

bool libraryNamesArt(const QString &lowered)
{
    static constexpr std::array<QLatin1StringView, 9> artWords{
        QLatin1StringView("painting"), QLatin1StringView("illustration"),
        QLatin1StringView("style"),    QLatin1StringView("brushwork"),
        QLatin1StringView("gouache"),  QLatin1StringView("watercolor"),
        QLatin1StringView("render"),   QLatin1StringView("artwork"),
        QLatin1StringView("original")};
    for (const QLatin1StringView word : artWords) {
        if (lowered.contains(word))
            return true;
    }
    return false;
}

} // namespace

bool LibraryItem::isBackground() const
{
    return kind == LibraryItemKind::Wallpaper || kind == LibraryItemKind::LivingLoop;
}

QString LibraryItem::displayTitle() const
{
    if (subjectName) {
        if (const std::optional<QString> name = shortName(*subjectName, libraryNameSeparators()))
            return libraryCapitalized(*name);
    }
    if (kind == LibraryItemKind::Wallpaper && !worldName.isEmpty())
        return worldName;
    if (const std::optional<QString> title = promptTitle(prompt))
        return *title;
    return kindTitle();
}

QString LibraryItem::caption() const
{
    if (isBackground()) {
        if (const std::optional<QString> title = wishTitle())
            return *title;
        if (!worldName.isEmpty()) {
            return kind == LibraryItemKind::Wallpaper ? QStringLiteral("Wallpaper")
                                                      : QStringLiteral("Living loop");
        }
        return libraryEarlierWorld();
    }
    return worldName.isEmpty() ? libraryEarlierWorld() : worldName;
}

QString LibraryItem::kindTitle() const
{
    const QString name = worldName.isEmpty() ? libraryEarlierWorld() : worldName;
    switch (kind) {
    case LibraryItemKind::Wallpaper:
        return name;
    case LibraryItemKind::DockObject:
        return QStringLiteral("Object of ") + name;
    case LibraryItemKind::ScenePainting:
        return QStringLiteral("Scene of ") + name;
    case LibraryItemKind::FrameSwatch:
        return QStringLiteral("Frame of ") + name;
    case LibraryItemKind::WidgetFrame:
        return QStringLiteral("Widget frame of ") + name;
    case LibraryItemKind::Badge:
        return QStringLiteral("Badge of ") + name;
    case LibraryItemKind::TrashObject:
        if (subject && subject->endsWith(QLatin1StringView(".full")))
            return QStringLiteral("Full trash of ") + name;
        return QStringLiteral("Trash of ") + name;
    case LibraryItemKind::MinimizedObject:
        return QStringLiteral("Keeper of windows of ") + name;
    case LibraryItemKind::LivingLoop:
        return name + QStringLiteral(", alive");
    }
    return name;
}

std::optional<QString> LibraryItem::wishTitle() const
{
    if (!wish)
        return std::nullopt;
    const QString trimmed = wish->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QString head = truncatedToGraphemes(trimmed, kLibraryWishTitleLength);
    if (head.size() == trimmed.size())
        return libraryCapitalized(trimmed);
    // The 60th character may fall inside a word, so the last piece goes even when it happens to
    // be whole: a cut title never ends in half a word.
    QStringList words = head.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!words.isEmpty())
        words.removeLast();
    const QString kept = words.isEmpty() ? head : words.join(QLatin1Char(' '));
    return libraryCapitalized(libraryTrimmedEnds(kept, libraryIsPunctuation)) + QChar(0x2026);
}

std::optional<QString> LibraryItem::shortName(const QString &text, const QStringList &separators)
{
    QString name = text.trimmed();
    for (const QString &separator : separators) {
        // A separator at the very start cuts nothing: the name after it is the name.
        const qsizetype at = name.indexOf(separator, 0, Qt::CaseInsensitive);
        if (at > 0)
            name.truncate(at);
    }
    name = libraryTrimmedEnds(name, libraryIsSpaceOrPunctuation);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> LibraryItem::promptTitle(const QString &prompt)
{
    static const QRegularExpression label(QStringLiteral("^[A-Z][A-Za-z ]{1,20}:\\s+"));
    const QStringList sentences = prompt.split(QStringLiteral(". "));
    for (const QString &raw : sentences) {
        QString sentence = raw.trimmed();
        const QRegularExpressionMatch match = label.match(sentence);
        if (match.hasMatch())
            sentence.remove(0, match.capturedLength());
        if (sentence.isEmpty() || libraryNamesArt(sentence.toLower()))
            continue;

        // Only the first sentence that qualifies is tried: later ones rarely name the subject.
        std::optional<QString> name = shortName(sentence, librarySentenceSeparators());
        if (!name)
            return std::nullopt;
        QString text = *name;
        for (const QLatin1StringView article :
             {QLatin1StringView("a "), QLatin1StringView("an "), QLatin1StringView("the ")}) {
            if (text.startsWith(article, Qt::CaseInsensitive))
                text.remove(0, article.size());
        }
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                      .mid(0, kLibraryPromptTitleWords);
        const QString title = libraryTrimmedEnds(words.join(QLatin1Char(' ')), libraryIsPunctuation);
        if (title.isEmpty())
            return std::nullopt;
        return libraryCapitalized(title);
    }
    return std::nullopt;
}

} // namespace brivel
