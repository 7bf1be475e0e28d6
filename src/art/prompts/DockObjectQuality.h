// SPDX-License-Identifier: MIT
#pragma once

#include "ai/ImageGenerating.h"

#include <QList>
#include <QString>

#include <optional>

namespace brivel {

/// A named preset for painting sheets of Dock objects: which image model and quality level, how
/// many objects one sheet holds and the smallest cell side in pixels. Equal when all five fields
/// are equal.
struct DockObjectQuality
{
    QString name;  // shown and stored as is
    QString model; // image-model identifier sent with the paint request
    ArtImageRequest::Quality quality = ArtImageRequest::Quality::Medium;
    qint64 objectsPerSheet = 0;
    qint64 cellPixels = 0;

    friend bool operator==(const DockObjectQuality &, const DockObjectQuality &) = default;

    /// The three base presets, in order: "A · current", "B · gpt-image-2.5-sunburst medium",
    /// "C · gpt-image-2.5-sunburst high".
    static QList<DockObjectQuality> basePresets();
    /// Every preset in lookup order: the base presets, their tall variants, then
    /// "Experiment · gpt-image-2.5-sunburst high · 2 × 1024".
    static QList<DockObjectQuality> presets();
    /// "A · current" ("gpt-image-2.5-flare", medium, 24 per sheet, 256-pixel cells): the preset
    /// used when a plan names none, or one that no preset has.
    static DockObjectQuality defaultPreset();

    /// The first preset of `presets()` whose name equals `name` exactly; none when none does.
    static std::optional<DockObjectQuality> lookup(const QString &name);
    /// The same as `lookup`.
    static std::optional<DockObjectQuality> named(const QString &name) { return lookup(name); }

    /// This preset's tall variant (name + " · tall", same model and quality, 2 per sheet,
    /// 1024-pixel cells); none unless it has at least 3 objects per sheet and 768-pixel cells.
    std::optional<DockObjectQuality> tallVariant() const;
    /// 0, 1 or 2: the first base preset with this preset's model and quality; 0 when none has.
    int baseIndex() const;
};

} // namespace brivel
