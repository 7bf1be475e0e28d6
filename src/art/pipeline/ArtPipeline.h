// SPDX-License-Identifier: MIT
#pragma once

#include "ai/ImageGenerating.h"
#include "art/pipeline/ArtCache.h"
#include "art/pipeline/ArtProducing.h"
#include "art/pixels/IconSheetSlicer.h"
#include "foundation/Clock.h"

#include <QCoroTask>
#include <QHash>
#include <QMap>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

namespace brivel {

class TextRecognizing;

/// Turns an art request into a world's painted art: looks in the cache first; otherwise paints
/// the wallpaper and the icon sheet at the same time (the sheet at most twice, the wallpaper
/// once more when its required text does not read back), cuts and analyses them, caches the
/// result and returns it with timing and cost figures. Keeps no state between runs; several
/// runs may overlap. Main thread; the pixel work runs on worker threads. Must outlive its runs.
class ArtPipeline final : public ArtProducing
{
public:
    /// What painting the icon sheet gave: the kept attempt (fewest cell issues, the earlier one
    /// on a tie) and the time and cost of every attempt that returned an image.
    struct SheetOutcome
    {
        std::optional<GeneratedImage> image;
        std::optional<IconSheetSlicer::Result> slice;
        double seconds = 0;
        double costUSD = 0;
        int attempts = 0;
    };

    /// `recognizer` reads required text back; `clock` dates the manifests.
    ArtPipeline(std::shared_ptr<ImageGenerating> generator, ArtCache cache,
                std::shared_ptr<const TextRecognizing> recognizer,
                std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());

    /// What paints the pictures.
    const std::shared_ptr<ImageGenerating> &generator() const { return m_generator; }

    QCoro::Task<ArtResult> paint(ArtRequest request) override;
    QString cacheKey(const ArtRequest &request) const override;
    const ArtCache &cache() const override { return m_cache; }

    /// The wallpaper prompt of `request`: the painted-stage one when `lanes`, else the one with
    /// three plain areas.
    static QString wallpaperPrompt(const ArtRequest &request, bool emphasis);
    /// Whether a painted picture of `picture` pixels is the `asked` one: the same proportions
    /// within 2 %, and on each side at least half as large. A picture of other proportions or far
    /// too small would be stretched or cut into nothing: the painting failed.
    static bool isAskedSize(QSize picture, QSize asked);
    /// What a run fails with (as `invalidResponse`) when the wallpaper is not the size asked for.
    static QString wrongWallpaperSizeText();
    /// The slicer's issues keyed by category raw value, as the manifest stores them.
    static QMap<QString, IconSheetSlicer::CellIssue>
    slicingIssueMap(const QHash<IconCategory, IconSheetSlicer::CellIssue> &issues);

    static constexpr int wallpaperWidth = 2304;
    static constexpr int wallpaperHeight = 1440;
    static constexpr int iconSheetWidth = 1024;
    static constexpr int iconSheetHeight = 1280;
    static constexpr int iconSheetAttemptLimit = 2;

private:
    // One painted sheet and its slicing (none when the picture does not decode or slice).
    struct SheetAttempt
    {
        GeneratedImage image;
        std::optional<IconSheetSlicer::Result> slice;
    };

    QCoro::Task<GeneratedImage> paintWallpaper(QString prompt,
                                               std::optional<PersonPortrait> portrait);
    QCoro::Task<SheetOutcome> paintIconSheet(QString prompt);
    QCoro::Task<std::optional<SheetAttempt>> paintSheetAttempt(ArtImageRequest request);
    QCoro::Task<GeneratedImage> checkRequiredText(GeneratedImage painted, ArtRequest request);
    /// How well `required` reads back from the wallpaper bytes; none when they do not decode.
    QCoro::Task<std::optional<double>> readBackScore(QByteArray wallpaper,
                                                     QStringList required) const;

    std::shared_ptr<ImageGenerating> m_generator;
    ArtCache m_cache;
    std::shared_ptr<const TextRecognizing> m_recognizer;
    std::shared_ptr<const Clock> m_clock;
};

} // namespace brivel
