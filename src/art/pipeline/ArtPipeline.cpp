// SPDX-License-Identifier: MIT
#include "art/pipeline/ArtPipeline.h"

#include "art/palette/PaletteExtractor.h"
#include "art/prompts/ArtPromptBuilder.h"
#include "style/PaintedText.h"
#include "foundation/CanonicalJson.h"
#include "platform/files/ImageDecoding.h"
#include "foundation/Logging.h"
#include "foundation/TaskHandle.h"
#include "platform/textrecognition/TextRecognizing.h"
#include "recipe/ThemeArtwork.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QElapsedTimer>
#include <QImageReader>
#include <QtConcurrent>

#include <cmath>

namespace brivel {

namespace {

// The version of the key scheme: raising it makes every earlier cache entry a miss.
constexpr int kKeyVersion = 7;
// The model the pipeline's requests end up with (the client's default); part of the key so a
// change of model does not serve pictures painted by the old one.
const char *const kImageModel = "gpt-image-2.5-flare";
constexpr ArtImageRequest::Quality kQuality = ArtImageRequest::Quality::Medium;

QString sizeLine(int width, int height)
{
    return QStringLiteral("%1x%2-%3")
        .arg(width)
        .arg(height)
        .arg(ArtImageRequest::rawValue(kQuality));
}

// A sheet of the wrong size gives no slice: cut into cells it would give stretched or empty
// icons.
std::optional<IconSheetSlicer::Result> sliceSheetBytes(const QByteArray &png)
{
    std::optional<RGBABitmap> sheet = RGBABitmap::decode(png);
    if (!sheet
        || !ArtPipeline::isAskedSize(
            QSize(sheet->width, sheet->height),
            QSize(ArtPipeline::iconSheetWidth, ArtPipeline::iconSheetHeight)))
        return std::nullopt;
    return IconSheetSlicer::sliceSheet(std::move(*sheet));
}

// The size the picture's header gives, without decoding it; invalid when it is no picture.
QSize encodedPictureSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.size();
}

QStringList requiredTexts(const ThemeArt &art)
{
    QStringList texts;
    if (art.requiredText) {
        for (const ArtText &entry : *art.requiredText)
            texts.append(entry.text);
    }
    return texts;
}

// Both paintings count: the kept picture's bytes with the tokens, time and money of the two.
GeneratedImage combined(const GeneratedImage &kept, const GeneratedImage &first,
                        const GeneratedImage &second)
{
    GeneratedImage image = kept;
    image.inputTokens = first.inputTokens + second.inputTokens;
    image.outputTokens = first.outputTokens + second.outputTokens;
    image.latencySeconds = first.latencySeconds + second.latencySeconds;
    image.costUSD = first.costUSD + second.costUSD;
    return image;
}

// Worker-thread steps are started on a line of their own and then awaited: GCC 12 destroys a
// temporary lambda twice when it sits inside a co_await expression.

struct DecodedWallpaper
{
    QImage image;
    std::optional<ArtAnalysis> analysis;
};

} // namespace

ArtPipeline::ArtPipeline(std::shared_ptr<ImageGenerating> generator, ArtCache cache,
                         std::shared_ptr<const TextRecognizing> recognizer,
                         std::shared_ptr<const Clock> clock)
    : m_generator(std::move(generator))
    , m_cache(std::move(cache))
    , m_recognizer(std::move(recognizer))
    , m_clock(clock ? std::move(clock) : std::make_shared<SystemClock>())
{
}

QString ArtPipeline::wrongWallpaperSizeText()
{
    return QStringLiteral("The wallpaper was not the size asked for");
}

QString ArtPipeline::wallpaperPrompt(const ArtRequest &request, bool emphasis)
{
    if (request.lanes)
        return ArtPromptBuilder::laneWallpaperPrompt(request.art, request.palette,
                                                     request.alignment, emphasis);
    return ArtPromptBuilder::zoneWallpaperPrompt(request.art, request.palette, request.alignment,
                                                 request.iconZone, emphasis);
}

