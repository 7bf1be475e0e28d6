// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace brivel {

/// What the "library" call is asked to do; sent as "list", "upload" or "download".
enum class LibraryOperation {
    list,
    upload,
    download
};

QString rawValue(LibraryOperation operation);

/// The answer of "library": the stored names (for list) or asked name → signed URL text (for
/// upload and download). Read only.
struct LibraryAnswer
{
    std::optional<QStringList> names;
    std::optional<QMap<QString, QString>> links;

    friend bool operator==(const LibraryAnswer &, const LibraryAnswer &) = default;

    /// None when "names" is not an array of strings or "links" not an object of strings (either
    /// may be missing or null).
    static std::optional<LibraryAnswer> fromJson(const QJsonValue &json);
};

} // namespace brivel
