// SPDX-License-Identifier: MIT
#include "desktop/widgets/OpenPanelPhotoPicker.h"

#include <QFileDialog>

namespace brivel {

std::optional<QString> OpenPanelPhotoPicker::pickPhotoPath()
{
    const QString path = QFileDialog::getOpenFileName(
        nullptr, m_title, QString(),
        QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.tif *.tiff *.heic)"));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace brivel
