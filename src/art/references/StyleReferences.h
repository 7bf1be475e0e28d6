// SPDX-License-Identifier: MIT
#pragma once

#include "art/references/StyleReference.h"

#include <QString>

#include <optional>

namespace brivel {

/// Loads the reference pictures that show the image model the wanted look: from `directory`
/// when one is set (the resources are then never consulted), else from the application's own
/// resources (":/references"). Pure value; reads on every call, from any thread.
struct StyleReferences
{
    enum class Kind {
        FolderPaintings,
        DockObjects
    };

    std::optional<QString> directory;

    /// The picture of `kind` as {resource name, file bytes, "image/png"}; none when the file is
    /// missing or cannot be read. Logs nothing.
    std::optional<StyleReference> images(Kind kind) const;

    /// "folder-paintings" or "dock-objects"; the file is this name + ".png".
    static QString resourceName(Kind kind);

    /// The shared instance without a directory.
    static const StyleReferences &standard();
};

} // namespace brivel
