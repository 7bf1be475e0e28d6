// SPDX-License-Identifier: MIT
#include "library/LibraryItem.h"

#include "foundation/Graphemes.h"

#include <QJsonValue>

#include <algorithm>
#include <array>
#include <cmath>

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
    const bool simpleStart = text.at(0).unicode() < 0x80
                             && (text.size() == 1 || text.at(1).unicode() < 0x80);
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
    if (index + 1 < text.size() && text.at(index).isHighSurrogate()
        && text.at(index + 1).isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(text.at(index), text.at(index + 1));
    }
    *length = 1;
    return text.at(index).unicode();
}

// `text` without the characters that `strip` accepts at either end.
template<typename Strip>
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

// The length of a leading label such as "Subject: ": an upper-case ASCII letter, one to twenty
// ASCII letters or spaces, a colon and the white space after it (at least one character); 0
// when the text does not start with one.
qsizetype libraryLabelLength(const QString &text)
{
    const auto isUpper = [](QChar c) { return c.unicode() >= u'A' && c.unicode() <= u'Z'; };
    const auto isLetter = [&isUpper](QChar c) {
        return isUpper(c) || (c.unicode() >= u'a' && c.unicode() <= u'z');
    };
    if (text.isEmpty() || !isUpper(text.at(0)))
        return 0;
    // The colon is no letter or space, so it can only follow the longest run of them.
    qsizetype colon = 1;
    while (colon < text.size() && colon <= 20
           && (isLetter(text.at(colon)) || text.at(colon) == u' '))
        ++colon;
    if (colon < 2 || colon >= text.size() || text.at(colon) != u':')
        return 0;
    qsizetype end = colon + 1;
    while (end < text.size() && text.at(end).isSpace())
        ++end;
    return end > colon + 1 ? end : 0;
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

// 2001-01-01 00:00:00 UTC in Unix seconds.
constexpr qint64 kLibraryReferenceUnixSeconds = 978307200;

std::optional<QString> libraryOptionalText(const QJsonObject &object, const QString &key, bool *ok)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        *ok = false;
    return value.toString();
}

} // namespace

const QList<LibraryItemKind> &libraryItemKinds()
{
    static const QList<LibraryItemKind> kinds{
        LibraryItemKind::Wallpaper,     LibraryItemKind::DockObject,
        LibraryItemKind::ScenePainting, LibraryItemKind::FrameSwatch,
        LibraryItemKind::WidgetFrame,   LibraryItemKind::Badge,
        LibraryItemKind::TrashObject,   LibraryItemKind::MinimizedObject,
        LibraryItemKind::LivingLoop};
    return kinds;
}

QString libraryItemKindRawValue(LibraryItemKind kind)
{
    switch (kind) {
    case LibraryItemKind::Wallpaper:
        return QStringLiteral("wallpaper");
    case LibraryItemKind::DockObject:
        return QStringLiteral("dockObject");
    case LibraryItemKind::ScenePainting:
        return QStringLiteral("scenePainting");
    case LibraryItemKind::FrameSwatch:
        return QStringLiteral("frameSwatch");
    case LibraryItemKind::WidgetFrame:
        return QStringLiteral("widgetFrame");
    case LibraryItemKind::Badge:
        return QStringLiteral("badge");
    case LibraryItemKind::TrashObject:
        return QStringLiteral("trashObject");
    case LibraryItemKind::MinimizedObject:
        return QStringLiteral("minimizedObject");
    case LibraryItemKind::LivingLoop:
        return QStringLiteral("livingLoop");
    }
    return {};
}

std::optional<LibraryItemKind> libraryItemKindFromRawValue(const QString &raw)
{
    for (const LibraryItemKind kind : libraryItemKinds()) {
        if (libraryItemKindRawValue(kind) == raw)
            return kind;
    }
    return std::nullopt;
}

QString LibraryItem::slotKey() const
{
    return libraryItemKindRawValue(kind) + QLatin1Char('|') + world + QLatin1Char('|')
           + subject.value_or(QString());
}

double LibraryItem::referenceSeconds(const QDateTime &time)
{
    return double(time.toMSecsSinceEpoch() - kLibraryReferenceUnixSeconds * 1000) / 1000.0;
}

