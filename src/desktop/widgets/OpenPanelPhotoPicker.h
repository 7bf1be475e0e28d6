// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/widgets/PhotoPicking.h"

#include <QString>

namespace brivel {

/// A modal open dialog for one picture file, titled `title` ("Choose a picture for the Photo
/// widget." unless given).
class OpenPanelPhotoPicker final : public PhotoPicking
{
public:
    explicit OpenPanelPhotoPicker(
        QString title = QStringLiteral("Choose a picture for the Photo widget."))
        : m_title(std::move(title))
    {
    }

    std::optional<QString> pickPhotoPath() override;

private:
    QString m_title;
};

} // namespace brivel
