// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// The user's answer to a replace question: replace (and whether to stop asking), or cancel.
struct LibraryReplaceDecision
{
    enum class Kind {
        Replace,
        Cancel
    };

    Kind kind = Kind::Cancel;
    /// Only meaningful with `Replace`.
    bool dontAskAgain = false;

    static LibraryReplaceDecision replace(bool dontAskAgain)
    {
        return {Kind::Replace, dontAskAgain};
    }
    static LibraryReplaceDecision cancel() { return {}; }

    friend bool operator==(const LibraryReplaceDecision &,
                           const LibraryReplaceDecision &) = default;
};

} // namespace brivel
