// SPDX-License-Identifier: MIT
#pragma once

#include "ai/ImageGenerating.h"
#include "art/SymbolFailureReason.h"
#include "art/prompts/DockObjectQuality.h"
#include "style/AppSymbolCategory.h"
#include "style/AppSymbolDesign.h"
#include "art/prompts/AppSymbolWorld.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace brivel {

/// What painting a list of designs gave. Indices are positions in that list.
struct AppSymbolPaintResult
{
    QMap<int, QImage> symbols;              // the isolated objects
    QList<QByteArray> sheets;               // PNG bytes of every sheet obtained, in sheet order
    QStringList prompts;                    // one prompt per sheet, in sheet order
    double costUSD = 0;                     // every sheet of every run
    qint64 cellIssues = 0;                  // the sum of the sheets' issues
    QList<int> rejected;                    // painted, but the cell gave no isolated object
    QList<int> unpainted;                   // the sheet produced no image
    QMap<int, SymbolFailureReason> reasons; // why each rejected or unpainted object failed
    std::optional<ImageGenerationError> failure; // of the last sheet that produced no image
    int enlarged = 0;                            // objects the Showcase enlargement replaced
};

/// What painting the category sheet gave.
struct CategorySymbolPaintResult
{
    QMap<AppSymbolCategory, QImage> symbols;
    std::optional<QByteArray> sheet;
    QString prompt;
    double costUSD = 0;
    std::optional<ImageGenerationError> failure;
    QMap<AppSymbolCategory, SymbolFailureReason> reasons;
};

/// Paints designed objects on sheets with the image model and cuts them free. The coordinator
/// works on copies set to the preset of each run (`withQuality`). No operation throws: every
/// failure ends up in the result.
class AppSymbolPainting
{
public:
    virtual ~AppSymbolPainting() = default;

    /// A copy of this painter painting with `quality`.
    virtual std::shared_ptr<AppSymbolPainting>
    withQuality(const DockObjectQuality &quality) const = 0;
    virtual DockObjectQuality quality() const = 0;

    virtual QCoro::Task<AppSymbolPaintResult> paint(QList<AppSymbolDesign> designs,
                                                    AppSymbolWorld world, QStringList motifs) = 0;
    /// Paints again, after a pause, the objects of `result` the provider refused for its quota.
    virtual QCoro::Task<void> retryQuotaRefusals(AppSymbolPaintResult &result,
                                                 QList<AppSymbolDesign> designs,
                                                 AppSymbolWorld world, QStringList motifs) = 0;
    /// Paints again at a larger cell the objects of `result` too small for the Showcase size.
    virtual QCoro::Task<void> enlargeForShowcase(AppSymbolPaintResult &result,
                                                 QList<AppSymbolDesign> designs,
                                                 AppSymbolWorld world, QStringList motifs) = 0;
    /// The 18 category objects on one sheet; `previousHadBackdrops` says the last category sheet
    /// painted backgrounds behind its objects.
    virtual QCoro::Task<CategorySymbolPaintResult>
    paintCategories(AppSymbolWorld world, QStringList motifs, bool previousHadBackdrops) = 0;
};

} // namespace brivel
