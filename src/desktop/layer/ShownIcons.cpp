// SPDX-License-Identifier: MIT
#include "desktop/layer/ShownIcons.h"

namespace brivel {

std::optional<ThemedIcon> ShownIcons::lookup(const std::optional<QString> &world,
                                             const QUrl &url) const
{
    const auto found = m_icons.constFind(Key{world, url});
    if (found == m_icons.cend())
        return std::nullopt;
    return *found;
}

void ShownIcons::store(const std::optional<QString> &world, const QUrl &url, const ThemedIcon &icon)
{
    m_icons.insert(Key{world, url}, icon);
}

void ShownIcons::retain(const QSet<QUrl> &urls)
{
    m_icons.removeIf([&](const auto &entry) { return !urls.contains(entry.key().url); });
}

size_t qHash(const ShownIcons::Key &key, size_t seed)
{
    // No world and an empty world name are different keys, so the presence is hashed too.
    return qHashMulti(seed, key.world.has_value(), key.world.value_or(QString()), key.url);
}

} // namespace brivel
