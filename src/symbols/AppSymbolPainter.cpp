// SPDX-License-Identifier: MIT
#include "symbols/AppSymbolPainter.h"

#include "art/pixels/IconSheetSlicer.h"
#include "art/prompts/ArtPromptBuilder.h"
#include "art/pixels/OpaqueBounds.h"
#include "foundation/Logging.h"
#include "foundation/TaskHandle.h"

#include <QCoroFuture>
#include <QtConcurrent>

#include <algorithm>
#include <utility>

namespace brivel {

namespace {

// What one received sheet gave once cut up: the isolated object and the verdict of every cell.
struct SymbolSheetCut
{
    QMap<int, QImage> cells;
    QMap<int, SymbolIsolator::Verdict> verdicts;
};

// Pixel work, run off the main thread: decoded once, sliced once. None when the bytes are no
// picture (or one too large to allocate).
std::optional<SymbolSheetCut> cutSymbolSheet(const QByteArray &bytes, const SheetGrid &grid,
                                             const SymbolIsolator &isolator)
{
    // Decoded straight into the bitmap the cut works on: a sheet is megabytes of fresh pages.
    std::optional<RGBABitmap> sheet = RGBABitmap::decode(bytes);
    if (!sheet)
        return std::nullopt;
    SymbolSheetCut cut;
    const QHash<int, QImage> cells = IconSheetSlicer::cutGrid(std::move(*sheet), int(grid.columns),
                                                              int(grid.rows), int(grid.count));
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        const SymbolIsolator::Outcome outcome = isolator.removeBackdrop(it.value());
        cut.verdicts.insert(it.key(), outcome.verdict);
        if (!outcome.image.isNull())
            cut.cells.insert(it.key(), outcome.image);
    }
    return cut;
}

// One request for a sheet and what came of it.
struct SymbolSheetAttempt
{
    double costUSD = 0;
    QByteArray data;
    std::optional<SymbolSheetCut> cut;           // none: no usable picture
    std::optional<ImageGenerationError> failure; // the generator's, or the unreadable picture
    bool unreadable = false;

    // Only passing troubles earn a second request; a refusal, a bad key or an empty quota
    // would only fail (and cost) again.
    bool isPassing() const
    {
        if (unreadable)
            return true;
        if (!failure)
            return false;
        const ImageGenerationError::Code code = failure->code();
        return code == ImageGenerationError::Code::Network
               || code == ImageGenerationError::Code::Server
               || code == ImageGenerationError::Code::Timeout
               || code == ImageGenerationError::Code::RateLimited;
    }
};

QCoro::Task<SymbolSheetAttempt> requestSymbolSheet(std::shared_ptr<ImageGenerating> generator,
                                                   ArtImageRequest request, SheetGrid grid,
                                                   SymbolIsolator isolator)
{
    SymbolSheetAttempt attempt;
    GeneratedImage answer;
    bool answered = false;
    try {
        answer = co_await generator->generate(request);
        answered = true;
    } catch (const ImageGenerationError &error) {
        attempt.failure = error;
    }
    if (!answered)
        co_return attempt;
    attempt.costUSD = answer.costUSD;
    attempt.data = answer.data;
    const QByteArray bytes = answer.data;
    // Started on a line of its own and then awaited: GCC 12 destroys a temporary lambda twice
    // when it sits inside a co_await expression.
    const QFuture<std::optional<SymbolSheetCut>> cutting = QtConcurrent::run(
        [bytes, grid, isolator] { return cutSymbolSheet(bytes, grid, isolator); });
    attempt.cut = co_await cutting;
    if (!attempt.cut) {
        attempt.unreadable = true;
        attempt.failure = ImageGenerationError::invalidResponse(
            QStringLiteral("The symbol sheet could not be read"));
    }
    co_return attempt;
}

QString unlitEntryWording(DockLightKind kind)
{
    switch (kind) {
    case DockLightKind::Neon:
        return QStringLiteral(
            "painted switched off: dark, unlit neon glass tubes, no glow, no halo, "
            "no light cast");
    case DockLightKind::Flame:
        return QStringLiteral("painted unlit: a cold wick with no flame, no glow, no light cast");
    case DockLightKind::Bulb:
        return QStringLiteral("painted switched off: the lamp dark, no glow, no light cast");
    case DockLightKind::Glow:
        return QStringLiteral("painted dormant: not glowing, no inner light, no halo");
    }
    return {};
}

int objectLongerSide(const QImage &image)
{
    return std::max(image.width(), image.height());
}

} // namespace

