// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopLayoutSnapshot.h"

#include <QString>

namespace brivel {

/// Reads and writes "desktop-layout.json". `load` never fails: a missing, unreadable, corrupt
/// or unsupported file logs why and gives the empty layout, and the file is left as it is. The
/// first `save` after such a file first copies it to "desktop-layout.corrupt.json" (`-2`, `-3`,
/// … when taken, bytes unchanged), and does not write when that copy fails, so the user's file
/// is never lost. Saves are atomic, pretty-printed with sorted keys. GUI thread.
class DesktopLayoutPersistence
{
public:
    /// The application's support folder's "desktop-layout.json".
    static QString defaultFilePath();

    explicit DesktopLayoutPersistence(QString filePath = defaultFilePath());

    const QString &filePath() const { return m_filePath; }

    DesktopLayoutSnapshot load();
    /// False, with the reason in `error` when given, when nothing was written.
    bool save(const DesktopLayoutSnapshot &snapshot, QString *error = nullptr);

private:
    QString m_filePath;
    bool m_keepsUnusableFile = false; // the file on disk must be copied before it is replaced
};

} // namespace brivel
