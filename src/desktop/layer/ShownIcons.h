// SPDX-License-Identifier: MIT
#pragma once

#include "look/ThemedIcon.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

namespace brivel {

/// The icon each Desktop file last showed, per world, so an icon keeps its picture while a new
/// one resolves. Main thread; one instance, built by the composition.
class ShownIcons final
{
public:
    /// A world (none: no world) and a Desktop item's file URL; both fields tell entries apart.
    struct Key
    {
        std::optional<QString> world;
        QUrl url;

        friend bool operator==(const Key &, const Key &) = default;
    };

    const QHash<Key, ThemedIcon> &icons() const { return m_icons; }

    /// The icon stored for the key, or none.
    std::optional<ThemedIcon> lookup(const std::optional<QString> &world, const QUrl &url) const;
    void store(const std::optional<QString> &world, const QUrl &url, const ThemedIcon &icon);
    /// Keeps only the entries whose file is in `urls`, for every world at once.
    void retain(const QSet<QUrl> &urls);

private:
    QHash<Key, ThemedIcon> m_icons;
};

size_t qHash(const ShownIcons::Key &key, size_t seed = 0);

} // namespace brivel
