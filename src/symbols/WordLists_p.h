// SPDX-License-Identifier: MIT
#pragma once

#include <QSet>
#include <QString>

#include <initializer_list>

namespace brivel {

/// A constant word list as a set for exact lookups (the symbol subsystem's word tools only).
inline QSet<QString> symbolWordSet(std::initializer_list<const char *> words)
{
    QSet<QString> set;
    for (const char *word : words)
        set.insert(QString::fromLatin1(word));
    return set;
}

} // namespace brivel
