// SPDX-License-Identifier: MIT
#pragma once

#include "items/DesktopItem.h"
#include "items/FileReadError.h"

#include <QList>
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
/// them (numbers by value, case-insensitive, stable). Hidden entries, names starting with "."
/// and entries whose values cannot be read are left out; subfolders are not entered.
/// Stateless; runs on any thread.
class DesktopDirectoryScanner
{
public:
    static DesktopScan scan(const QString &folderPath, const DesktopResourceReading &reader);
};

} // namespace brivel