QString ArtPipeline::cacheKey(const ArtRequest &request) const
{
    QStringList lines{QStringLiteral("v%1").arg(kKeyVersion),
                      QString::fromLatin1(kImageModel),
                      sizeLine(wallpaperWidth, wallpaperHeight),
                      sizeLine(iconSheetWidth, iconSheetHeight),
                      wallpaperPrompt(request, false),
                      ArtPromptBuilder::iconSheetPrompt(request.art, request.palette)};
    if (request.portrait)
        lines.append(QStringLiteral("portrait ") + request.portrait->fingerprint());
    return sha256Hex(lines.join(QLatin1Char('\n')).toUtf8());
}

bool ArtPipeline::isAskedSize(QSize picture, QSize asked)
{
    if (picture.isEmpty() || asked.isEmpty())
        return false;
    const double aspect = double(picture.width()) / picture.height();
    const double askedAspect = double(asked.width()) / asked.height();
    return std::abs(aspect / askedAspect - 1) <= 0.02 && picture.width() * 2 >= asked.width()
           && picture.height() * 2 >= asked.height();
}

QMap<QString, IconSheetSlicer::CellIssue>
ArtPipeline::slicingIssueMap(const QHash<IconCategory, IconSheetSlicer::CellIssue> &issues)
{
    QMap<QString, IconSheetSlicer::CellIssue> map;
    for (auto it = issues.cbegin(); it != issues.cend(); ++it)
        map.insert(rawValue(it.key()), it.value());
    return map;
}

QCoro::Task<ArtResult> ArtPipeline::paint(ArtRequest request)
{
    const QString key = cacheKey(request);
    const ArtCache cache = m_cache;
    const QFuture<std::shared_ptr<const ThemeArtwork>> loading = QtConcurrent::run(
        [cache, key] { return cache.load(key); });
    std::shared_ptr<const ThemeArtwork> cached = co_await loading;
    if (cached) {
        ArtStats hit;
        hit.cacheHit = true;
        co_return ArtResult{std::move(cached), hit};
    }

    QElapsedTimer elapsed;
    elapsed.start();
    const QString wallpaperText = wallpaperPrompt(request, false);
    const QString sheetText = ArtPromptBuilder::iconSheetPrompt(request.art, request.palette);

    // The two paintings overlap; a run takes about as long as the slower one.
    const auto wallpaperTask = TaskHandle<GeneratedImage>::start(
        [this, wallpaperText, portrait = request.portrait](CancelToken) {
            return paintWallpaper(wallpaperText, portrait);
        });
    const auto sheetTask = TaskHandle<SheetOutcome>::start(
        [this, sheetText](CancelToken) { return paintIconSheet(sheetText); });

    GeneratedImage wallpaper;
    std::optional<ImageGenerationError> wallpaperFailure;
    try {
        wallpaper = co_await wallpaperTask.result();
    } catch (const ImageGenerationError &error) {
        wallpaperFailure = error;
    } catch (...) {
        wallpaperFailure = ImageGenerationError::invalidResponse(
            QStringLiteral("Wallpaper failed"));
    }
    if (wallpaperFailure) {
        // The sheet request is already paid for; let it end before the run reports failure.
        try {
            co_await sheetTask.result();
        } catch (...) {
        }
        throw *wallpaperFailure;
    }
    const SheetOutcome sheet = co_await sheetTask.result();

    const GeneratedImage kept = co_await checkRequiredText(wallpaper, request);

    const double zoneWidth = ArtPromptBuilder::widthFraction(request.iconZone);
    const GridAlignment alignment = request.alignment;
    const QByteArray keptBytes = kept.data;
    const QFuture<DecodedWallpaper> decoding = QtConcurrent::run([keptBytes, alignment, zoneWidth] {
        DecodedWallpaper result;
        result.image = decodeImage(keptBytes);
        if (!result.image.isNull())
            result.analysis = PaletteExtractor::analyze(result.image, alignment, zoneWidth);
        return result;
    });
    const DecodedWallpaper decoded = co_await decoding;
    if (decoded.image.isNull() || !decoded.analysis)
        throw ImageGenerationError::invalidResponse(
            QStringLiteral("The wallpaper could not be decoded"));

    ArtStats stats;
    stats.wallpaperSeconds = kept.latencySeconds;
    stats.wallpaperCostUSD = kept.costUSD;
    stats.iconSheetSeconds = sheet.seconds;
    stats.iconSheetCostUSD = sheet.costUSD;
    stats.iconSheetAttempts = sheet.attempts;
    stats.totalSeconds = elapsed.nsecsElapsed() / 1e9;
    stats.slicingIssues = sheet.slice ? int(sheet.slice->issues.size())
                                      : int(allIconCategories().size());

    QMap<IconCategory, QImage> icons;
    if (sheet.slice) {
        for (auto it = sheet.slice->icons.cbegin(); it != sheet.slice->icons.cend(); ++it)
            icons.insert(it.key(), it.value());
    }

    ArtCache::Manifest manifest;
    manifest.id = key;
    manifest.createdAt = m_clock->now();
    manifest.analysis = *decoded.analysis;
    manifest.stats = stats;
    if (sheet.slice)
        manifest.slicingIssues = slicingIssueMap(sheet.slice->issues);
    manifest.wallpaperPrompt = wallpaperText;
    manifest.iconSheetPrompt = sheetText;

    const std::optional<QByteArray> sheetBytes = sheet.image
                                                     ? std::optional<QByteArray>(sheet.image->data)
                                                     : std::nullopt;
    const QImage wallpaperImage = decoded.image;
    const ArtAnalysis analysis = *decoded.analysis;
    using Saved = std::pair<std::shared_ptr<const ThemeArtwork>, QString>;
    const QFuture<Saved> saving = QtConcurrent::run([cache, key, keptBytes, sheetBytes, icons,
                                                     manifest, wallpaperImage, analysis] {
        QString notKept;
        try {
            cache.save(key, keptBytes, sheetBytes, icons, manifest);
        } catch (const Error &error) {
            qCCritical(lcArtPipeline).noquote() << "Could not cache art:" << error.userMessage();
            notKept = error.userMessage();
        }
        // A painting not kept cannot be read again, so the artwork holds it for good.
        return Saved{std::make_shared<const ThemeArtwork>(
                         key, wallpaperImage, icons, analysis,
                         notKept.isEmpty() ? cache.wallpaperReader(key) : nullptr),
                     notKept};
    });
    Saved saved = co_await saving;

    qCInfo(lcArtPipeline).noquote() << QStringLiteral("Painted %1: %2").arg(key, stats.summary());
    co_return ArtResult{std::move(saved.first), stats, std::move(saved.second)};
}

