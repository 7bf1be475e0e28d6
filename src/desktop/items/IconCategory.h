// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/RecipeCoding.h"

#include <QString>

#include <array>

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

} // namespace brivel
