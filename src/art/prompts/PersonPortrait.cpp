// SPDX-License-Identifier: MIT
#include "art/prompts/PersonPortrait.h"

#include <QCryptographicHash>
#include <QSet>

#include <initializer_list>

namespace brivel {

QString PersonPortrait::fingerprint() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(jpeg);
    hash.addData(rawValue(role).toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

QString PersonPortrait::description() const
{
    return QStringLiteral("PersonPortrait(") + rawValue(role) + QStringLiteral(", photo redacted)");
}

namespace {

struct WishRefusalList
{
    std::initializer_list<const char *> terms;
    const char *message;
};

// The order decides which message a wish that hits several lists gets.
const WishRefusalList kWishRefusalLists[] = {
    {{"nude", "naked", "nsfw", "topless", "lingerie", "sexy", "erotic", "seductive", "undressed",
      "bikini"},
     "Zir Oz Ar Ur only paints you fully clothed. Try another wish, or turn Zir Oz Ar Ur off."},
    {{"dead", "corpse", "killed", "murdered", "beheaded", "executed", "hanged", "bloody", "gore",
      "tortured", "wounded"},
     "Zir Oz Ar Ur won't paint you hurt. Try another moment, or turn Zir Oz Ar Ur off."},
    {{"passport", "driver's license", "drivers license", "id card", "identity card", "mugshot",
      "deepfake"},
     "Zir Oz Ar Ur paints you into worlds, not documents or impersonations. Try another wish."},
};

QSet<QString> wishWordsOf(const QString &lowered)
{
    // Only the plain apostrophe joins letters into one word; a typographic one separates.
    QSet<QString> words;
    QString word;
    for (const char32_t c : lowered.toUcs4()) {
        if (QChar::isLetter(c) || c == U'\'') {
            word.append(QString::fromUcs4(&c, 1));
        } else if (!word.isEmpty()) {
            words.insert(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.insert(word);
    return words;
}

} // namespace

std::optional<QString> PersonPortrait::checkWish(const QString &wish)
{
    const QString lowered = wish.toLower();
    const QSet<QString> words = wishWordsOf(lowered);
    for (const WishRefusalList &list : kWishRefusalLists) {
        for (const char *term : list.terms) {
            const QString text = QString::fromUtf8(term);
            const bool matches = text.contains(u' ') ? lowered.contains(text)
                                                     : words.contains(text);
            if (matches)
                return QString::fromUtf8(list.message);
        }
    }
    return std::nullopt;
}

QDebug operator<<(QDebug debug, const PersonPortrait &portrait)
{
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << portrait.description();
    return debug;
}

} // namespace brivel
