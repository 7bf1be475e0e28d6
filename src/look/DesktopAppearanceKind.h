// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// Which appearance choices apply to a desktop item: a folder (a directory that is not a
/// package), a picture (image or movie file) or another document. Applications, aliases and
/// symbolic links have no kind (an empty optional where the kind is passed).
enum class DesktopAppearanceKind {
    Folder,
    Image,
    Document
};

} // namespace brivel
