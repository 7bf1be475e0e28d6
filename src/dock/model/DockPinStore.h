// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockPin.h"

#include <QString>

#include <functional>
#include <optional>

namespace brivel {

/// Reads and writes "dock.json", the pinned apps and folders: {"pins": {...}, "version": 1},
/// keys sorted, pretty-printed, written atomically. A file that cannot be used (not JSON, wrong
/// shape, another version, not a regular file, unreadable) is moved aside unchanged as
/// "dock.corrupt.json" (`-2`, `-3`, … when taken: nothing set aside is overwritten). While such
/// a file could not be moved aside it is kept: `save` refuses to replace it until a retried move
/// succeeds, so the user's pins are never overwritten by an import. Logs in the "Dock" category.
/// Main thread; one per app.
class DockPinStore
{
public:
    /// Moves the file at the given path aside and answers the new path; none when it failed, with
    /// the reason in `error` (never null).
    using SetAside = std::function<std::optional<QString>(const QString &path, QString *error)>;

    enum class LoadOutcome {
        Loaded,        // `pins` holds the file's pins
        NothingToKeep, // no file, or a bad one that was set aside
        Unreadable,    // a file that could not be used is still in place: saving is refused
    };
    struct Load
    {
        LoadOutcome outcome = LoadOutcome::NothingToKeep;
        std::optional<DockPinList> pins; // only with Loaded
    };

    static constexpr int currentVersion = 1;

    /// `filePath`: "dock.json" in the app's support folder. `setAside` defaults to
    /// `JsonFileStore::setAsideCorruptFile`; tests inject failures.
    explicit DockPinStore(QString filePath, SetAside setAside = {});

    const QString &filePath() const { return m_filePath; }

    Load load();
    /// The file's pins when it reads whole and of this version; none otherwise. For readers beside
    /// the Dock: nothing is moved aside, written or logged, whatever the file holds.
    std::optional<DockPinList> peek() const;
    /// Writes `pins` as version 1, creating the folder. False with the reason in `error` when the
    /// folder or the file cannot be written, or when an unusable file is still kept in place and
    /// cannot be moved aside now either; the old file is then intact.
    bool save(const DockPinList &pins, QString *error = nullptr);

private:
    bool setAsideFile(); // logs either way
    Load setAsideUnusableFile();

    QString m_filePath;
    SetAside m_setAside;
    bool m_keepsUnusableFile = false;
};

} // namespace brivel
