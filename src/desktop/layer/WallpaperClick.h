// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// One completed click on bare wallpaper, as the desktop background view reports it.
struct WallpaperClick
{
    enum class Button {
        Primary,
        Secondary,
        Other
    };

    Button button = Button::Primary;
    int clickCount = 1;        // the click count of the mouse-down
    bool hasModifiers = false; // a modifier key was held
    bool isDrag = false;       // the mouse moved into a marquee before the mouse-up

    friend bool operator==(const WallpaperClick &, const WallpaperClick &) = default;
};

} // namespace brivel
