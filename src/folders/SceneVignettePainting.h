// SPDX-License-Identifier: MIT
#pragma once

#include "folders/SceneVignetteSlicer.h"
#include "recipe/ThemeArt.h"
#include "recipe/ThemePalette.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QMap>
#include <QStringList>

#include <optional>

namespace brivel {

/// The paintings wanted for a world: one per scene text, and a swatch of the frame material when
/// `frameMaterial` is set.
struct SceneVignetteRequest
{
    QString recipeID;
    QString worldName;
    ThemeArt art;
    ThemePalette palette;
    QStringList subjects;
    std::optional<QString> frameMaterial;

    friend bool operator==(const SceneVignetteRequest &, const SceneVignetteRequest &) = default;
};

/// The usable paintings in ascending scene order with the scene index of each, the first sheet's
/// prompt, the cost, why scenes were rejected (first painting, or a repeat across sheets), the
/// scenes painted again, every sheet as delivered and the swatch.
struct SceneVignettePaintResult
{
    QList<QImage> vignettes;
    QList<int> cells;
    QString prompt;
    double costUSD = 0;
    QMap<int, SceneVignetteSlicer::CellIssue> issues;
    QList<int> retried;
    QList<QByteArray> sheets;
    std::optional<QImage> swatch;
};

/// Paints a world's folder pictures; the coordinator holds one, tests inject fakes.
class SceneVignettePainting
{
public:
    virtual ~SceneVignettePainting() = default;
    /// Fails only with ImageGenerationError.
    virtual QCoro::Task<SceneVignettePaintResult> paint(SceneVignetteRequest request) = 0;
};

} // namespace brivel
