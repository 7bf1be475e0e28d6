// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ArtAnalysis.h"
#include "style/IconCategory.h"
#include "foundation/PaintedImage.h"

#include <QImage>
#include <QMap>
#include <QMutex>
#include <QString>

#include <functional>

namespace brivel {

/// What was painted for a world: the wallpaper, one icon bitmap per kind of desktop item that
/// was painted, and the wallpaper's colour analysis. Built once by the art pipeline (or from the
/// art cache) and never changed; shared by reference (`std::shared_ptr<const ThemeArtwork>`),
/// never compared by value. Safe to read from any thread.
///
/// The painting is the one part it may stop holding: a shown world needs it only to make the
/// screens' pictures again, and a painting that can be read again from where it is kept is let
/// go once they are made (`letGoOfWallpaper`).
class ThemeArtwork
{
public:
    /// Reads the painting again from where it is kept; null when it can no longer be read.
    /// Called from any thread.
    using PaintingReader = std::function<QImage()>;

    /// Stores the four inputs and prepares `iconImages()`: for every icon, the same bitmap as a
    /// drawable image of 128 × 128 device-independent pixels (its own pixel size kept) with the
    /// painted object's bounds, measured at alpha threshold 24, attached. `readAgain`, when
    /// given, reads `wallpaper` again once it has been let go.
    ThemeArtwork(const QString &id, const QImage &wallpaper,
                 const QMap<IconCategory, QImage> &icons, const ArtAnalysis &analysis,
                 PaintingReader readAgain = {});

    ThemeArtwork(const ThemeArtwork &) = delete;
    ThemeArtwork &operator=(const ThemeArtwork &) = delete;

    /// The side, in device-independent pixels, at which every icon image is drawn.
    static constexpr int iconSide = 128;
    /// The alpha (0…255) from which a pixel counts as part of a painted icon's object.
    static constexpr int iconAlphaThreshold = 24;

    /// The art identifier the art cache keeps this painting under.
    const QString &id() const { return m_id; }
    /// The painting: the one held, or once let go, the one read again (a decode of tens of
    /// milliseconds each time, not held; null when it can no longer be read).
    QImage wallpaper() const;
    /// Stops holding the painting when it can be read again; nothing otherwise.
    void letGoOfWallpaper() const;
    /// Whether the painting is held rather than read again when asked for.
    bool holdsWallpaper() const;
    /// The painted icons; kinds that were not painted have no entry.
    const QMap<IconCategory, QImage> &icons() const { return m_icons; }
    const ArtAnalysis &analysis() const { return m_analysis; }
    /// Exactly the keys of `icons()`, each a ready-to-draw image with its measured bounds.
    const QMap<IconCategory, PaintedImage> &iconImages() const { return m_iconImages; }

private:
    QString m_id;
    mutable QMutex m_wallpaperLock;
    mutable QImage m_wallpaper; // null once let go
    PaintingReader m_readAgain;
    QMap<IconCategory, QImage> m_icons;
    ArtAnalysis m_analysis;
    QMap<IconCategory, PaintedImage> m_iconImages;
};

} // namespace brivel
