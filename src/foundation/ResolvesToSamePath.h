// SPDX-License-Identifier: MIT
#pragma once

#include <QUrl>

namespace brivel {

/// Whether two file URLs name the same place. When `first` is a symbolic link it stands for
/// its target (followed to the end; a dangling link names no place, so the answer is false);
/// `second` is taken as it is. Paths are compared cleaned ("." and ".." resolved, repeated and
/// trailing slashes dropped, "/" kept). Reads the file system; any thread.
bool resolvesToSamePath(const QUrl &first, const QUrl &second);

} // namespace brivel