QDateTime LibraryItem::fromReferenceSeconds(double seconds)
{
    // An index may come from a restore: a date beyond any calendar must not overflow the
    // conversion. ±10^11 s (over 3,000 years) holds every real date.
    constexpr double kLibraryLatestSeconds = 1e11;
    const double bounded = std::isfinite(seconds)
                               ? std::clamp(seconds, -kLibraryLatestSeconds, kLibraryLatestSeconds)
                               : 0.0;
    const auto msecs = qint64(std::llround(bounded * 1000.0)) + kLibraryReferenceUnixSeconds * 1000;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

QJsonObject LibraryItem::toJson() const
{
    // QJsonObject keeps its keys sorted, which is the order the index is written in.
    QJsonObject object{
        {QStringLiteral("createdAt"), referenceSeconds(createdAt)},
        {QStringLiteral("fileName"), fileName},
        {QStringLiteral("id"), id},
        {QStringLiteral("isFavorite"), isFavorite},
        {QStringLiteral("kind"), libraryItemKindRawValue(kind)},
        {QStringLiteral("prompt"), prompt},
        {QStringLiteral("world"), world},
        {QStringLiteral("worldName"), worldName},
    };
    if (costUSD)
        object.insert(QStringLiteral("costUSD"), *costUSD);
    if (model)
        object.insert(QStringLiteral("model"), *model);
    if (subject)
        object.insert(QStringLiteral("subject"), *subject);
    if (subjectName)
        object.insert(QStringLiteral("subjectName"), *subjectName);
    if (wish)
        object.insert(QStringLiteral("wish"), *wish);
    return object;
}

std::optional<LibraryItem> LibraryItem::fromJson(const QJsonObject &object)
{
    const QJsonValue createdAt = object.value(QStringLiteral("createdAt"));
    const QJsonValue isFavorite = object.value(QStringLiteral("isFavorite"));
    const QJsonValue kind = object.value(QStringLiteral("kind"));
    const QJsonValue cost = object.value(QStringLiteral("costUSD"));
    if (!createdAt.isDouble() || !isFavorite.isBool() || !kind.isString())
        return std::nullopt;
    for (const char *key : {"fileName", "id", "prompt", "world", "worldName"}) {
        if (!object.value(QLatin1String(key)).isString())
            return std::nullopt;
    }
    const std::optional<LibraryItemKind> knownKind = libraryItemKindFromRawValue(kind.toString());
    if (!knownKind || !(cost.isUndefined() || cost.isNull() || cost.isDouble()))
        return std::nullopt;
    bool ok = true;
    LibraryItem item;
    item.id = object.value(QStringLiteral("id")).toString();
    item.kind = *knownKind;
    item.world = object.value(QStringLiteral("world")).toString();
    item.worldName = object.value(QStringLiteral("worldName")).toString();
    item.subject = libraryOptionalText(object, QStringLiteral("subject"), &ok);
    item.subjectName = libraryOptionalText(object, QStringLiteral("subjectName"), &ok);
    item.prompt = object.value(QStringLiteral("prompt")).toString();
    item.model = libraryOptionalText(object, QStringLiteral("model"), &ok);
    item.createdAt = fromReferenceSeconds(createdAt.toDouble());
    if (cost.isDouble())
        item.costUSD = cost.toDouble();
    item.isFavorite = isFavorite.toBool();
    item.fileName = object.value(QStringLiteral("fileName")).toString();
    item.wish = libraryOptionalText(object, QStringLiteral("wish"), &ok);
    if (!ok)
        return std::nullopt;
    return item;
}

size_t qHash(const LibraryItem &item, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, item.id);
    seed = combine(seed, int(item.kind));
    seed = combine(seed, item.world);
    seed = combine(seed, item.worldName);
    seed = combine(seed, item.subject.value_or(QString()));
    seed = combine(seed, item.subject.has_value());
    seed = combine(seed, item.subjectName.value_or(QString()));
    seed = combine(seed, item.subjectName.has_value());
    seed = combine(seed, item.prompt);
    seed = combine(seed, item.model.value_or(QString()));
    seed = combine(seed, item.model.has_value());
    seed = combine(seed, item.createdAt);
    seed = combine(seed, item.costUSD.value_or(0.0));
    seed = combine(seed, item.costUSD.has_value());
    seed = combine(seed, item.isFavorite);
    seed = combine(seed, item.fileName);
    seed = combine(seed, item.wish.value_or(QString()));
    seed = combine(seed, item.wish.has_value());
    return seed;
}

QString libraryItemKindLabel(LibraryItemKind kind)
{
    switch (kind) {
    case LibraryItemKind::Wallpaper:
        return QStringLiteral("Wallpaper");
    case LibraryItemKind::DockObject:
        return QStringLiteral("Dock object");
    case LibraryItemKind::ScenePainting:
        return QStringLiteral("Folder & file painting");
    case LibraryItemKind::FrameSwatch:
        return QStringLiteral("Frame");
    case LibraryItemKind::WidgetFrame:
        return QStringLiteral("Widget frame");
    case LibraryItemKind::Badge:
        return QStringLiteral("Badge");
    case LibraryItemKind::TrashObject:
        return QStringLiteral("Trash");
    case LibraryItemKind::MinimizedObject:
        return QStringLiteral("Minimized windows");
    case LibraryItemKind::LivingLoop:
        return QStringLiteral("Living loop");
    }
    return {};
}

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
        return worldName.isEmpty() ? libraryEarlierWorld() : libraryItemKindLabel(kind);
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
    // Searching a lower-case copy is much faster than a case-insensitive search; it only serves
    // while lower-casing keeps every position (some letters lower-case to two characters).
    QString lowered = name.toLower();
    const bool samePositions = lowered.size() == name.size();
    for (const QString &separator : separators) {
        // A separator at the very start cuts nothing: the name after it is the name.
        const qsizetype at = samePositions ? lowered.indexOf(separator)
                                           : name.indexOf(separator, 0, Qt::CaseInsensitive);
        if (at > 0) {
            name.truncate(at);
            lowered.truncate(at);
        }
    }
    name = libraryTrimmedEnds(name, libraryIsSpaceOrPunctuation);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> LibraryItem::promptTitle(const QString &prompt)
{
    const QStringList sentences = prompt.split(QStringLiteral(". "));
    for (const QString &raw : sentences) {
        QString sentence = raw.trimmed();
        sentence.remove(0, libraryLabelLength(sentence));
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
        const QStringList words =
            text.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, kLibraryPromptTitleWords);
        const QString title = libraryTrimmedEnds(words.join(QLatin1Char(' ')),
                                                 libraryIsPunctuation);
        if (title.isEmpty())
            return std::nullopt;
        return libraryCapitalized(title);
    }
    return std::nullopt;
}

} // namespace brivel
