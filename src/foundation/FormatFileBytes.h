// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

namespace brivel {

/// A size on disk as people read it in a file manager: decimal units (1 KB = 1000 bytes), the
/// largest unit whose rounded value stays under 1000, kilobytes whole, megabytes with one
/// fraction digit and larger units with two, trailing zeros dropped ("1 MB", "12.3 MB",
/// "1.25 GB"). Zero reads "Zero KB", a few bytes "1 byte" / "999 bytes"; the exact byte count is
/// never added. Numbers follow `locale`'s decimal separator and grouping. Any thread.
QString formatFileBytes(qint64 bytes, const QLocale &locale = QLocale());

} // namespace brivel
