// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/DesktopItem.h"
#include "look/DesktopStyle.h"
#include "folders/FolderLook.h"
#include "look/ThemedIcon.h"

#include <QRectF>

#include <optional>

class QPainter;

namespace brivel {

/// The shape a desktop icon's picture sits on.
struct DesktopIconPlate
{
    bool isCircle = false;
    double cornerRadius = 0; // of the rounded rectangle; 0 for a circle
    bool isGlass = false;

    friend bool operator==(const DesktopIconPlate &, const DesktopIconPlate &) = default;
};

/// The picture of one desktop item, decided and drawn alone: a framed scene folder (its tab only
/// for a directory), else the world's picture (untouched), else the icon on the style's plate,
/// else the icon itself, tinted by the style unless the world is painted or the item is an
/// application. A painter value, also used for drag images. Main thread (it reads fonts and
/// images).
struct DesktopIconArtwork
{
    DesktopItem item;
    ThemedIcon icon;
    const DesktopStyle *style = nullptr; // must outlive the value; null draws nothing

    /// True for an item that is an application: a desktop entry, an executable or an AppImage.
    static bool isApplication(const DesktopItem &item);
    /// The painted picture the world gives the item, drawn with no plate and no tint; none
    /// when it has none.
    static std::optional<PaintedImage> worldPicture(const DesktopItem &item, const ThemedIcon &icon,
                                                    const DesktopStyle &style);
    /// The plate under the icon; none for no plate.
    static std::optional<DesktopIconPlate> plate(const DesktopItem &item,
                                                 const DesktopStyle &style);
    /// The scene-folder look of an icon that wears the frame: its painting and stand-in, its own
    /// frame tokens or the style's, the world's swatch and the wash of the style's palette. None
    /// for an icon without the frame.
    static std::optional<FolderLook> folderLook(const ThemedIcon &icon, const DesktopStyle &style);
    /// Whether the style's tint applies to the item's icon.
    static bool isTinted(const DesktopItem &item, const DesktopStyle &style);
    /// What `paint` reads of the item, as one text: two items with the same key are drawn alike
    /// with the same icon and style, so they may share one picture.
    static QString itemKey(const DesktopItem &item);

    void paint(QPainter &painter, const QRectF &rect) const;
};

} // namespace brivel
