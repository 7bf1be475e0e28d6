// SPDX-License-Identifier: MIT
#include "wish/LocalWishCommands.h"

#include "foundation/Graphemes.h"

#include <QSet>

namespace brivel {
namespace {

using namespace Qt::StringLiterals;

const QSet<QString> &undoPhrases()
{
    static const QSet<QString> phrases{u"undo"_s,        u"undo that"_s, u"undo it"_s,
                                       u"put it back"_s, u"go back"_s,   u"revert"_s,
                                       u"revert that"_s, u"back"_s,      u"previous"_s,
                                       u"never mind"_s,  u"nevermind"_s};
    return phrases;
}

const QSet<QString> &redoPhrases()
{
    static const QSet<QString> phrases{u"redo"_s, u"redo that"_s};
    return phrases;
}

const QSet<QString> &resetPhrases()
{
    static const QSet<QString> phrases{
        u"reset"_s,      u"reset it"_s, u"reset desktop"_s,    u"reset my desktop"_s,
        u"start over"_s, u"original"_s, u"back to original"_s, u"restore original"_s};
    return phrases;
}

// Each padded with a space on both sides, so a phrase matches only as whole words.
const QStringList &bringToLifePhrases()
{
    static const QStringList phrases = [] {
        const QStringList plain{
            u"bring it to life"_s,     u"bring this to life"_s,     u"bring to life"_s,
            u"make it alive"_s,        u"make it come alive"_s,     u"come alive"_s,
            u"make it living"_s,       u"make it a living world"_s, u"living world"_s,
            u"animate it"_s,           u"animate this"_s,           u"animate the wallpaper"_s,
            u"animate my wallpaper"_s, u"make it move"_s,           u"make the wallpaper move"_s};
        QStringList padded;
        for (const QString &phrase : plain)
            padded.append(u' ' + phrase + u' ');
        return padded;
    }();
    return phrases;
}

const QSet<QString> &motionVerbs()
{
    static const QSet<QString> verbs{
        u"wave"_s,    u"ripple"_s, u"flutter"_s, u"flicker"_s, u"move"_s, u"drift"_s,   u"sway"_s,
        u"breathe"_s, u"fall"_s,   u"glow"_s,    u"blow"_s,    u"flow"_s, u"shimmer"_s, u"swirl"_s,
        u"rain"_s,    u"snow"_s,   u"dance"_s,   u"twinkle"_s, u"roll"_s, u"rise"_s};
    return verbs;
}

} // namespace

QString LocalWishCommands::normalizedCharacter(char32_t scalar)
{
    if (scalar == U' ' || QChar::isLetter(scalar))
        return QString::fromUcs4(&scalar, 1);
    return u" "_s;
}

QStringList LocalWishCommands::normalizedWords(const QString &text)
{
    QString letters;
    for (const char32_t scalar : nfc(text).toLower().toUcs4())
        letters += normalizedCharacter(scalar);
    return letters.split(u' ', Qt::SkipEmptyParts);
}

QString LocalWishCommands::normalized(const QString &text)
{
    return normalizedWords(text).join(u' ');
}

std::optional<ResolvedWish> LocalWishCommands::matchBringToLife(const QString &normalized)
{
    const QString padded = u' ' + normalized + u' ';
    for (const QString &phrase : bringToLifePhrases()) {
        if (padded.contains(phrase))
            return ResolvedWish::bringToLife();
    }
    const QStringList words = normalized.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 4)
        return std::nullopt;
    if (words.at(0) == u"make"_s && words.at(1) == u"the"_s && motionVerbs().contains(words.last()))
        return ResolvedWish::bringToLife(normalized);
    return std::nullopt;
}

std::optional<ResolvedWish> LocalWishCommands::resolve(const QString &wish)
{
    const QString text = normalized(wish);
    if (std::optional<ResolvedWish> bringToLife = matchBringToLife(text))
        return bringToLife;
    if (undoPhrases().contains(text))
        return ResolvedWish::undo();
    if (redoPhrases().contains(text))
        return ResolvedWish::redo();
    if (resetPhrases().contains(text))
        return ResolvedWish::reset();
    return std::nullopt;
}

} // namespace brivel
