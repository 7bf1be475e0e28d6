// SPDX-License-Identifier: MIT
#pragma once

#include "look/DockStyle.h"
#include "style/ThemeColor.h"
#include "recipe/ThemeDock.h"
#include "recipe/ThemeWidget.h"

#include <QImage>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

namespace brivel {

/// A painted widget frame for one world: the bitmap already cropped to the frame and the colour
/// text inside it sits on. Never changed after it is made; shared read-only by every style and
/// view that shows it (hold it as `std::shared_ptr<const WidgetFrameArt>`).
class WidgetFrameArt
{
public:
    /// `centerColor` is the calm panel's colour when a panel is given (text is then laid over
    /// the panel, not the painted pixels), else `measuredCenter`.
    WidgetFrameArt(QString recipeID, QImage image, const ThemeColor &measuredCenter,
                   std::optional<ThemeColor> calmPanel = std::nullopt);

    /// Identity of the recipe the frame was painted for.
    const QString &recipeID() const { return m_recipeID; }
    /// The frame bitmap as painted, at most `heldShorterSide` pixels on its shorter side (the
    /// stored file keeps it whole).
    const QImage &image() const { return m_image; }
    /// The frame is drawn with its shorter side 160 points: three device pixels a point is as
    /// sharp as any screen shows it, where a painting-sized frame would hold megabytes more.
    static constexpr int heldShorterSide = 480;
    /// The size the bitmap is drawn at, in points: scaled so that its shorter side is 160 (a
    /// side below one pixel counts as one).
    QSizeF pointSize() const { return m_pointSize; }
    /// The opaque colour text inside the frame sits on.
    const ThemeColor &centerColor() const { return m_centerColor; }
    /// The panel laid over a busy painted centre; equal to `centerColor()` when set.
    const std::optional<ThemeColor> &calmPanel() const { return m_calmPanel; }
    /// How far in from each edge the painted border reaches, in points of `pointSize()`: where
    /// the picture turns into its calm centre, at most 30 % of the side across. Zero with a calm
    /// panel, which covers everything from a little inside the edge.
    const QMarginsF &borderDepth() const { return m_borderDepth; }

private:
    QString m_recipeID;
    QImage m_image;
    QSizeF m_pointSize;
    ThemeColor m_centerColor;
    std::optional<ThemeColor> m_calmPanel;
    QMarginsF m_borderDepth;
};

/// The shelf a widget frame of `material` borrows from the Dock: the shelf of the same name,
/// and paper for carpet, which has no shelf of its own.
DockShelf shelfForFrameMaterial(WidgetFrameMaterial material);

/// What the desktop widgets need to draw a world's material frame and the text inside it.
/// `textColor` and `secondaryTextColor` are always derived from the other fields (the world's
/// text colours made readable on the painted centre, or on the shelf colour while there is no
/// art); build tokens with `make` and change the art with `withArt` to keep it so.
struct WidgetFrameTokens
{
    WidgetFrameMaterial material = WidgetFrameMaterial::Glass;
    DockStyle shelfStyle; // the world's Dock style with the frame material's shelf
    ThemeColor textPrimary;
    ThemeColor textSecondary;
    std::shared_ptr<const WidgetFrameArt> art; // empty until a frame is painted or loaded
    ThemeColor textColor;
    ThemeColor secondaryTextColor;

    /// Fresh tokens without art: `dock` with its shelf replaced by `shelfForFrameMaterial`, the
    /// palette's two text colours, and the display colours contrasted against the shelf colour.
    static WidgetFrameTokens make(WidgetFrameMaterial material, const DockStyle &dock,
                                  const ThemeColor &textPrimary, const ThemeColor &textSecondary);

    /// A copy carrying `art` (empty removes it) with the display colours recomputed against the
    /// art's centre colour, or the shelf colour without art. The other fields are copied.
    WidgetFrameTokens withArt(std::shared_ptr<const WidgetFrameArt> art) const;

private:
    void updateTextColors();
};

} // namespace brivel
