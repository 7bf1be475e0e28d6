// SPDX-License-Identifier: MIT
#pragma once

#include <QHashFunctions>
#include <QString>
#include <QUrl>

#include <optional>

namespace brivel {

/// One entry of a folder stack. Equal when all five fields are equal; lists of views key it by
/// `url`.
struct DockStackItem
{
    QUrl url;     // the entry's file URL as the listing gave it
    QString name; // the entry's file name
    std::optional<QString>
        contentType;            // MIME type; none when nothing more than "some bytes" is known
    bool isFolder = false;      // a directory (a link to one is not)
    bool isApplication = false; // an app's desktop entry

    friend bool operator==(const DockStackItem &, const DockStackItem &) = default;
};

size_t qHash(const DockStackItem &item, size_t seed = 0) noexcept;

} // namespace brivel
