// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace brivel {

class FileManager;

/// The base and extension of a file name: the text before and after its last dot when `split`
/// and both are non-empty ("archive.tar.gz" → "archive.tar", "gz"), otherwise the whole name and
/// an empty extension.
std::pair<QString, QString> splitNameAndExtension(const QString &name, bool split);

/// The stem and the first copy number to try for `name`: "Report 4" → ("Report", 5),
/// "Report 0" → ("Report", 2). A name without a space-separated ASCII-decimal suffix, or whose
/// suffix is above 2^63 − 10001 (so the 10000 numbers after it never overflow), gives the whole
/// name and 2.
std::pair<QString, qint64> trailingCopyNumber(const QString &name);

/// The local path (LocalPath's form) of `url` made absolute, cleaned and with its symbolic links
/// resolved; none when it cannot be resolved exactly: not a local file, a NUL in it (the system
/// would resolve a shorter path), or a link loop. Never a shortened or merely cleaned path.
std::optional<QString> resolvedItemPath(const QUrl &url);
std::optional<QString> resolvedItemPath(const QString &path);

/// The first of "<stem> <n>[.<extension>]" for n = `first` … `first` + 9999 at which no item
/// exists in `folder`; none when all are taken. Reads each candidate's own attributes once.
std::optional<QString> freeFileName(const FileManager &files, const QString &folder,
                                    const QString &stem, qint64 first, const QString &extension);

} // namespace brivel
