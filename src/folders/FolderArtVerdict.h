// SPDX-License-Identifier: MIT
#pragma once

#include "folders/FolderArtCheck.h"

#include <QList>
#include <QSet>

namespace brivel {

/// What the folder art check found for one world: how many paintings its set held, which of
/// them are set aside, and their prints, compared against when other worlds are checked.
/// Kept in memory until the app quits.
struct FolderArtVerdict
{
    int count = 0;
    QSet<int> rejected;
    QList<FolderArtCheck::Thumbnail> prints;

    friend bool operator==(const FolderArtVerdict &, const FolderArtVerdict &) = default;
};

/// What a check worked out off the main thread: the verdict, and the indexes it found not to be
/// the world's own before the record's set-aside indexes were added.
struct ArtCheckResult
{
    FolderArtVerdict verdict;
    QSet<int> found;

    friend bool operator==(const ArtCheckResult &, const ArtCheckResult &) = default;
};

} // namespace brivel
