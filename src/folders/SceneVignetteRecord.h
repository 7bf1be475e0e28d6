// SPDX-License-Identifier: MIT
#pragma once

#include "look/FolderFrameMaterial.h"
#include "folders/SceneVignetteSlicer.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QStringList>

#include <optional>

namespace brivel {

/// What a world's stored "record.json" of folder pictures says: one subject per painted picture,
/// in picture order, the world's own frame material when one was painted, what the pictures
/// cost, the prompt they were painted with, whether folder names steered the plan, and the
/// optional history of the painting (stored side, rejected and repainted scenes, import, set
/// aside and replaced pictures, item keys already seen). Equal field by field.
struct SceneVignetteRecord
{
    QStringList subjects;
    std::optional<FolderFrameMaterial> frame;
    double costUSD = 0;
    QString prompt;
    bool usedFolderNames = false;
    std::optional<qint64> pixels;
    std::optional<QMap<int, SceneVignetteSlicer::CellIssue>> rejected; // scene index → issue
    std::optional<QList<qint64>> retried;
    std::optional<bool> imported;
    std::optional<QList<qint64>> setAside;
    std::optional<QList<qint64>> replaced;
    std::optional<QStringList> seenFolders; // ascending

    friend bool operator==(const SceneVignetteRecord &, const SceneVignetteRecord &) = default;

    /// Absent optionals are left out; null is never written.
    QJsonObject toJson() const;
    /// None when "subjects", "costUSD", "prompt" or "usedFolderNames" is missing or any known
    /// key holds the wrong type (a "rejected" key that is not a decimal index or a value that is
    /// not an issue name included). Unknown keys are ignored.
    static std::optional<SceneVignetteRecord> fromJson(const QJsonValue &json);
};

} // namespace brivel
