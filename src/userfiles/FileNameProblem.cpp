// SPDX-License-Identifier: MIT
#include "userfiles/FileNameProblem.h"

namespace brivel {

QString FileNameProblem::description() const
{
    switch (kind) {
    case Kind::Taken:
        return QStringLiteral("The name \u201C") + name
               + QStringLiteral("\u201D is already taken. Please choose a different name.");
    case Kind::Empty:
        return QStringLiteral("Please enter a name.");
    case Kind::ContainsColon:
        return QStringLiteral("Names can\u2019t contain a colon (:).");
    case Kind::ContainsSlash:
        return QStringLiteral("Names can\u2019t contain a slash (/).");
    case Kind::UnusableCharacter:
        return QStringLiteral(
            "Names can\u2019t contain that character. Please choose another name.");
    case Kind::StartsWithDot:
        return QStringLiteral(
            "Names that begin with a dot are hidden. Please choose another name.");
    case Kind::TooLong:
        return QStringLiteral("That name is too long. Please choose a shorter name.");
    }
    return {};
}

} // namespace brivel
