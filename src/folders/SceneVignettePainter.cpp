// SPDX-License-Identifier: MIT
#include "folders/SceneVignettePainter.h"

#include "foundation/Logging.h"
#include "platform/files/ImageDecoding.h"

#include <algorithm>
#include <vector>

namespace brivel {
namespace {

using namespace Qt::StringLiterals;
namespace Slicer = SceneVignetteSlicer;

constexpr int kScenesPerRequest = 12;
constexpr int kScenesPerSheet = 4;
constexpr int kSheetSide = 1024;

// What one sheet (with its repaint) produced; owned by its task alone until merged.
struct SheetOutcome
{
    double costUSD = 0;
    QMap<int, QImage> paintings;
    QMap<int, Slicer::CellIssue> issues;
    QList<int> retried;
    QList<QByteArray> sheets;
    std::optional<QImage> swatch;
    std::optional<ImageGenerationError> error;
};

struct SheetJob
{
    std::shared_ptr<ImageGenerating> generator;
    QList<StyleReference> references;
    QString recipeID;
    ThemeArt art;
    ThemePalette palette;
    QStringList subjects;
    QList<int> cells;
    std::optional<QString> material; // only on the sheet that carries the swatch
};

// The swatch sits in the grid cell right after the scenes: left or right by parity, row by half.
std::optional<QImage> swatchFromSheet(const QImage &sheet, int sceneCount)
{
    const int w = sheet.width() / 2, h = sheet.height() / 2;
    const QRect cell(sceneCount % 2 == 0 ? 0 : w, (sceneCount / 2) * h, w, h);
    const QRect inside = cell.intersected(sheet.rect());
    if (inside.isEmpty())
        return std::nullopt;
    const QImage cut = sheet.copy(inside);
    const auto square = Slicer::innerSquare(cut);
    if (!square)
        return std::nullopt;
    const QRect squareInside = square->first.intersected(cut.rect());
    if (squareInside.isEmpty())
        return std::nullopt;
    const QImage painted = cut.copy(squareInside);
    return Slicer::resized(painted, Slicer::storedPixels).value_or(painted);
}

QCoro::Task<SheetOutcome> paintSceneSheet(SheetJob job)
{
    SheetOutcome outcome;
    QList<int> current = job.cells;
    for (int pass = 0; pass < 2 && !current.isEmpty(); ++pass) {
        QStringList scenes;
        for (int index : current)
            scenes.append(job.subjects.at(index));
        const std::optional<QString> material = pass == 0 ? job.material : std::nullopt;
        ArtImageRequest request;
        request.prompt = SceneVignettePainter::sheetPrompt(scenes, material, job.art, job.palette);
        request.width = kSheetSide;
        request.height = kSheetSide;
        request.quality = ArtImageRequest::Quality::High;
        request.transparentBackground = false;
        request.format = ArtImageRequest::Format::Png;
        request.references = job.references;
        if (!material && scenes.size() < 5)
            request.touchUp = TouchUp{TouchUp::FolderGrowth{job.recipeID, scenes}};

        GeneratedImage image;
        try {
            image = co_await job.generator->generate(request);
        } catch (const ImageGenerationError &error) {
            qCCritical(lcArtPipeline).noquote()
                << u"A scene sheet failed: %1"_s.arg(error.description());
            outcome.error = error;
            co_return outcome;
        }
        outcome.costUSD += image.costUSD;
        outcome.sheets.append(image.data);
        const QImage sheet = decodeImage(image.data);
        if (sheet.isNull())
            continue; // the whole sheet is painted once more, without counting it as rejections

        if (pass == 0 && material && current.size() < kScenesPerSheet)
            outcome.swatch = swatchFromSheet(sheet, int(current.size()));

        const Slicer::SliceResult sliced = Slicer::slice(sheet, 2, 2, {});
        QList<int> rejected;
        for (int position = 0; position < current.size(); ++position) {
            const int scene = current.at(position);
            if (const qsizetype at = sliced.cells.indexOf(position); at >= 0) {
                outcome.paintings.insert(scene, sliced.images.at(at));
                continue;
            }
            rejected.append(scene);
            if (pass == 0)
                outcome.issues.insert(scene,
                                      sliced.issues.value(position, Slicer::CellIssue::Blank));
        }
        if (pass == 0)
            outcome.retried += rejected;
        current = rejected;
    }
    co_return outcome;
}

QString sceneSheetColor(const ThemeColor &color)
{
    return ThemeColor(color.red(), color.green(), color.blue(), 1.0).hexString();
}

} // namespace

SceneVignettePainter::SceneVignettePainter(std::shared_ptr<ImageGenerating> generator,
                                           StyleReferences references)
    : m_generator(std::move(generator))
    , m_references(std::move(references))
{
}

QString SceneVignettePainter::sheetPrompt(const QStringList &scenes,
                                          const std::optional<QString> &material,
                                          const ThemeArt &art, const ThemePalette &palette)
{
    QStringList lines;
    for (qsizetype i = 0; i < scenes.size(); ++i)
        lines.append(QString::number(i + 1) + u". "_s + scenes.at(i));
    if (material) {
        lines.append(QString::number(scenes.size() + 1)
                     + u". Not a scene: a seamless close-up texture swatch of "_s + *material
                     + u", filling the whole square edge to edge, flat and evenly lit from the "
                       u"front, no objects, edges, corners, frames, or shadows, tileable."_s);
    }
    QString emptyCells;
    if (lines.size() < kScenesPerSheet) {
        const qsizetype left = kScenesPerSheet - lines.size();
        emptyCells = u" The last "_s + QString::number(left)
                     + (left == 1 ? u" cell"_s : u" cells"_s) + u" stay plain off-white."_s;
    }
    const QString colors = QStringList{sceneSheetColor(palette.background),
                                       sceneSheetColor(palette.accent),
                                       sceneSheetColor(palette.surface)}
                               .join(u", "_s);
    static const QString closing =
        u".\n\nEvery painting is complete and rich: one clear focal subject with a strong "
        u"silhouette in a full setting with foreground, middle ground, and sky or background, "
        u"warm directional light, deep shadows, and fine painterly detail, readable when shown "
        u"small. No empty paper, no plain margins, no tiny subject on a blank ground. If the "
        u"medium is pale or ink-wash, keep it but use deeper ink for the subject and fill the "
        u"square with mist, mountains, foliage, and a toned ground.\n\nThe attached image shows "
        u"the finish to match: richly painted miniature scenes that fill their frames. Match only "
        u"its richness, lighting, color depth, and painterly finish. Never copy its subjects, "
        u"places, buildings, figures, or compositions, and keep this world's own medium and "
        u"style.\n\nNo text, letters, numbers, logos, frames, borders, folders, or icons. No "
        u"people's faces up close. Left to right, top to bottom:\n"_s;
    return u"A sheet of 4 separate miniature paintings in a precise grid of 2 columns and 2 rows."_s
           + emptyCells
           + u" Each painting is a full-bleed square scene that fills its whole cell edge to edge, "
             u"inside a thin even plain off-white gutter, so no painting touches another. They are "
             u"small windows into one world: "_s
           + art.setting + u". Medium: "_s + art.medium + u"; "_s + art.style + u". Colors: "_s
           + colors + closing + lines.join(u'\n');
}

QString SceneVignettePainter::summaryText(int count)
{
    if (count == 1)
        return u"Painted 1 more folder picture."_s;
    return u"Painted "_s + QString::number(count) + u" more folder pictures."_s;
}

QCoro::Task<SceneVignettePaintResult> SceneVignettePainter::paint(SceneVignetteRequest request)
{
    const std::shared_ptr<ImageGenerating> generator = m_generator;
    const int limit = request.frameMaterial ? kScenesPerRequest - 1 : kScenesPerRequest;
    const int sceneCount = int(std::min<qsizetype>(request.subjects.size(), limit));
    QList<StyleReference> references;
    // Read once for every sheet of the call.
    if (std::optional<StyleReference> reference = m_references.images(
            StyleReferences::Kind::FolderPaintings)) {
        references.append(std::move(*reference));
    }

    // Tasks start at once when made, so every sheet is painted at the same time.
    std::vector<QCoro::Task<SheetOutcome>> tasks;
    QList<QStringList> sheetScenes;
    for (int first = 0; first < sceneCount; first += kScenesPerSheet) {
        SheetJob job{generator,        references, request.recipeID, request.art, request.palette,
                     request.subjects, {},         std::nullopt};
        for (int i = first; i < std::min(first + kScenesPerSheet, sceneCount); ++i)
            job.cells.append(i);
        const bool last = first + kScenesPerSheet >= sceneCount;
        if (last && request.frameMaterial && job.cells.size() < kScenesPerSheet)
            job.material = request.frameMaterial;
        QStringList scenes;
        for (int index : job.cells)
            scenes.append(request.subjects.at(index));
        sheetScenes.append(scenes);
        tasks.push_back(paintSceneSheet(std::move(job)));
    }
    QList<SheetOutcome> outcomes;
    for (QCoro::Task<SheetOutcome> &task : tasks)
        outcomes.append(co_await task);

    SceneVignettePaintResult result;
    QMap<int, QImage> paintings;
    for (const SheetOutcome &outcome : outcomes) {
        result.costUSD += outcome.costUSD;
        paintings.insert(outcome.paintings);
        result.issues.insert(outcome.issues);
        result.retried += outcome.retried;
        result.sheets += outcome.sheets;
        if (!result.swatch && outcome.swatch)
            result.swatch = outcome.swatch;
    }
    QList<Slicer::Fingerprint> survivors;
    for (auto it = paintings.cbegin(); it != paintings.cend(); ++it) {
        const std::optional<Slicer::Fingerprint> print = Slicer::fingerprint(*it);
        if (!print)
            continue;
        const bool repeats = std::any_of(
            survivors.cbegin(), survivors.cend(),
            [&](const auto &kept) { return Slicer::alike(*print, kept); });
        if (repeats) {
            if (!result.issues.contains(it.key()))
                result.issues.insert(it.key(), Slicer::CellIssue::Duplicate);
            continue;
        }
        result.vignettes.append(*it);
        result.cells.append(it.key());
        survivors.append(*print);
    }
    if (result.vignettes.isEmpty()) {
        for (const SheetOutcome &outcome : outcomes) {
            if (outcome.error)
                throw *outcome.error;
        }
        throw ImageGenerationError::invalidResponse(u"No usable scene vignettes"_s);
    }
    std::sort(result.retried.begin(), result.retried.end());
    result.prompt = sheetPrompt(sheetScenes.value(0), std::nullopt, request.art, request.palette);
    qCInfo(lcArtPipeline).noquote()
        << u"Scene vignettes: %1 kept, %2 rejected first, %3 painted again"_s.arg(
               QString::number(result.vignettes.size()), QString::number(result.issues.size()),
               QString::number(result.retried.size()));
    co_return result;
}

quint64 fnv1a64(const QString &text)
{
    quint64 hash = 14695981039346656037ull;
    for (const char byte : text.toUtf8()) {
        hash ^= quint64(quint8(byte));
        hash *= 1099511628211ull;
    }
    return hash;
}

std::optional<QImage> pickScenePainting(const QString &key, const QList<QImage> &paintings,
                                        const QSet<int> &setAside, const QList<QImage> &shown)
{
    QSet<qint64> shownKeys;
    for (const QImage &image : shown)
        shownKeys.insert(image.cacheKey());
    QList<int> candidates, preferred;
    for (int i = 0; i < paintings.size(); ++i) {
        if (setAside.contains(i))
            continue;
        candidates.append(i);
        if (!shownKeys.contains(paintings.at(i).cacheKey()))
            preferred.append(i);
    }
    const QList<int> &pool = preferred.isEmpty() ? candidates : preferred;
    if (pool.isEmpty())
        return std::nullopt;
    return paintings.at(pool.at(qsizetype(fnv1a64(key) % quint64(pool.size()))));
}

} // namespace brivel
