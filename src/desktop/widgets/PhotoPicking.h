// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace brivel {

/// Lets the user choose one picture (modal). Main thread.
class PhotoPicking
{
public:
    virtual ~PhotoPicking() = default;
    /// The chosen picture's path, or nothing when the user cancelled.
    virtual std::optional<QString> pickPhotoPath() = 0;
};

} // namespace brivel
