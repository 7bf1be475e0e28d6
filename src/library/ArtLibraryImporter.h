// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace brivel {

/// Brings files into the art library.
class ArtLibraryImporter
{
public:
    /// The lowercase hex SHA-256 of the file's contents; none when it cannot be read.
    static std::optional<QString> fileDigest(const QString &path);
};

} // namespace brivel
