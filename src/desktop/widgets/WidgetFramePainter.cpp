// SPDX-License-Identifier: MIT
#include "desktop/widgets/WidgetFramePainter.h"

#include "art/pixels/RGBABitmap.h"
#include "art/pixels/PngData.h"
#include "foundation/Logging.h"
#include "platform/files/ImageDecoding.h"

#include <QtConcurrent>

#include <QCoroFuture>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace brivel {

namespace {

using namespace Qt::StringLiterals;

constexpr int kFrameRequestWidth = 1024;
constexpr int kFrameRequestHeight = 640;
// The corner blocks the backdrop colour is read from.
constexpr int kBackdropBlock = 8;
constexpr double kFrameDifference = 0.15;
constexpr int kFrameSampleStep = 4;

// Opaque, so a half-transparent surface still names a colour the model can paint.
QString framePromptColor(const ThemeColor &color)
{
    return color.withAlpha(1).hexString();
}

double meanChannelDifference(const ThemeColor &a, const ThemeColor &b)
{
    return (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
            + std::abs(a.blue() - b.blue()))
           / 3;
}

} // namespace

WidgetFramePainter::WidgetFramePainter(std::shared_ptr<ImageGenerating> generator)
    : m_generator(std::move(generator))
{
}

ArtImageRequest WidgetFramePainter::imageRequest(const QString &prompt)
{
    ArtImageRequest request;
    request.prompt = prompt;
    request.width = kFrameRequestWidth;
    request.height = kFrameRequestHeight;
    request.quality = ArtImageRequest::Quality::Medium;
    request.transparentBackground = true;
    request.format = ArtImageRequest::Format::Png;
    return request;
}

QString WidgetFramePainter::prompt(const WidgetFrameRequest &request)
{
    QString text =
        u"One decorative rectangular frame for a small desktop panel, seen straight on: "_s
        + request.description + u". It belongs to this world: "_s + request.art.medium + u"; "_s
        + request.art.style + u"."_s;
    const QString motifs = request.art.motifs.value_or(QStringList()).join(u"; "_s);
    if (!motifs.isEmpty())
        text += u" Ornament only from these motifs: "_s + motifs + u"."_s;
    const ThemePalette &palette = request.palette;
    text +=
        u"\n\nThe frame fills the whole image edge to edge as one wide rectangle. Its border "
        u"is an even band about one eighth of the image height thick on all four sides, "
        u"symmetric, with matching corners, so it can be stretched to any width. Inside the "
        u"border is a calm, flat, plain panel in one soft color ("_s
        + QStringList{framePromptColor(palette.surface), framePromptColor(palette.accent),
                      framePromptColor(palette.background)}
              .join(u", "_s)
        + u" family) with no pattern, objects, or texture. Outside the frame is fully "
          u"transparent. No text, letters, numbers, clock face, logos, or symbols anywhere. Never "
          u"add ornaments from any other culture, region, or era."_s;
    return text;
}

