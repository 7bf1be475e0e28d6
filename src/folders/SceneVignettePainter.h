// SPDX-License-Identifier: MIT
#pragma once

#include "ai/ImageGenerating.h"
#include "art/references/StyleReferences.h"
#include "folders/SceneVignettePainting.h"

#include <QSet>

#include <memory>

namespace brivel {

/// Paints a world's folder pictures four at a time on 2 × 2 sheets of 1024², all sheets at once;
/// each sheet is sliced, its rejected cells painted once more on a fresh sheet, and paintings
/// that repeat one another across sheets are set aside. A swatch of the frame material rides in
/// the spare cell of the last sheet. A plain value; `paint` copies what it needs before it waits.
class SceneVignettePainter final : public SceneVignettePainting
{
public:
    SceneVignettePainter(std::shared_ptr<ImageGenerating> generator, StyleReferences references);

    /// Logs "Scene vignettes: <kept> kept, <rejected> rejected first, <n> painted again".
    /// Throws the first sheet's error, or invalidResponse("No usable scene vignettes"), when
    /// nothing usable was painted; a partial result is a success.
    QCoro::Task<SceneVignettePaintResult> paint(SceneVignetteRequest request) override;

    /// The prompt of one sheet listing `scenes` (and the swatch line for `material`).
    static QString sheetPrompt(const QStringList &scenes, const std::optional<QString> &material,
                               const ThemeArt &art, const ThemePalette &palette);
    /// "Painted 1 more folder picture." / "Painted <n> more folder pictures."
    static QString summaryText(int count);

private:
    std::shared_ptr<ImageGenerating> m_generator;
    StyleReferences m_references;
};

/// 64-bit FNV-1a of the text's UTF-8 bytes.
quint64 fnv1a64(const QString &text);

/// The stable choice of a painting for the item `key`: among the positions not `setAside`,
/// preferring paintings not already `shown` (by image identity), the entry at fnv1a64(key) modulo
/// the pool size. None when no painting is left.
std::optional<QImage> pickScenePainting(const QString &key, const QList<QImage> &paintings,
                                        const QSet<int> &setAside, const QList<QImage> &shown);

} // namespace brivel
