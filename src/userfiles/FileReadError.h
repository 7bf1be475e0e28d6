// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

namespace brivel {

/// Why a folder could not be read: the system's error number (0 when the failure has none), its
/// description as shown to the user, and the error it arose from, when there is one.
struct FileReadError
{
    int errorNumber = 0;
    QString description;
    std::shared_ptr<const FileReadError> underlying;
};

} // namespace brivel
