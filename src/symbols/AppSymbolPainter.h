// SPDX-License-Identifier: MIT
#pragma once

#include "art/pixels/SymbolIsolator.h"
#include "art/references/StyleReferences.h"
#include "foundation/Sleeper.h"
#include "symbols/AppSymbolPainting.h"
#include "art/pixels/SheetGrid.h"

#include <QList>
#include <QMap>

#include <chrono>
#include <limits>
#include <memory>
#include <optional>

namespace brivel {

/// The image-model painter of app objects: lays designs out on sheets, paints every sheet of a
/// call at once, cuts the sheets into cells and isolates each object from its backdrop. A value:
/// copies share the generator and the sleeper and nothing else; every operation works on its
/// own copies, so the painter may be copied while a call runs. Main thread (the pixel work goes
/// to worker threads). Logs to "ArtPipeline".
class AppSymbolPainter final : public AppSymbolPainting
{
public:
    /// Indices first…last (inclusive) of a design list; one sheet's share of it.
    struct SheetRange
    {
        qint64 first = 0;
        qint64 last = -1;

        qint64 length() const { return last - first + 1; }
        friend bool operator==(const SheetRange &, const SheetRange &) = default;
    };

    /// The preset a new painter paints with: "B · gpt-image-2.5-sunburst medium".
    static DockObjectQuality standardQuality();
    /// The pause before objects refused for quota are painted again.
    static constexpr std::chrono::milliseconds standardLimitPause{20'000};

    /// `generator` paints the sheets (it must accept concurrent calls); `sleeper` takes the quota
    /// pause. Both are shared by every copy.
    AppSymbolPainter(std::shared_ptr<ImageGenerating> generator, std::shared_ptr<Sleeper> sleeper,
                     StyleReferences references = {}, DockObjectQuality quality = standardQuality(),
                     SymbolIsolator isolator = SymbolIsolator());

    std::shared_ptr<AppSymbolPainting> withQuality(const DockObjectQuality &quality) const override;
    DockObjectQuality quality() const override { return m_quality; }
    std::chrono::milliseconds limitPause() const { return m_limitPause; }

    /// Every sheet of the call is requested before any answer is awaited; a sheet gets a second
    /// request only after an unreadable image or a network, server, time-out or rate-limit error.
    QCoro::Task<AppSymbolPaintResult> paint(QList<AppSymbolDesign> designs, AppSymbolWorld world,
                                            QStringList motifs) override;
    /// Pauses `limitPause` on the sleeper first (a cancelled pause does not stop it); does
    /// nothing when no object was refused for quota or when nothing at all was painted. `designs`
    /// are those `result` was painted from; the caller keeps `result` alive until the task ends.
    QCoro::Task<void> retryQuotaRefusals(AppSymbolPaintResult &result,
                                         QList<AppSymbolDesign> designs, AppSymbolWorld world,
                                         QStringList motifs) override;
    /// Repaints with the tall variant of the preset (none: nothing happens) the objects whose
    /// image is too small for the Showcase size, keeping each repaint only when it is larger.
    /// `designs` are those `result` was painted from; the caller keeps `result` alive until the
    /// task ends.
    QCoro::Task<void> enlargeForShowcase(AppSymbolPaintResult &result,
                                         QList<AppSymbolDesign> designs, AppSymbolWorld world,
                                         QStringList motifs) override;
    /// Always with the "A · current" preset: the 18 categories on one 6 × 3 sheet, cell i for
    /// the i-th category of `allAppSymbolCategories()`.
    QCoro::Task<CategorySymbolPaintResult> paintCategories(AppSymbolWorld world, QStringList motifs,
                                                           bool previousHadBackdrops) override;

    /// `count` objects spread over ceil(count / perSheet) consecutive ranges whose lengths differ
    /// by at most one, the longer ones first; none when either is under 1. 10 at 4: 0–3, 4–6, 7–9.
    static QList<SheetRange> splitIntoSheets(qint64 count, qint64 perSheet);
    /// The sheet text of one design: "object (description)", with the unlit wording of its
    /// light's kind after "; " inside the parentheses when it has a light.
    static QString entryText(const AppSymbolDesign &design);
    /// Why an object whose cell gave no isolated object failed; `Empty` when there is no verdict.
    static SymbolFailureReason reasonForVerdict(std::optional<SymbolIsolator::Verdict> verdict);
    /// Why an object whose sheet produced no image failed; `UnreadableImage` when no failure.
    static SymbolFailureReason reasonForFailure(const std::optional<ImageGenerationError> &failure);
    /// True when `image`'s longer side is below what the Showcase Dock needs for an object of its
    /// measured shape; false for an image that cannot be measured.
    static bool isTooSmallForShowcase(const QImage &image);

private:
    /// One requested sheet. `issues` counts cells without an isolated object: the object count
    /// when no image was obtained, the largest integer when no grid fits.
    struct Sheet
    {
        QString prompt;
        std::optional<QByteArray> data;
        QMap<int, QImage> cells;
        QMap<int, SymbolIsolator::Verdict> verdicts;
        qint64 issues = std::numeric_limits<qint64>::max();
        double costUSD = 0;
        std::optional<ImageGenerationError> failure;

        /// The reason of a cell that gave no isolated object.
        SymbolFailureReason verdictReason(int cell) const;
    };

    ArtImageRequest sheetRequest(const QString &prompt, const SheetGrid &grid,
                                 const std::optional<TouchUp> &touchUp) const;
    static void logCellIssues(int attempt, const Sheet &sheet);
    // Adds one sheet of the call, whose objects are `range` of the designs, to `result`.
    static void mergeSheet(AppSymbolPaintResult &result, SheetRange range, const Sheet &sheet);

    // Static and by value: each sheet's task owns its painter and inputs for its whole life.
    static QCoro::Task<Sheet> paintSheet(AppSymbolPainter painter, SheetRange range,
                                         QList<AppSymbolDesign> designs, AppSymbolWorld world,
                                         QStringList motifs);
    static QCoro::Task<Sheet> paintSheetAttempts(AppSymbolPainter painter, QString prompt,
                                                 SheetGrid grid, std::optional<TouchUp> touchUp);

    std::shared_ptr<ImageGenerating> m_generator;
    std::shared_ptr<Sleeper> m_sleeper;
    StyleReferences m_references;
    DockObjectQuality m_quality;
    std::chrono::milliseconds m_limitPause = standardLimitPause;
    SymbolIsolator m_isolator;
};

} // namespace brivel
