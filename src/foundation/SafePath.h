// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace brivel::SafePath {

/// True when `name` can only ever name one entry directly inside a folder: non-empty, not "." or
/// "..", no '/', '\\' or control character (U+0000–U+001F, U+007F), at most 255 bytes in UTF-8.
/// A leading dot is allowed; whether hidden files are welcome is the caller's call. Names that come
/// from outside (ids, file names from a plan or a download) must pass this: readers treat a name
/// that fails as missing, writers refuse it.
bool isSafeComponent(const QString &name);

/// True when `text` is exactly `length` characters of 0-9 and a-f.
bool isLowerHex(const QString &text, qsizetype length);

/// True for a recipe id: exactly 64 lowercase hex characters.
bool isRecipeId(const QString &id);

/// `folder` + "/" + `component` when the component is safe; std::nullopt when it is not, or when
/// `folder` is empty (an empty folder would otherwise put the child at the file-system root).
std::optional<QString> childPath(const QString &folder, const QString &component);

/// `path` made absolute (against the current directory), cleaned, with every symbolic link
/// resolved the way the kernel would follow it, also when its last parts do not exist yet
/// (a dangling link is followed to its target). Empty when it cannot be resolved: empty input, an
/// embedded NUL, or a symbolic-link loop.
QString resolvedPath(const QString &path);

/// True when `path` is `folder` itself or lies inside it, after resolvedPath() on both: a sibling
/// such as "Desktop2" is not inside "Desktop", and a link inside the folder that points elsewhere
/// is not inside. False when either cannot be resolved.
bool isSameOrInside(const QString &folder, const QString &path);

} // namespace brivel::SafePath