DockObjectQuality AppSymbolPainter::standardQuality()
{
    return DockObjectQuality::basePresets().at(1);
}

AppSymbolPainter::AppSymbolPainter(std::shared_ptr<ImageGenerating> generator,
                                   std::shared_ptr<Sleeper> sleeper, StyleReferences references,
                                   DockObjectQuality quality, SymbolIsolator isolator)
    : m_generator(std::move(generator))
    , m_sleeper(std::move(sleeper))
    , m_references(std::move(references))
    , m_quality(std::move(quality))
    , m_isolator(std::move(isolator))
{
}

std::shared_ptr<AppSymbolPainting>
AppSymbolPainter::withQuality(const DockObjectQuality &quality) const
{
    auto copy = std::make_shared<AppSymbolPainter>(*this);
    copy->m_quality = quality;
    return copy;
}

QList<AppSymbolPainter::SheetRange> AppSymbolPainter::splitIntoSheets(qint64 count, qint64 perSheet)
{
    if (count < 1 || perSheet < 1)
        return {};
    const qint64 sheets = (count + perSheet - 1) / perSheet;
    const qint64 base = count / sheets;
    const qint64 longer = count % sheets;
    QList<SheetRange> ranges;
    qint64 first = 0;
    for (qint64 sheet = 0; sheet < sheets; ++sheet) {
        const qint64 length = base + (sheet < longer ? 1 : 0);
        ranges.append({first, first + length - 1});
        first += length;
    }
    return ranges;
}

QString AppSymbolPainter::entryText(const AppSymbolDesign &design)
{
    QString text = design.object + QStringLiteral(" (") + design.description;
    if (design.light)
        text += QStringLiteral("; ") + unlitEntryWording(design.light->kind);
    return text + QLatin1Char(')');
}

SymbolFailureReason
AppSymbolPainter::reasonForVerdict(std::optional<SymbolIsolator::Verdict> verdict)
{
    switch (verdict.value_or(SymbolIsolator::Verdict::Empty)) {
    case SymbolIsolator::Verdict::Backdrop:
        return SymbolFailureReason::Backdrop;
    case SymbolIsolator::Verdict::TouchesEdge:
        return SymbolFailureReason::TouchesEdge;
    case SymbolIsolator::Verdict::Boxed:
        return SymbolFailureReason::Boxed;
    case SymbolIsolator::Verdict::Empty:
    case SymbolIsolator::Verdict::Isolated:
        return SymbolFailureReason::Empty;
    }
    return SymbolFailureReason::Empty;
}

SymbolFailureReason
AppSymbolPainter::reasonForFailure(const std::optional<ImageGenerationError> &failure)
{
    if (!failure)
        return SymbolFailureReason::UnreadableImage;
    switch (failure->code()) {
    case ImageGenerationError::Code::Network:
        return SymbolFailureReason::Network;
    case ImageGenerationError::Code::Rejected:
        return SymbolFailureReason::RejectedByAPI;
    case ImageGenerationError::Code::Server:
        return SymbolFailureReason::ServerError;
    case ImageGenerationError::Code::InvalidResponse:
        return SymbolFailureReason::UnreadableImage;
    case ImageGenerationError::Code::MissingAPIKey:
        return SymbolFailureReason::MissingAPIKey;
    case ImageGenerationError::Code::Unauthorized:
        return SymbolFailureReason::Unauthorized;
    case ImageGenerationError::Code::Timeout:
        return SymbolFailureReason::Timeout;
    case ImageGenerationError::Code::RateLimited:
        return SymbolFailureReason::RateLimited;
    case ImageGenerationError::Code::QuotaExhausted:
        return SymbolFailureReason::QuotaExhausted;
    }
    return SymbolFailureReason::UnreadableImage;
}

