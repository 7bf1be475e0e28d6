// SPDX-License-Identifier: MIT
#include "desktop/widgets/DialogCalendarFolderChooser.h"

#include <QFileDialog>

namespace brivel {

std::optional<QString> DialogCalendarFolderChooser::chooseFolder(const QString &title)
{
    const QString path = QFileDialog::getExistingDirectory(nullptr, title);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace brivel
