// SPDX-License-Identifier: MIT
#pragma once

#include "living/LivingLightGlow.h"

#include <QList>
#include <QString>

namespace brivel {

/// The glows of each world, one file per recipe id: `<root>/<recipeID>.json` =
/// {"glows": [{"effect", "radius", "x", "y"}, …], "version": 1}, written atomically. A recipe id
/// that is not 64 lowercase hex is refused by `save` (nothing written) and reads as no glows. A
/// file that does not decode is moved aside as "<recipeID>.corrupt.json" on reading, so the next
/// save never replaces it. Never throws; any thread, one store per root.
class LivingLightStore
{
public:
    /// "living-light" in the support folder.
    LivingLightStore();
    explicit LivingLightStore(QString root);

    const QString &root() const { return m_root; }

    /// The world's glows in the order they were added; empty when there are none or the file is
    /// missing, refused or unreadable.
    QList<LivingLightGlow> load(const QString &recipeID) const;
    /// False (logged) when the id is refused or the write failed.
    bool save(const QString &recipeID, const QList<LivingLightGlow> &glows) const;

private:
    QString m_root;
};

} // namespace brivel
