// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// GIO's type, named without its headers, which clash with Qt's.
struct _GDesktopAppInfo;

namespace brivel::DesktopAppInfo {

/// GIO's application info for the desktop entry file at `path`, read the way DesktopEntry::read
/// reads it (a regular .desktop file of bounded size, parsed, nothing run); a new reference the
/// caller unrefs, or null with the reason in `error`.
_GDesktopAppInfo *load(const QString &path, QString *error = nullptr);

} // namespace brivel::DesktopAppInfo
