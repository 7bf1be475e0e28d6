// SPDX-License-Identifier: MIT
#pragma once

// Saved worlds made in tests, shared by the worlds test files.

#include "recipe/World.h"

#include <QPainter>
#include <QUuid>
#include <QWidget>

#include <optional>

namespace brivel::test {

/// A saved world named `name` (its recipe named so too, hence its own recipe identifier), last
/// used `minutes` after 2025-01-02T03:04:05Z.
inline World savedWorld(const QString &name, std::optional<QString> wish = std::nullopt,
                        int minutes = 0)
{
    World world;
    world.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    world.recipe = ThemeRecipe::defaultRecipe();
    world.recipe.name = name;
    world.recipeID = World::computeRecipeID(world.recipe);
    world.name = name;
    world.wish = std::move(wish);
    world.createdAt = QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC);
    world.lastUsedAt = world.createdAt.addSecs(60 * minutes);
    return world;
}

/// `view` drawn at `ratio` on the window background; kept as "<stem>-<name>.png" when the
/// environment variable `stemVariable` names a file stem.
inline QImage shotOnWindow(QWidget &view, double ratio, const char *stemVariable, const char *name)
{
    QImage image(view.size() * ratio, QImage::Format_RGBA8888_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(view.palette().color(QPalette::Window));
    QPainter painter(&image);
    view.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    if (const QByteArray out = qgetenv(stemVariable); !out.isEmpty())
        image.save(QString::fromUtf8(out) + QLatin1Char('-') + QLatin1String(name)
                   + QStringLiteral(".png"));
    return image;
}

} // namespace brivel::test
