// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/widgets/PhotoPicking.h"

namespace brivel {

/// A modal open dialog for one picture, titled "Choose a picture for the Photo widget.".
class OpenPanelPhotoPicker final : public PhotoPicking
{
public:
    std::optional<QString> pickPhotoPath() override;
};

} // namespace brivel
