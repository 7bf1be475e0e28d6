// SPDX-License-Identifier: MIT
#include "art/references/StyleReferences.h"

#include "foundation/SafePath.h"

#include <QFile>

namespace brivel {

QString StyleReferences::resourceName(Kind kind)
{
    switch (kind) {
    case Kind::FolderPaintings:
        return QStringLiteral("folder-paintings");
    case Kind::DockObjects:
        return QStringLiteral("dock-objects");
    }
    return {};
}

std::optional<StyleReference> StyleReferences::images(Kind kind) const
{
    const QString name = resourceName(kind);
    const QString fileName = name + QStringLiteral(".png");
    const std::optional<QString> path = directory ? SafePath::childPath(*directory, fileName)
                                                  : std::optional<QString>(
                                                      QStringLiteral(":/references/") + fileName);
    if (!path)
        return std::nullopt;

    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A read that stops early would send the model a truncated picture as if it were whole.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return StyleReference{name, bytes, QStringLiteral("image/png")};
}

const StyleReferences &StyleReferences::standard()
{
    static const StyleReferences instance;
    return instance;
}

} // namespace brivel
