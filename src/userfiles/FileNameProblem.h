// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

/// Why a proposed name for a Desktop item is refused; `description()` is the text shown to the
/// user. Equal when the kinds are equal and, for `Taken`, the names too.
struct FileNameProblem
{
    enum class Kind {
        Taken,
        Empty,
        ContainsColon,
        ContainsSlash,
        UnusableCharacter, // a NUL, or text that is not a character: no file name can hold it
        StartsWithDot,
        TooLong,
    };

    Kind kind = Kind::Empty;
    QString name; // the proposed name, for Taken only

    static FileNameProblem taken(const QString &name) { return {Kind::Taken, name}; }
    static FileNameProblem of(Kind kind) { return {kind, QString()}; }

    QString description() const;

    friend bool operator==(const FileNameProblem &, const FileNameProblem &) = default;
};

} // namespace brivel
