// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

#include <QMimeType>
#include <QString>

#include <array>
#include <optional>

namespace brivel {

/// The kinds of icon the program paints and draws: file kinds plus the Dock's Trash (empty and
/// full), Downloads and Applications tiles. Keys the artwork's icon maps; its JSON form is the raw
/// string (`rawValue`), read back with `enumFromRawValue<IconCategory>` (case-sensitive, none for
/// any other text). Declaration order is the iteration order of `allIconCategories()`.
enum class IconCategory {
    Folder,
    Document,
    Pdf,
    Image,
    Video,
    Audio,
    Archive,
    Code,
    Spreadsheet,
    Presentation,
    PlainText,
    Link,
    Disk,
    Download,
    Application,
    Generic,
    TrashEmpty,
    TrashFull,
    DownloadsFolder,
    ApplicationsFolder,
};

template<>
struct EnumRawValues<IconCategory>
{
    static constexpr std::array values{
        std::pair{IconCategory::Folder, "folder"},
        std::pair{IconCategory::Document, "document"},
        std::pair{IconCategory::Pdf, "pdf"},
        std::pair{IconCategory::Image, "image"},
        std::pair{IconCategory::Video, "video"},
        std::pair{IconCategory::Audio, "audio"},
        std::pair{IconCategory::Archive, "archive"},
        std::pair{IconCategory::Code, "code"},
        std::pair{IconCategory::Spreadsheet, "spreadsheet"},
        std::pair{IconCategory::Presentation, "presentation"},
        std::pair{IconCategory::PlainText, "plainText"},
        std::pair{IconCategory::Link, "link"},
        std::pair{IconCategory::Disk, "disk"},
        std::pair{IconCategory::Download, "download"},
        std::pair{IconCategory::Application, "application"},
        std::pair{IconCategory::Generic, "generic"},
        std::pair{IconCategory::TrashEmpty, "trashEmpty"},
        std::pair{IconCategory::TrashFull, "trashFull"},
        std::pair{IconCategory::DownloadsFolder, "downloadsFolder"},
        std::pair{IconCategory::ApplicationsFolder, "applicationsFolder"},
    };
};

/// Every category, in declaration order.
constexpr std::array<IconCategory, EnumRawValues<IconCategory>::values.size()> allIconCategories()
{
    std::array<IconCategory, EnumRawValues<IconCategory>::values.size()> all{};
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = EnumRawValues<IconCategory>::values[i].first;
    return all;
}

/// The phrase naming what the category's icon shows, as the image model is asked to paint it
/// ("a folder", "an empty wastebasket", …).
QString sheetSubject(IconCategory category);

/// The icon a file shows: `Folder` for a directory (whatever its extension), `Download` for the
/// extensions "download", "crdownload", "part" and "partial" (any case, even without a type),
/// `Generic` without a type, else the category whose listed MIME types the type is or inherits
/// (the nearest such ancestor decides; equally near ones go by category order), else `Generic`.
/// Never yields the four Dock-only categories. Pure; thread-safe.
IconCategory classify(const std::optional<QMimeType> &contentType, bool isDirectory,
                      const QString &extension);

} // namespace brivel
