// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace brivel {

/// Lets the user pick a folder (modal). Main thread.
class CalendarFolderChoosing
{
public:
    virtual ~CalendarFolderChoosing() = default;
    /// The chosen folder's path, or nothing when the user cancelled.
    virtual std::optional<QString> chooseFolder(const QString &title) = 0;
};

} // namespace brivel
