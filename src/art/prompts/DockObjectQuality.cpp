// SPDX-License-Identifier: MIT
#include "art/prompts/DockObjectQuality.h"

namespace brivel {

QList<DockObjectQuality> DockObjectQuality::basePresets()
{
    using Quality = ArtImageRequest::Quality;
    // The names are stored in symbol plans: U+00B7 middle dots, exactly as written here.
    return {
        {QStringLiteral("A \u00B7 current"), QStringLiteral("gpt-image-2.5-flare"), Quality::Medium,
         24, 256},
        {QStringLiteral("B \u00B7 gpt-image-2.5-sunburst medium"),
         QStringLiteral("gpt-image-2.5-sunburst"), Quality::Medium, 4, 768},
        {QStringLiteral("C \u00B7 gpt-image-2.5-sunburst high"),
         QStringLiteral("gpt-image-2.5-sunburst"), Quality::High, 4, 768},
    };
}

QList<DockObjectQuality> DockObjectQuality::presets()
{
    const QList<DockObjectQuality> bases = basePresets();
    QList<DockObjectQuality> all = bases;
    for (const DockObjectQuality &base : bases) {
        if (const std::optional<DockObjectQuality> tall = base.tallVariant())
            all.append(*tall);
    }
    all.append(
        {QStringLiteral("Experiment \u00B7 gpt-image-2.5-sunburst high \u00B7 2 \u00D7 1024"),
         QStringLiteral("gpt-image-2.5-sunburst"), ArtImageRequest::Quality::High, 2, 1024});
    return all;
}

DockObjectQuality DockObjectQuality::defaultPreset()
{
    return basePresets().front();
}

std::optional<DockObjectQuality> DockObjectQuality::lookup(const QString &name)
{
    for (const DockObjectQuality &preset : presets()) {
        if (preset.name == name)
            return preset;
    }
    return std::nullopt;
}

std::optional<DockObjectQuality> DockObjectQuality::tallVariant() const
{
    if (objectsPerSheet < 3 || cellPixels < 768)
        return std::nullopt;
    return DockObjectQuality{name + QStringLiteral(" \u00B7 tall"), model, quality, 2, 1024};
}

int DockObjectQuality::baseIndex() const
{
    const QList<DockObjectQuality> bases = basePresets();
    for (int index = 0; index < bases.size(); ++index) {
        if (bases.at(index).model == model && bases.at(index).quality == quality)
            return index;
    }
    return 0;
}

} // namespace brivel