bool AppSymbolPainter::isTooSmallForShowcase(const QImage &image)
{
    const std::optional<std::pair<double, double>> shares = measureOpaqueBounds(image);
    if (!shares)
        return false;
    // Thin slivers would ask for absurd sizes; a tenth of the image is the least we count on.
    const double width = std::max(shares->first, 0.1);
    const double height = std::max(shares->second, 0.1);
    // The object's painted height the Showcase tile shows at 2x: tall objects stand taller.
    const double target = height > width ? 345.6 : 172.8;
    return objectLongerSide(image) < 2 * target / height;
}

void AppSymbolPainter::mergeSheet(AppSymbolPaintResult &result, SheetRange range,
                                  const Sheet &sheet)
{
    result.prompts.append(sheet.prompt);
    if (sheet.data)
        result.sheets.append(*sheet.data);
    // A sheet no grid fits carries the largest integer as its marker; summing that would
    // overflow, so it counts its objects instead.
    result.cellIssues += sheet.issues == std::numeric_limits<qint64>::max() ? range.length()
                                                                            : sheet.issues;
    result.costUSD += sheet.costUSD;
    for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it)
        result.symbols.insert(int(range.first) + it.key(), it.value());
    for (qint64 designIndex = range.first; designIndex <= range.last; ++designIndex) {
        const int key = int(designIndex);
        const int cell = int(designIndex - range.first);
        if (result.symbols.contains(key))
            continue;
        if (sheet.data) {
            result.rejected.append(key);
            result.reasons.insert(key, sheet.verdictReason(cell));
        } else {
            result.unpainted.append(key);
            result.reasons.insert(key, reasonForFailure(sheet.failure));
        }
    }
    if (!sheet.data)
        result.failure = sheet.failure;
}

SymbolFailureReason AppSymbolPainter::Sheet::verdictReason(int cell) const
{
    const auto verdict = verdicts.constFind(cell);
    return reasonForVerdict(verdict == verdicts.cend() ? std::nullopt : std::optional(*verdict));
}

QCoro::Task<AppSymbolPaintResult> AppSymbolPainter::paint(QList<AppSymbolDesign> designs,
                                                          AppSymbolWorld world, QStringList motifs)
{
    const AppSymbolPainter painter = *this;
    const QList<SheetRange> ranges = splitIntoSheets(designs.size(),
                                                     painter.m_quality.objectsPerSheet);

    // Every sheet is requested before any answer is awaited: a call takes as long as its
    // slowest sheet, not the sum of them.
    QList<TaskHandle<Sheet>> tasks;
    for (const SheetRange &range : ranges) {
        tasks.append(
            TaskHandle<Sheet>::start([painter, range, designs, world, motifs](CancelToken) {
                return paintSheet(painter, range, designs, world, motifs);
            }));
    }

    // Awaited in range order, so the merge does not depend on which sheet finished first.
    AppSymbolPaintResult result;
    for (qsizetype index = 0; index < tasks.size(); ++index) {
        const Sheet sheet = co_await tasks.at(index).result();
        mergeSheet(result, ranges.at(index), sheet);
    }
    co_return result;
}

QCoro::Task<AppSymbolPainter::Sheet> AppSymbolPainter::paintSheet(AppSymbolPainter painter,
                                                                  SheetRange range,
                                                                  QList<AppSymbolDesign> designs,
                                                                  AppSymbolWorld world,
                                                                  QStringList motifs)
{
    const std::optional<SheetGrid> grid = chooseSheetGrid(range.length(), painter.m_quality);
    if (!grid)
        co_return Sheet{};

    const QList<AppSymbolDesign> rangeDesigns = designs.mid(range.first, range.length());
    QStringList entries;
    for (const AppSymbolDesign &design : rangeDesigns)
        entries.append(entryText(design));
    const QString prompt = ArtPromptBuilder::symbolSheetPrompt(
        world, motifs, entries, grid->count, grid->columns, grid->rows,
        QStringLiteral("objects from this world"));
    // The touch-up service repaints small batches only.
    std::optional<TouchUp> touchUp;
    if (rangeDesigns.size() < 5)
        touchUp = TouchUp{TouchUp::Repaint{world.recipeID, rangeDesigns}};
    co_return co_await paintSheetAttempts(std::move(painter), prompt, *grid, std::move(touchUp));
}

