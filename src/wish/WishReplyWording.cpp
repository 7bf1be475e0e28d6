// SPDX-License-Identifier: MIT
#include "wish/WishReplyWording.h"

#include <QRegularExpression>
#include <QStringList>

#include <utility>

namespace brivel {

namespace {

/// The words a person reads for the part of a world a recipe path changes.
QString partOfWorld(const QString &path)
{
    static const std::pair<const char16_t *, const char16_t *> parts[] = {
        {u"palette", u"the colors"},      {u"typography.clock", u"the clock"},
        {u"typography", u"the fonts"},    {u"icons", u"the icons"},
        {u"grid", u"the icon layout"},    {u"widget", u"the clock"},
        {u"wallpaper", u"the wallpaper"}, {u"ambient", u"the effects"},
        {u"art", u"the painting"},        {u"dock", u"the Dock"},
        {u"name", u"the name"},           {u"mood", u"the mood"},
    };
    for (const auto &[prefix, words] : parts) {
        const QString start = QString::fromUtf16(prefix);
        if (path == start || path.startsWith(start + u'.'))
            return QString::fromUtf16(words);
    }
    return QStringLiteral("the look");
}

bool isCamelCase(const QString &word)
{
    for (qsizetype i = 1; i < word.size(); ++i) {
        if (word.at(i).isUpper() && word.at(i - 1).isLower())
            return true;
    }
    return false;
}

} // namespace

bool WishReplyWording::namesFields(const QString &reply, const QSet<QString> &leafPaths)
{
    QSet<QString> camelParts;
    for (const QString &path : leafPaths) {
        if (path.contains(u'.') && reply.contains(path))
            return true;
        for (const QString &part : path.split(u'.')) {
            if (isCamelCase(part))
                camelParts.insert(part);
        }
    }
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
    for (auto it = word.globalMatch(reply); it.hasNext();) {
        if (camelParts.contains(it.next().captured()))
            return true;
    }
    return false;
}

QString WishReplyWording::summary(const QList<ThemeChange> &changes)
{
    QStringList parts;
    for (const ThemeChange &change : changes) {
        const QString part = partOfWorld(change.path);
        if (!parts.contains(part))
            parts.append(part);
    }
    if (parts.isEmpty())
        return QStringLiteral("I adjusted the look.");
    QString listed = parts.last();
    if (parts.size() > 1)
        listed = parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ")
                 + parts.last();
    return QStringLiteral("I adjusted ") + listed + u'.';
}

QString WishReplyWording::plainReply(const QString &reply, const QList<ThemeChange> &changes,
                                     const QSet<QString> &leafPaths)
{
    if (!changes.isEmpty() && namesFields(reply, leafPaths))
        return summary(changes);
    return reply;
}

} // namespace brivel
