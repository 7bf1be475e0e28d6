// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

#include <array>

namespace brivel {

/// Which folders get the world's paintings as their file-manager icons: none, every folder on
/// the Desktop, or only the folders the user picked. Raw values "off", "desktopFolders",
/// "chosenFolders"; declaration order is the listing order.
enum class FileManagerFolderIconMode {
    Off,
    DesktopFolders,
    ChosenFolders
};

template<>
struct EnumRawValues<FileManagerFolderIconMode>
{
    static constexpr std::array values{
        std::pair{FileManagerFolderIconMode::Off, "off"},
        std::pair{FileManagerFolderIconMode::DesktopFolders, "desktopFolders"},
        std::pair{FileManagerFolderIconMode::ChosenFolders, "chosenFolders"}};
};

} // namespace brivel
