// SPDX-License-Identifier: MIT
#include "folders/SceneFolderCoordinator.h"

namespace brivel {

std::optional<QString> SceneFolderCoordinator::optionValue(AppearanceOption option,
                                                           const std::optional<QString> &world,
                                                           const std::optional<QString> &itemKey) const
{
    if (m_appearance) {
        const AppearanceSettings::Layers layers = m_appearance->layers(world, itemKey);
        AppearanceResolution resolved = resolve(option, layers.item, layers.world, layers.global);
        // An empty default means the option has no built-in value; a layer's empty text is a value.
        if (!resolved.source && resolved.value.isEmpty())
            return std::nullopt;
        return std::move(resolved.value);
    }
    if (m_settings) {
        switch (option) {
        case AppearanceOption::FolderStyle:
            return rawValue(m_settings->style());
        case AppearanceOption::ImageFiles:
            return rawValue(m_settings->imageFiles());
        case AppearanceOption::DocumentFiles:
            return rawValue(m_settings->documentFiles());
        case AppearanceOption::PaintsNewScenes:
            return m_settings->paintsNewScenes() ? QStringLiteral("true") : QStringLiteral("false");
        default:
            break;
        }
    }
    const QString fallback = defaultValue(option);
    if (fallback.isEmpty())
        return std::nullopt;
    return fallback;
}

bool SceneFolderCoordinator::showsSceneFolders(const std::optional<QString> &world,
                                               const std::optional<QString> &item) const
{
    if (!m_appearance)
        return !m_settings || m_settings->style() == DesktopFolderStyle::Scene;
    if (optionValue(AppearanceOption::FolderStyle, world, item) != QStringLiteral("scene"))
        return false;
    return optionValue(AppearanceOption::ClassicLook, world, item) != QStringLiteral("true");
}

bool SceneFolderCoordinator::paintsNewScenes(const QString &world) const
{
    return optionValue(AppearanceOption::PaintsNewScenes, world) == QStringLiteral("true");
}

void SceneFolderCoordinator::useLibraryPainting(const QString &path, std::optional<int> pool,
                                                const QString &itemKey, const QString &world)
{
    if (!m_appearance)
        return;
    const QMap<QString, AppearanceOptionTable> items
        = m_appearance->overrides().items.value(world);
    // A picture is pinned to at most one item of a world, so whoever held it before lets go.
    const AppearanceOption pinKind = pool ? AppearanceOption::Painting : AppearanceOption::OwnImage;
    const AppearanceOption otherKind = pool ? AppearanceOption::OwnImage : AppearanceOption::Painting;
    const QString pin = pool ? QString::number(*pool) : path;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (it.key() != itemKey && it->value(pinKind, QString()) == pin && it->contains(pinKind))
            m_appearance->removeOverride(pinKind, world, it.key());
    }
    m_appearance->removeOverride(otherKind, world, itemKey);
    m_appearance->setOverride(pinKind, pin, world, itemKey);
    dropPlacements();
}

} // namespace brivel