ArtImageRequest AppSymbolPainter::sheetRequest(const QString &prompt, const SheetGrid &grid,
                                               const std::optional<TouchUp> &touchUp) const
{
    ArtImageRequest request;
    request.prompt = prompt;
    request.width = int(grid.columns * grid.cellPixels);
    request.height = int(grid.rows * grid.cellPixels);
    request.quality = m_quality.quality;
    request.transparentBackground = true;
    request.format = ArtImageRequest::Format::Png;
    // A missing reference only leaves the request without one.
    if (std::optional<StyleReference> reference = m_references.images(
            StyleReferences::Kind::DockObjects))
        request.references.append(*reference);
    request.model = m_quality.model;
    request.touchUp = touchUp;
    return request;
}

QCoro::Task<AppSymbolPainter::Sheet>
AppSymbolPainter::paintSheetAttempts(AppSymbolPainter painter, QString prompt, SheetGrid grid,
                                     std::optional<TouchUp> touchUp)
{
    Sheet sheet;
    sheet.prompt = prompt;
    int attempt = 1;
    bool finished = false;
    // Kept free of continue and break: GCC 12 mishandles the lifetime of locals that such jumps
    // leave inside a coroutine's loop.
    while (!finished) {
        // The reference is read again for every attempt.
        const SymbolSheetAttempt outcome = co_await requestSymbolSheet(
            painter.m_generator, painter.sheetRequest(prompt, grid, touchUp), grid,
            painter.m_isolator);
        sheet.costUSD += outcome.costUSD;
        sheet.failure = outcome.failure;
        if (outcome.cut) {
            sheet.cells = outcome.cut->cells;
            sheet.verdicts = outcome.cut->verdicts;
            sheet.data = outcome.data;
            sheet.issues = grid.count - sheet.cells.size();
            finished = true;
            if (sheet.issues >= 1)
                logCellIssues(attempt, sheet);
        } else if (attempt == 1 && outcome.isPassing()) {
            attempt = 2;
        } else {
            finished = true;
        }
    }
    if (!sheet.data)
        sheet.issues = grid.count;
    co_return sheet;
}

void AppSymbolPainter::logCellIssues(int attempt, const Sheet &sheet)
{
    QStringList names;
    for (const SymbolIsolator::Verdict verdict : sheet.verdicts) {
        if (verdict != SymbolIsolator::Verdict::Isolated)
            names.append(rawValue(reasonForVerdict(verdict)));
    }
    qCInfo(lcArtPipeline).noquote()
        << QStringLiteral("Symbol sheet attempt %1: %2 cells not isolated (%3)")
               .arg(attempt)
               .arg(sheet.issues)
               .arg(names.join(QStringLiteral(", ")));
}

QCoro::Task<void> AppSymbolPainter::retryQuotaRefusals(AppSymbolPaintResult &result,
                                                       QList<AppSymbolDesign> designs,
                                                       AppSymbolWorld world, QStringList motifs)
{
    const AppSymbolPainter painter = *this;
    QList<int> refused;
    for (const int index : std::as_const(result.unpainted)) {
        if (result.reasons.value(index, SymbolFailureReason::UnreadableImage)
                == SymbolFailureReason::QuotaExhausted
            && !refused.contains(index))
            refused.append(index);
    }
    // With nothing painted at all the account is out of quota altogether; another try would
    // only be refused again.
    if (refused.isEmpty() || result.symbols.isEmpty())
        co_return;

    try {
        co_await painter.m_sleeper->sleep(painter.m_limitPause);
    } catch (const Error &) {
        // The pause is only politeness towards the provider; an interrupted one still repaints.
    }

    QList<AppSymbolDesign> again;
    for (const int index : std::as_const(refused))
        again.append(designs.at(index));
    AppSymbolPainter copy = painter;
    const AppSymbolPaintResult repainted = co_await copy.paint(again, world, motifs);

    result.costUSD += repainted.costUSD;
    result.sheets.append(repainted.sheets);
    for (qsizetype k = 0; k < refused.size(); ++k) {
        const int index = refused.at(k);
        if (repainted.symbols.contains(int(k))) {
            result.symbols.insert(index, repainted.symbols.value(int(k)));
            result.unpainted.removeAll(index);
            result.reasons.remove(index);
        }
    }
    if (result.unpainted.isEmpty())
        result.failure.reset();
}