QCoro::Task<GeneratedImage> ArtPipeline::paintWallpaper(QString prompt,
                                                        std::optional<PersonPortrait> portrait)
{
    ArtImageRequest request;
    request.prompt = prompt;
    request.width = wallpaperWidth;
    request.height = wallpaperHeight;
    request.quality = kQuality;
    request.transparentBackground = false;
    request.format = ArtImageRequest::Format::Jpeg;
    if (portrait) {
        request.prompt = prompt + QStringLiteral("\n\n")
                         + ArtPromptBuilder::portraitRule(portrait->role);
        request.references.append(
            StyleReference{QStringLiteral("person"), portrait->jpeg, QStringLiteral("image/jpeg")});
    }
    GeneratedImage painted = co_await m_generator->generate(request);
    // Checked before anything reads the picture: one of the wrong size (a 1 × 1, a sliver) would
    // be stretched over the whole desktop, and a text read-back of it would pay for a repaint.
    const QSize size = encodedPictureSize(painted.data);
    if (size.isValid() && !isAskedSize(size, QSize(request.width, request.height))) {
        qCWarning(lcArtPipeline).noquote()
            << QStringLiteral("The wallpaper came back %1x%2, not %3x%4")
                   .arg(size.width())
                   .arg(size.height())
                   .arg(request.width)
                   .arg(request.height);
        throw ImageGenerationError::invalidResponse(wrongWallpaperSizeText());
    }
    co_return painted;
}

