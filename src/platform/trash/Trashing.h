// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

/// A Trash that items can be moved into. Main thread or any one thread at a time.
class Trashing
{
public:
    virtual ~Trashing() = default;
    /// Moves the file, folder or symbolic link at `path` (a link is moved, never followed) into
    /// the Trash and answers its new path; an empty string when it could not be moved, and then
    /// nothing changed.
    virtual QString moveToTrash(const QString &path) = 0;
};

} // namespace brivel
