// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/DesktopItem.h"
#include "userfiles/FileReadError.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace brivel {

class DesktopResourceReading;

/// One read of a folder: its items, or why it could not be listed.
struct DesktopScan
{
    QList<DesktopItem> items;
    std::optional<FileReadError> error; // set: the listing failed and `items` is empty
};

/// Reads a folder's direct children into items sorted by file name as a file manager sorts
/// them (numbers by value, case-insensitive; names alike in that order by their URL, so a listing
/// never depends on the order the file system keeps). Hidden entries, names starting with "."
/// and entries whose values cannot be read are left out; subfolders are not entered.
/// Stateless; runs on any thread.
class DesktopDirectoryScanner
{
public:
    static DesktopScan scan(const QString &folderPath, const DesktopResourceReading &reader);
    /// `items`, a former scan of `folderPath`, with the entries named in `changedNames` read
    /// again: each is dropped, and put back where it sorts if it is there now. The result is the
    /// scan of the folder as it is, provided no other entry changed since `items` was read.
    static QList<DesktopItem> update(const QString &folderPath, QList<DesktopItem> items,
                                     const QSet<QString> &changedNames,
                                     const DesktopResourceReading &reader);
};

} // namespace brivel