QCoro::Task<std::optional<ArtPipeline::SheetAttempt>>
ArtPipeline::paintSheetAttempt(ArtImageRequest request)
{
    SheetAttempt attempt;
    try {
        attempt.image = co_await m_generator->generate(request);
    } catch (const ImageGenerationError &) {
        // A failed attempt only uses up one of the two tries.
        co_return std::nullopt;
    }
    const QByteArray bytes = attempt.image.data;
    const QFuture<std::optional<IconSheetSlicer::Result>> slicing = QtConcurrent::run(
        [bytes] { return sliceSheetBytes(bytes); });
    attempt.slice = co_await slicing;
    co_return attempt;
}

QCoro::Task<ArtPipeline::SheetOutcome> ArtPipeline::paintIconSheet(QString prompt)
{
    ArtImageRequest request;
    request.prompt = prompt;
    request.width = iconSheetWidth;
    request.height = iconSheetHeight;
    request.quality = kQuality;
    request.transparentBackground = true;
    request.format = ArtImageRequest::Format::Png;

    // Kept free of continue and break: GCC 12 mishandles the lifetime of locals that such
    // jumps leave inside a coroutine's loop.
    SheetOutcome outcome;
    bool clean = false;
    while (!clean && outcome.attempts < iconSheetAttemptLimit) {
        ++outcome.attempts;
        const std::optional<SheetAttempt> attempt = co_await paintSheetAttempt(request);
        if (attempt) {
            outcome.seconds += attempt->image.latencySeconds;
            outcome.costUSD += attempt->image.costUSD;
        }
        if (attempt && !attempt->slice)
            qCInfo(lcArtPipeline).noquote()
                << QStringLiteral("Icon sheet attempt %1 could not be used").arg(outcome.attempts);
        if (attempt && attempt->slice) {
            const qsizetype issues = attempt->slice->issues.size();
            if (!outcome.slice || issues < outcome.slice->issues.size()) {
                outcome.image = attempt->image;
                outcome.slice = attempt->slice;
            }
            clean = issues == 0;
            if (!clean)
                qCInfo(lcArtPipeline).noquote()
                    << QStringLiteral("Icon sheet attempt %1 had %2 cell issues")
                           .arg(outcome.attempts)
                           .arg(issues);
        }
    }
    co_return outcome;
}

QCoro::Task<std::optional<double>> ArtPipeline::readBackScore(QByteArray wallpaper,
                                                              QStringList required) const
{
    const std::shared_ptr<const TextRecognizing> recognizer = m_recognizer;
    const QFuture<std::optional<double>> reading = QtConcurrent::run([recognizer, wallpaper,
                                                                      required] {
        const QImage image = decodeImage(wallpaper);
        return image.isNull() ? std::nullopt
                              : std::optional<double>(
                                  requiredTextMatch(required, recognizeText(*recognizer, image)));
    });
    co_return co_await reading;
}

QCoro::Task<GeneratedImage> ArtPipeline::checkRequiredText(GeneratedImage painted,
                                                           ArtRequest request)
{
    const QStringList texts = requiredTexts(request.art);
    if (texts.isEmpty())
        co_return painted;
    // Without a recogniser an empty reading says nothing about the picture; repainting on it
    // would spend money for no reason.
    if (!m_recognizer || !m_recognizer->isAvailable()) {
        qCInfo(lcArtPipeline) << "Wallpaper text read-back unavailable";
        co_return painted;
    }

    const std::optional<double> first = co_await readBackScore(painted.data, texts);
    if (!first)
        co_return painted;
    if (*first >= 1) {
        qCInfo(lcArtPipeline) << "Wallpaper shows its required text";
        co_return painted;
    }

    GeneratedImage repaint;
    try {
        repaint = co_await paintWallpaper(wallpaperPrompt(request, true), request.portrait);
    } catch (const ImageGenerationError &) {
        co_return painted;
    }
    const std::optional<double> second = co_await readBackScore(repaint.data, texts);
    if (!second)
        co_return painted;

    const bool keepSecond = *second > *first;
    qCInfo(lcArtPipeline).noquote()
        << QStringLiteral("Wallpaper text read back %1% then %2%: kept the %3")
               .arg(int(*first * 100))
               .arg(int(*second * 100))
               .arg(keepSecond ? QStringLiteral("second") : QStringLiteral("first"));
    co_return combined(keepSecond ? repaint : painted, painted, repaint);
}

} // namespace brivel
