// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/widgets/CalendarFolderChoosing.h"

namespace brivel {

/// A modal folder dialog with the given title.
class DialogCalendarFolderChooser final : public CalendarFolderChoosing
{
public:
    std::optional<QString> chooseFolder(const QString &title) override;
};

} // namespace brivel
