// SPDX-License-Identifier: MIT
#pragma once

#include "engine/history/ThemeHistory.h"

#include <QDateTime>
#include <QString>

namespace brivel {

/// The theme history on disk: one pretty-printed, sorted-key JSON file, by default
/// `<support folder>/themes/history.json`. Loading never fails: a missing file gives a fresh
/// history silently; an unreadable one is logged and left in place; one that does not decode
/// ("corrupt") or breaks the history's invariants ("inconsistent") is logged and moved aside as
/// `history.corrupt.json` (`-2`, `-3`, … when taken) so the next save cannot destroy it. Saving
/// is atomic. Logs under "Snapshots". Main thread; load and save are synchronous.
class ThemeHistoryStore
{
public:
    /// `<support folder>/themes/history.json`.
    static QString defaultFilePath();

    explicit ThemeHistoryStore(QString filePath = defaultFilePath());

    const QString &filePath() const { return m_filePath; }

    /// The stored history, or a fresh one (`defaultRecipe`, created at `now`) when there is no
    /// usable file.
    ThemeHistory load(const ThemeRecipe &defaultRecipe,
                      const QDateTime &now = QDateTime::currentDateTimeUtc()) const;
    /// Writes `history` whole, atomically, creating the folder. False after logging the reason
    /// (the file is then unchanged); never throws.
    bool save(const ThemeHistory &history) const;

private:
    QString m_filePath;
};

} // namespace brivel