QCoro::Task<void> AppSymbolPainter::enlargeForShowcase(AppSymbolPaintResult &result,
                                                       QList<AppSymbolDesign> designs,
                                                       AppSymbolWorld world, QStringList motifs)
{
    AppSymbolPainter tall = *this;
    tall.m_quality = m_quality.tallVariant().value_or(m_quality);
    if (tall.m_quality == m_quality)
        co_return;

    const QMap<int, QImage> candidates = result.symbols;
    const QFuture<QList<int>> measuring = QtConcurrent::run([candidates] {
        QList<int> indices;
        for (auto it = candidates.cbegin(); it != candidates.cend(); ++it) {
            if (isTooSmallForShowcase(it.value()))
                indices.append(it.key());
        }
        return indices;
    });
    const QList<int> tooSmall = co_await measuring;
    if (tooSmall.isEmpty())
        co_return;

    QList<AppSymbolDesign> again;
    for (const int index : tooSmall)
        again.append(designs.at(index));
    const AppSymbolPaintResult repainted = co_await tall.paint(again, world, motifs);

    result.costUSD += repainted.costUSD;
    result.sheets.append(repainted.sheets);
    int enlarged = 0;
    for (qsizetype k = 0; k < tooSmall.size(); ++k) {
        const int index = tooSmall.at(k);
        const QImage larger = repainted.symbols.value(int(k));
        // A repaint that came back no larger is no gain; the object the user saw stays.
        if (!larger.isNull()
            && objectLongerSide(larger) > objectLongerSide(result.symbols.value(index))) {
            result.symbols.insert(index, larger);
            ++enlarged;
        }
    }
    result.enlarged = enlarged;
    qCInfo(lcArtPipeline).noquote()
        << QStringLiteral("Enlarged %1 of %2 objects too small for Showcase")
               .arg(enlarged)
               .arg(tooSmall.size());
}

QCoro::Task<CategorySymbolPaintResult> AppSymbolPainter::paintCategories(AppSymbolWorld world,
                                                                         QStringList motifs,
                                                                         bool previousHadBackdrops)
{
    AppSymbolPainter painter = *this;
    painter.m_quality = DockObjectQuality::defaultPreset();
    const auto categories = allAppSymbolCategories();
    const std::optional<SheetGrid> grid = chooseSheetGrid(qint64(categories.size()),
                                                          painter.m_quality);
    const std::optional<QString> prompt = ArtPromptBuilder::sampleSymbolMotifs(
        world, motifs, previousHadBackdrops);

    CategorySymbolPaintResult result;
    if (!grid || !prompt) {
        result.failure = ImageGenerationError::invalidResponse(
            QStringLiteral("No category layout"));
        co_return result;
    }

    const Sheet sheet = co_await paintSheetAttempts(painter, *prompt, *grid, std::nullopt);
    for (std::size_t cell = 0; cell < categories.size(); ++cell) {
        const AppSymbolCategory category = categories[cell];
        const int key = int(cell);
        if (sheet.cells.contains(key))
            result.symbols.insert(category, sheet.cells.value(key));
        else if (sheet.data)
            result.reasons.insert(category, sheet.verdictReason(key));
        else
            result.reasons.insert(category, reasonForFailure(sheet.failure));
    }
    result.sheet = sheet.data;
    result.prompt = sheet.prompt;
    result.costUSD = sheet.costUSD;
    result.failure = sheet.failure;
    co_return result;
}

} // namespace brivel