std::optional<QImage> WidgetFramePainter::cropToFrame(const QImage &image)
{
    // The backdrop is read from 8 × 8 corner blocks; a smaller picture has no such corners (the
    // model is asked for 1024 × 640, so this is a broken answer, kept as it came).
    if (image.width() < kBackdropBlock || image.height() < kBackdropBlock)
        return std::nullopt;
    const std::optional<RGBABitmap> bitmap = RGBABitmap::init(image);
    if (!bitmap)
        return std::nullopt;
    const int w = bitmap->width, h = bitmap->height;

    QList<ThemeColor> cornerColors;
    cornerColors.reserve(4 * kBackdropBlock * kBackdropBlock);
    for (const int top : {0, h - kBackdropBlock}) {
        for (const int left : {0, w - kBackdropBlock}) {
            for (int y = top; y < top + kBackdropBlock; ++y) {
                for (int x = left; x < left + kBackdropBlock; ++x)
                    cornerColors.append(bitmap->color(x, y));
            }
        }
    }
    const ThemeColor backdrop = ThemeColor::average(cornerColors);
    const double backdropRed = backdrop.red(), backdropGreen = backdrop.green(),
                 backdropBlue = backdrop.blue();
    const std::uint8_t *pixels = bitmap->pixels.data();
    // The colour test of RGBABitmap::color on the bytes themselves: this runs for a third of a
    // million pixels, and a channel over its alpha is the un-premultiplied value.
    const auto isFrame = [&](int x, int y) {
        const std::uint8_t *p = pixels + (std::size_t(y) * w + x) * 4;
        double red = 0, green = 0, blue = 0;
        if (p[3] > 0) {
            const double perAlpha = 1.0 / p[3];
            red = std::min(1.0, p[0] * perAlpha);
            green = std::min(1.0, p[1] * perAlpha);
            blue = std::min(1.0, p[2] * perAlpha);
        }
        return (std::abs(red - backdropRed) + std::abs(green - backdropGreen)
                + std::abs(blue - backdropBlue))
               > 3 * kFrameDifference;
    };

    // Every fourth pixel along each line, a line counting when half of those are frame. Both
    // passes walk the rows in memory order.
    std::vector<int> columnHits(std::size_t(w), 0);
    for (int y = 0; y < h; y += kFrameSampleStep) {
        for (int x = 0; x < w; ++x)
            columnHits[std::size_t(x)] += isFrame(x, y) ? 1 : 0;
    }
    const int samplesPerColumn = (h + kFrameSampleStep - 1) / kFrameSampleStep;
    const int samplesPerRow = (w + kFrameSampleStep - 1) / kFrameSampleStep;
    int left = -1, right = -1, top = -1, bottom = -1;
    for (int x = 0; x < w; ++x) {
        if (2 * columnHits[std::size_t(x)] >= samplesPerColumn) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    for (int y = 0; y < h; ++y) {
        int found = 0;
        for (int x = 0; x < w; x += kFrameSampleStep)
            found += isFrame(x, y) ? 1 : 0;
        if (2 * found >= samplesPerRow) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    if (left < 0 || top < 0)
        return std::nullopt;
    if (2 * (right - left) < w || 2 * (bottom - top) < h)
        return std::nullopt;
    const QImage cropped = bitmap->croppedImage(left, top, right - left + 1, bottom - top + 1);
    if (cropped.isNull())
        return std::nullopt;
    return cropped;
}

WidgetFramePainter::Center WidgetFramePainter::measureCenter(const QImage &image)
{
    const Center unmeasured{ThemeColor(0, 0, 0, 1), 0, 1};
    if (image.width() < 1 || image.height() < 1)
        return unmeasured;
    const std::optional<RGBABitmap> bitmap = RGBABitmap::init(image);
    if (!bitmap)
        return unmeasured;
    const int w = bitmap->width, h = bitmap->height;
    const int left = int(0.3 * w), right = int(0.7 * w);
    const int top = int(0.3 * h), bottom = int(0.7 * h);

    QList<ThemeColor> samples;
    for (int y = top; y < bottom; y += kFrameSampleStep) {
        for (int x = left; x < right; x += kFrameSampleStep)
            samples.append(bitmap->color(x, y));
    }
    if (samples.isEmpty())
        return unmeasured;

    double alphaSum = 0;
    for (const ThemeColor &sample : std::as_const(samples))
        alphaSum += sample.alpha();
    const ThemeColor average = ThemeColor::average(samples);
    double variationSum = 0;
    for (const ThemeColor &sample : std::as_const(samples))
        variationSum += meanChannelDifference(sample, average);
    const double count = double(samples.size());
    return Center{average.withAlpha(1), alphaSum / count, variationSum / count};
}

bool WidgetFramePainter::isCalm(const Center &center)
{
    return center.meanAlpha >= 0.85 && center.variation <= 0.12;
}

WidgetFramePaintResult WidgetFramePainter::finish(const WidgetFrameRequest &request,
                                                  const QString &prompt,
                                                  const GeneratedImage &generated)
{
    const QImage decoded = decodeImage(generated.data);
    if (decoded.isNull())
        return WidgetFramePaintResult{nullptr, std::nullopt, prompt, generated.costUSD};
    const std::optional<QImage> cropped = cropToFrame(decoded);
    const QImage frame = cropped.value_or(decoded);
    const Center center = measureCenter(frame);
    std::optional<ThemeColor> panel;
    if (!isCalm(center)) {
        panel = request.palette.surface.withAlpha(1);
        qCInfo(lcArtPipeline,
               "Widget frame center isn't calm (alpha %f, variation %f); adding a panel",
               center.meanAlpha, center.variation);
    }
    auto art = std::make_shared<const WidgetFrameArt>(request.recipeID, frame, center.color, panel);
    // A PNG kept whole is kept as it came: encoding it again would give the same picture.
    const bool keptAsIs = !cropped && generated.data.startsWith("\x89PNG\r\n\x1a\n");
    QByteArray png = keptAsIs ? generated.data : pngData(frame).value_or(generated.data);
    return WidgetFramePaintResult{std::move(art), std::move(png), prompt, generated.costUSD};
}

QCoro::Task<WidgetFramePaintResult> WidgetFramePainter::paint(WidgetFrameRequest request)
{
    const std::shared_ptr<ImageGenerating> generator = m_generator;
    const QString text = prompt(request);
    std::optional<GeneratedImage> generated;
    try {
        QCoro::Task<GeneratedImage> generating = generator->generate(imageRequest(text));
        generated = co_await std::move(generating);
    } catch (const ImageGenerationError &error) {
        qCCritical(lcArtPipeline, "Widget frame failed: %s", qUtf8Printable(error.description()));
    }
    if (!generated)
        co_return WidgetFramePaintResult{nullptr, std::nullopt, text, 0};
    // Decoding, cutting and measuring a 1024 × 640 picture is kept off the main thread.
    QFuture<WidgetFramePaintResult> finishing = QtConcurrent::run(
        [request, text, image = *generated] { return finish(request, text, image); });
    co_return co_await finishing;
}

} // namespace brivel
