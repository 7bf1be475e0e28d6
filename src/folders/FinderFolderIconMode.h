// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

#include <array>

namespace brivel {

/// Which folders get the world's paintings as their file-manager icons: none, every folder on
/// the Desktop, or only the folders the user picked. Raw values "off", "desktopFolders",
/// "chosenFolders"; declaration order is the listing order.
enum class FinderFolderIconMode { Off, DesktopFolders, ChosenFolders };

template<>
struct EnumRawValues<FinderFolderIconMode>
{
    static constexpr std::array values{
        std::pair{FinderFolderIconMode::Off, "off"},
        std::pair{FinderFolderIconMode::DesktopFolders, "desktopFolders"},
        std::pair{FinderFolderIconMode::ChosenFolders, "chosenFolders"}};
};

} // namespace brivel
