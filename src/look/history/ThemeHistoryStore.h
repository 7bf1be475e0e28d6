// SPDX-License-Identifier: MIT
#pragma once

#include "look/history/ThemeHistory.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace brivel {

/// The theme history on disk: one pretty-printed, sorted-key JSON file, by default
/// `<support folder>/themes/history.json`. Loading never fails: a missing file gives a fresh
/// history silently; one that cannot be read (its permissions), does not decode ("corrupt"),
/// breaks the history's invariants ("inconsistent") or has a version this build does not take is
/// logged and moved aside as `history.corrupt.json` (`-2`, `-3`, … when taken; a newer one as
/// `history.newer.json`) before the next save can replace it. Saving is atomic. Logs under "Snapshots". Main thread; load and save are synchronous.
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
    /// Where the last load set the stored history aside, when it did.
    const std::optional<QString> &setAsidePath() const { return m_setAsidePath; }

private:
    QString m_filePath;
    mutable std::optional<QString> m_setAsidePath;
};

} // namespace brivel
