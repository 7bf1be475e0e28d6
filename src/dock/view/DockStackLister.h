// SPDX-License-Identifier: MIT
#pragma once

#include "dock/view/DockStackItem.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace brivel {

/// What listing a folder for its stack gave: the items, or why the folder could not be read.
struct DockStackListing
{
    QList<DockStackItem> items;
    std::optional<QString> error; // a short English description; set means the listing failed
    /// The thumbnails of the pictures among the items that could be read, by item URL.
    QHash<QUrl, QImage> thumbnails;

    friend bool operator==(const DockStackListing &, const DockStackListing &) = default;
};

/// Reads a folder for its stack. Stateless and safe on any thread (it is run off the main one).
struct DockStackLister
{
    static constexpr int maxItems = 24;

    /// The folder's direct entries without those whose names start with "." or that vanish
    /// while being read, sorted stably: by date added, newest first, with `sortsByDateAdded`,
    /// else by name as the file manager orders names (case ignored, digit runs by value, the
    /// user's locale); the first `maxItems`, with the thumbnails of its pictures. A
    /// missing, unreadable or non-folder path fails. Paths are in LocalPath's form: every entry
    /// is listed with its exact bytes, a name that is not UTF-8 shown as LocalPath::readable.
    static DockStackListing list(const QString &folderPath, bool sortsByDateAdded);

    /// The item for the entry at `path`; none when the entry no longer exists.
    static std::optional<DockStackItem> entry(const QString &path);
    /// The date the entry at `path` came into its folder: its birth time where the file system
    /// keeps one, else its modification time (a link's target's, else its own); an invalid date
    /// (sorts last) when it has neither.
    static QDateTime dateAdded(const QString &path);
};

} // namespace brivel
