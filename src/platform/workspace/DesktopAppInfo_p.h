// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// GLib's and GIO's types, named without their headers, which clash with Qt's.
struct _GDesktopAppInfo;
struct _GKeyFile;

namespace brivel::DesktopAppInfo {

/// The desktop entry file at `path` parsed as a key file, translations kept: only a regular
/// .desktop file of bounded size is read (a FIFO or a huge file never hangs or floods the
/// caller), nothing of it run. A new reference the caller unrefs, or null with the reason in
/// `error`. Any thread.
_GKeyFile *readKeyFile(const QString &path, QString *error = nullptr);

/// GIO's application info for the desktop entry file at `path`, read the way DesktopEntry::read
/// reads it (readKeyFile, then parsed, nothing run); a new reference the caller unrefs, or null
/// with the reason in `error`.
_GDesktopAppInfo *load(const QString &path, QString *error = nullptr);

} // namespace brivel::DesktopAppInfo
