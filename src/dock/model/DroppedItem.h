// SPDX-License-Identifier: MIT
#pragma once

#include <QUrl>

namespace brivel {

/// One file dragged onto the Dock, with what the drop logic needs to know of it, read from the
/// file system once when the drag is looked at. Equal when all four fields are equal.
struct DroppedItem
{
    QUrl url; // exactly as the drag delivered it
    /// An installed application: a readable desktop entry inside an applications folder of the
    /// XDG data folders. Any other file, desktop entries elsewhere included, is a document: it
    /// may be opened with an app but is never pinned or launched as one.
    bool isApplication = false;
    bool isFolder = false; // a directory, after following links
    bool isVolume = false; // the root of a mounted file system

    /// The item for `url`. A URL that is not a local file, or a file that cannot be read (gone,
    /// a dangling link), gives every flag false. Never fails.
    static DroppedItem fromURL(const QUrl &url);

    friend bool operator==(const DroppedItem &, const DroppedItem &) = default;
};

} // namespace brivel
