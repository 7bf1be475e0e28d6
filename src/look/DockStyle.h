// SPDX-License-Identifier: MIT
#pragma once

#include "look/DockShelfEdgeStyle.h"
#include "style/DockAppIcons.h"
#include "look/SceneFolderTokens.h"
#include "look/SceneVignetteSet.h"
#include "style/ThemeColor.h"
#include "recipe/ThemeDock.h"
#include "look/DockTintColors.h"

#include <QFont>
#include <QString>

#include <memory>
#include <optional>

namespace brivel {

/// A painted material for tile frames and the frame-material shelf: the colours of the world's
/// scene-folder frames, optionally its painted vignettes, and the material's name. Equal when the
/// tokens and names are equal and both refer to the same vignette set (or both to none).
struct DockFrameMaterial
{
    SceneFolderTokens tokens;
    std::shared_ptr<const SceneVignetteSet> paintings; // null: no paintings
    QString name;

    friend bool operator==(const DockFrameMaterial &, const DockFrameMaterial &) = default;
};

/// The Dock part of a world's look, read by every Dock view. Built from a world recipe by the
/// recipe's dock-style mapping, or `standard()`. A plain value: no behaviour beyond the
/// standard style; equal when every field is equal.
struct DockStyle
{
    DockShelf shelf = DockShelf::Glass;
    std::optional<DockFrameMaterial> frameMaterial; // painted frames and the frame-material shelf
    DockShelfEdgeStyle shelfEdge = DockShelfEdgeStyle::Subtle;
    ThemeColor shelfColor; // shelf fill
    ThemeColor trimColor;  // shelf edge, separator and frame outlines
    DockIconFrame iconFrame = DockIconFrame::None;
    ThemeColor frameColor; // icon frames
    DockIndicator indicator = DockIndicator::Dot;
    ThemeColor indicatorColor; // the running-app mark
    ThemeColor accentColor;    // handed to the painted frame around icons
    ThemeColor shadowColor;
    QFont labelFont; // hover labels
    ThemeColor labelTextColor;
    ThemeColor labelFillColor; // hover-label background
    double iconScale = 1.0;    // scales the tile size
    DockAppIcons appIcons;
    DockTintColors tintColors;

    friend bool operator==(const DockStyle &, const DockStyle &) = default;

    /// The style of a Dock without a world: a dark translucent glass shelf ("#3A3A3CB3") with a
    /// subtle edge and "#FFFFFF66" trims, no icon frames ("#FFFFFF33"), white dot indicators,
    /// accent "#0A84FF", shadow "#000000BF", 13-point medium labels in the system font, white
    /// on "#1F1F21EB", icon scale 1, framed gold app icons at 0.45 and black/white/white tint
    /// colours. Built on first use and shared; safe to call from any thread.
    static const DockStyle &standard();
};

} // namespace brivel
