// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include <sys/types.h>

namespace brivel {

struct AtomicFileWriteOptions
{
    /// The new file's permission bits. When empty: those of the regular file it replaces, else
    /// 0666 less the umask.
    std::optional<mode_t> permissions;
    /// Runs on the temporary file's descriptor before any byte is written (to mark it, say).
    /// Answers false, with a reason in `error`, to give the write up.
    std::function<bool(int descriptor, QString *error)> prepare;
    /// False: an existing file (or link) at the path is never replaced; the write then fails.
    bool replaceExisting = true;
};

/// The one way the app writes a file whole: the bytes go to a temporary file beside `path`, which
/// is written, flushed to the disk and closed, every step checked, and only then renamed over
/// `path`; any failure removes the temporary file and leaves `path` as it was. A reader sees the
/// old file or the new one, never half of one, and a write cut short (a full disk, a file-size
/// limit) is reported, never renamed into place. A symbolic link at `path` is replaced itself,
/// never written through. The folder must exist. Returns false with a short reason in `error`
/// (when given); never throws. Any thread.
bool writeFileWhole(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                    const AtomicFileWriteOptions &options = {});

/// Makes `folder` and every folder between `root` and it, where missing, refusing any part below
/// `root` that is a symbolic link or not a folder, so a file written there stays inside `root`.
/// `root` itself is made when missing and trusted as it is. Returns false with a short reason in
/// `error` (when given) when `folder` is not inside `root` or cannot be made; never throws.
bool makeFolderWithin(const QString &root, const QString &folder, QString *error = nullptr);

} // namespace brivel
