// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ArtAnalysis.h"
#include "style/IconCategory.h"
#include "foundation/PaintedImage.h"

#include <QImage>
#include <QMap>
#include <QString>

namespace brivel {

/// What was painted for a world: the wallpaper, one icon bitmap per kind of desktop item that
/// was painted, and the wallpaper's colour analysis. Built once by the art pipeline (or from the
/// art cache) and never changed; shared by reference (`std::shared_ptr<const ThemeArtwork>`),
/// never compared by value. Safe to read from any thread.
class ThemeArtwork
{
public:
    /// Stores the four inputs and prepares `iconImages()`: for every icon, the same bitmap as a
    /// drawable image of 128 × 128 device-independent pixels (its own pixel size kept) with the
    /// painted object's bounds, measured at alpha threshold 24, attached.
    ThemeArtwork(const QString &id, const QImage &wallpaper,
                 const QMap<IconCategory, QImage> &icons, const ArtAnalysis &analysis);

    ThemeArtwork(const ThemeArtwork &) = delete;
    ThemeArtwork &operator=(const ThemeArtwork &) = delete;

    /// The side, in device-independent pixels, at which every icon image is drawn.
    static constexpr int iconSide = 128;
    /// The alpha (0…255) from which a pixel counts as part of a painted icon's object.
    static constexpr int iconAlphaThreshold = 24;

    /// The art identifier the art cache keeps this painting under.
    const QString &id() const { return m_id; }
    const QImage &wallpaper() const { return m_wallpaper; }
    /// The painted icons; kinds that were not painted have no entry.
    const QMap<IconCategory, QImage> &icons() const { return m_icons; }
    const ArtAnalysis &analysis() const { return m_analysis; }
    /// Exactly the keys of `icons()`, each a ready-to-draw image with its measured bounds.
    const QMap<IconCategory, PaintedImage> &iconImages() const { return m_iconImages; }

private:
    QString m_id;
    QImage m_wallpaper;
    QMap<IconCategory, QImage> m_icons;
    ArtAnalysis m_analysis;
    QMap<IconCategory, PaintedImage> m_iconImages;
};

} // namespace brivel
