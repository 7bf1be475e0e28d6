// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>

namespace brivel {

/// The Library's dark, warm palette: a plum-black ground, ivory text and a gold accent. Every
/// Library view draws with these, and so does the Dock's drop outline. Each constant is made once,
/// before first use, and never changes, so any thread may read them. The translucent ones carry
/// their opacity; a view that needs another opacity applies it to the opaque constant.
namespace BrivelColors {

inline QColor brivelColor(int red, int green, int blue, double opacity = 1.0)
{
    QColor colour(red, green, blue);
    colour.setAlphaF(float(opacity));
    return colour;
}

/// The window ground, the backdrop's ground, the outer stop of a picture well.
inline const QColor ink = brivelColor(18, 6, 15);
/// Surfaces: the sidebar and detail panel (at 62 %), the replace panel.
inline const QColor panel = brivelColor(27, 11, 24);
/// The middle stop of a picture well.
inline const QColor well = brivelColor(34, 13, 31);
/// The square behind a world's cover picture.
inline const QColor placeholder = brivelColor(43, 17, 39);
inline const QColor glowPlum = brivelColor(58, 23, 51);
inline const QColor glowWine = brivelColor(85, 32, 63);
/// Window title, group headings, the selected sidebar row's title.
inline const QColor heading = brivelColor(247, 227, 180);
/// The accent.
inline const QColor gold = brivelColor(227, 189, 114);
/// The replace panel's confirming button.
inline const QColor goldDeep = brivelColor(201, 154, 78);
/// The inner stop of a picture well, used at 20 %.
inline const QColor parchment = brivelColor(221, 207, 192);
inline const QColor text = brivelColor(246, 239, 230);
inline const QColor textSecondary = brivelColor(246, 239, 230, 0.78);
inline const QColor textTertiary = brivelColor(246, 239, 230, 0.62);
/// Inner outlines of large pictures and of the replace panel.
inline const QColor goldLine = brivelColor(227, 189, 114, 0.42);
/// Hairlines and rules.
inline const QColor goldHairline = brivelColor(227, 189, 114, 0.2);
inline const QColor fieldFill = brivelColor(246, 239, 230, 0.08);
inline const QColor selectionFill = brivelColor(246, 239, 230, 0.14);
/// A selected tile's shadow; the glow of the Dock's drop outline.
inline const QColor glow = brivelColor(240, 212, 148, 0.28);
/// Tile shadows and the backing circle of a tile's star.
inline const QColor inkShade = brivelColor(18, 6, 15, 0.6);

/// `colour` at `opacity` (0…1) of full, whatever opacity it had.
inline QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(float(opacity));
    return colour;
}

} // namespace BrivelColors
} // namespace brivel
