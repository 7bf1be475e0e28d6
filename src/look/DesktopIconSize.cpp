// SPDX-License-Identifier: MIT
#include "look/DesktopIconSize.h"

namespace brivel {

std::optional<double> iconPoints(DesktopIconSize size)
{
    switch (size) {
    case DesktopIconSize::Small:
        return 48;
    case DesktopIconSize::Large:
        return 128;
    case DesktopIconSize::ExtraLarge:
        return 160;
    case DesktopIconSize::Standard:
    case DesktopIconSize::Showcase:
        break;
    }
    return std::nullopt;
}

LabelPlacement labelPlacement(DesktopNameVisibility names)
{
    switch (names) {
    case DesktopNameVisibility::Always:
        return LabelPlacement::Below;
    case DesktopNameVisibility::OnHover:
        return LabelPlacement::OnHover;
    case DesktopNameVisibility::Never:
        return LabelPlacement::Hidden;
    }
    return LabelPlacement::OnHover;
}

} // namespace brivel
