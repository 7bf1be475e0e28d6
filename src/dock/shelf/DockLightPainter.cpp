// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightPainter.h"

#include "art/pixels/LightStrength.h"
#include "art/pixels/PngData.h"
#include "platform/files/ImageDecoding.h"

#include <QPainter>
#include <QtConcurrent>

#include <QCoroFuture>

#include <array>
#include <cmath>
#include <limits>

namespace brivel {

namespace {

constexpr std::array kDockLightQualityLadder{ArtImageRequest::Quality::Medium,
                                             ArtImageRequest::Quality::High};

// One edit the painter asks for.
struct DockLightEditRequest
{
    QByteArray canvasPng;
    DockLight light;
    bool turningOn = false;
    bool strong = false;
    int attempt = 1;
    std::optional<QString> world;
    std::optional<QString> model;
};

struct DockLightEditResult
{
    std::optional<QImage> canvas; // none when the data did not decode or fit
    double costUSD = 0;
};

QCoro::Task<DockLightEditResult> dockLightEdit(ImageGenerating *generator,
                                               DockLightEditRequest edit)
{
    ArtImageRequest request;
    const ThemeColor &color = edit.light.color;
    request.prompt = DockLightPainter::prompt(
        edit.turningOn ? DockLightPainter::litInstruction(edit.light.kind, edit.strong, color.red(),
                                                          color.green(), color.blue())
                       : DockLightPainter::unlitInstruction(edit.light.kind, edit.strong));
    request.width = DockLightPainter::canvasSide;
    request.height = DockLightPainter::canvasSide;
    request.quality = kDockLightQualityLadder.at(std::size_t(edit.attempt - 1));
    request.transparentBackground = true;
    request.format = ArtImageRequest::Format::Png;
    request.references = {
        StyleReference{QStringLiteral("object"), edit.canvasPng, QStringLiteral("image/png")}};
    request.model = edit.model;
    if (edit.world)
        request.touchUp = TouchUp{TouchUp::Light{*edit.world, edit.light.kind, edit.light.color,
                                                 edit.turningOn, edit.strong, edit.attempt}};
    const GeneratedImage generated = co_await generator->generate(request);
    auto decoding = QtConcurrent::run([data = generated.data]() -> std::optional<QImage> {
        const QImage image = decodeImage(data);
        if (image.isNull())
            return std::nullopt;
        if (image.width() == DockLightPainter::canvasSide
            && image.height() == DockLightPainter::canvasSide)
            return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        return DockLightPainter::fitToCanvas(image);
    });
    DockLightEditResult result;
    result.canvas = co_await decoding;
    result.costUSD = generated.costUSD;
    co_return result;
}

// The tests of a finished pair: dark enough, bright enough, lined up, and an emission to show.
struct DockLightPairCheck
{
    std::optional<LightStrength::Means> means;
    std::optional<LightStrength::Comparison> alignment;
    std::optional<LightStrength::Emission> emission;
};

} // namespace

bool DockLightPainter::showsLightOn(const LightStrength::Share &share)
{
    return share.solid >= 0.08 || share.soft >= 0.2;
}

bool DockLightPainter::isAligned(const std::optional<LightStrength::Comparison> &comparison)
{
    // Unshifted only: a shifted repaint would make the object jump when its light is switched.
    return comparison && comparison->overlap >= 0.94 && comparison->shiftX == 0
           && comparison->shiftY == 0;
}

DockLightPainter::Verdict DockLightPainter::judge(const LightStrength::Means &means)
{
    // Darkness first: a bright "unlit" picture cannot be saved by a brighter lit one.
    if (means.unlit > 0.42)
        return Verdict::StrongerUnlit;
    if (means.lit < 0.62 || means.lit - means.unlit < 0.3)
        return Verdict::StrongerLit;
    return Verdict::Accept;
}

std::optional<QImage> DockLightPainter::fitToCanvas(const QImage &image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    const double scale = std::min(1.0,
                                  double(canvasSide) / std::max(image.width(), image.height()));
    const int width = int(std::lround(image.width() * scale));
    const int height = int(std::lround(image.height() * scale));
    QImage canvas(canvasSide, canvasSide, QImage::Format_RGBA8888_Premultiplied);
    if (canvas.isNull())
        return std::nullopt;
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect((canvasSide - width) / 2, (canvasSide - height) / 2, width, height),
                      image);
    painter.end();
    return canvas;
}

QString DockLightPainter::colorName(double red, double green, double blue)
{
    QString best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto &[word, color] : DockLight::colorWords()) {
        const double distance = std::abs(color.red() - red) + std::abs(color.green() - green)
                                + std::abs(color.blue() - blue);
        if (distance < bestDistance) {
            best = word;
            bestDistance = distance;
        }
    }
    return best;
}

QString DockLightPainter::litInstruction(DockLightKind kind, bool strong, double red, double green,
                                         double blue)
{
    const QString name = colorName(red, green, blue);
    QString clause;
    switch (kind) {
    case DockLightKind::Neon:
        clause = QStringLiteral("its neon tubes blaze with bright ") + name
                 + QStringLiteral(" gas light along their whole length");
        break;
    case DockLightKind::Flame:
        clause = QStringLiteral(
                     "its flame burns bright, and any paper, glass, or shade around it glows ")
                 + name + QStringLiteral(" from inside, light shining through it");
        break;
    case DockLightKind::Bulb:
        clause = QStringLiteral("its bulb is switched on with a hot, bright ") + name
                 + QStringLiteral(" filament, and its shade glows from inside");
        break;
    case DockLightKind::Glow:
        clause = QStringLiteral("it glows ") + name
                 + QStringLiteral(" from deep within, its glass or stone translucent with light");
        break;
    }
    QString text = QStringLiteral("it is switched ON and lit from within: ") + clause
                   + QLatin1Char('.');
    if (strong)
        text += QStringLiteral(
                    " Make the light unmistakable: the light source is the brightest part of "
                    "the whole image, a bright, almost white-hot core fading to ")
                + name
                + QStringLiteral(
                    " at its edges, with paper, glass, and tubes visibly translucent and "
                    "glowing; the parts it lights are much brighter than in the original.");
    return text;
}

QString DockLightPainter::unlitInstruction(DockLightKind kind, bool strong)
{
    QString clause;
    switch (kind) {
    case DockLightKind::Neon:
        clause = QStringLiteral(
            "its neon tubes are switched off: plain dull glass, no colored light");
        break;
    case DockLightKind::Flame:
        clause = QStringLiteral(
            "it is unlit: no flame, a cold dark wick, and any paper or glass around it "
            "dull and dark, with no light inside");
        break;
    case DockLightKind::Bulb:
        clause = QStringLiteral(
            "it is switched off: the bulb dark and cold, the shade dull and unlit");
        break;
    case DockLightKind::Glow:
        clause = QStringLiteral("it is dormant: no inner light, its glass or stone dull");
        break;
    }
    QString text = clause
                   + QStringLiteral(
                       "; no glow, no halo, no light cast on anything; the unlit parts keep "
                       "their own material and color.");
    if (strong)
        text += QStringLiteral(
            " Make it unmistakably dark: no bright core anywhere, the paper, glass, and "
            "tubes noticeably darker and duller than in the original, as at night with "
            "the light out.");
    return text;
}

QString DockLightPainter::prompt(const QString &instruction)
{
    return QStringLiteral(
               "Repaint exactly this same object, identical in shape, size, position, framing, "
               "angle, materials, colors and every detail, with only one change: ")
           + instruction
           + QStringLiteral(
               " Keep everything else exactly as it is, including its soft contact shadow. "
               "The light stays inside the object: no glow, haze, halo, or rays around it on "
               "the transparent background. Transparent background.");
}

QCoro::Task<DockLightPainter::Outcome> DockLightPainter::paint(QImage object, DockLight light,
                                                               bool objectShowsLightOff,
                                                               std::optional<QString> world) const
{
    struct Prepared
    {
        std::optional<QImage> canvas;
        std::optional<QByteArray> png;
        bool isLit = false;
    };
    // Pixel work runs off the calling thread: a 1024 × 1024 canvas takes tens of milliseconds.
    auto preparing = QtConcurrent::run([object, objectShowsLightOff] {
        Prepared prepared;
        prepared.canvas = fitToCanvas(object);
        if (!prepared.canvas)
            return prepared;
        prepared.png = pngData(*prepared.canvas, PngPacking::Smallest);
        if (!objectShowsLightOff) {
            prepared.isLit = showsLightOn(LightStrength::brightShare(*prepared.canvas));
        }
        return prepared;
    });
    const Prepared prepared = co_await preparing;
    if (!prepared.canvas || !prepared.png)
        co_return Rejected{0, 0};
    const QImage canvas = *prepared.canvas;
    const bool isLit = prepared.isLit;

    double cost = 0;
    double lastOverlap = 0;
    for (int attempt = 1; attempt <= int(kDockLightQualityLadder.size()); ++attempt) {
        DockLightEditRequest edit{*prepared.png, light, !isLit, false, attempt, world, model};
        const DockLightEditResult first = co_await dockLightEdit(generator, edit);
        cost += first.costUSD;
        if (!first.canvas)
            continue;
        const QImage a = *first.canvas;
        auto aligningA = QtConcurrent::run([canvas, a, isLit] {
            DockLightPairCheck check;
            check.alignment = LightStrength::compareRenderings(canvas, a);
            if (DockLightPainter::isAligned(check.alignment))
                check.means = isLit ? LightStrength::measure(canvas, a)
                                    : LightStrength::measure(a, canvas);
            return check;
        });
        const DockLightPairCheck checkA = co_await aligningA;
        if (checkA.alignment)
            lastOverlap = checkA.alignment->overlap;
        if (!DockLightPainter::isAligned(checkA.alignment) || !checkA.means)
            continue;
        QImage lit = isLit ? canvas : a;
        QImage unlit = isLit ? a : canvas;
        const double attemptOverlap = checkA.alignment->overlap;
        const Verdict verdict = judge(*checkA.means);
        const bool replaceLit = verdict == Verdict::StrongerLit;
        if (verdict == Verdict::Accept) {
            auto differencing = QtConcurrent::run(
                [lit, unlit] { return LightStrength::differenceImage(lit, unlit); });
            const std::optional<LightStrength::Emission> emission = co_await differencing;
            if (emission)
                co_return Paired{Pair{unlit, lit, emission->picture, emission->floor,
                                      attemptOverlap,
                                      kDockLightQualityLadder.at(std::size_t(attempt - 1))},
                                 cost};
            continue;
        }

        edit.turningOn = replaceLit;
        edit.strong = true;
        const DockLightEditResult second = co_await dockLightEdit(generator, edit);
        cost += second.costUSD;
        if (!second.canvas)
            continue;
        const QImage b = *second.canvas;
        (replaceLit ? lit : unlit) = b;
        auto checkingB = QtConcurrent::run([canvas, b, lit, unlit] {
            DockLightPairCheck check;
            const std::optional<LightStrength::Comparison> againstObject =
                LightStrength::compareRenderings(canvas, b);
            check.means = LightStrength::measure(lit, unlit);
            check.alignment = LightStrength::compareRenderings(lit, unlit);
            if (check.means && DockLightPainter::isAligned(check.alignment))
                check.emission = LightStrength::differenceImage(lit, unlit);
            return std::pair{check, againstObject};
        });
        const auto [checkB, againstObject] = co_await checkingB;
        if (againstObject)
            lastOverlap = againstObject->overlap;
        if (!checkB.means || judge(*checkB.means) != Verdict::Accept
            || !DockLightPainter::isAligned(checkB.alignment) || !checkB.emission)
            continue;
        co_return Paired{Pair{unlit, lit, checkB.emission->picture, checkB.emission->floor,
                              lastOverlap, kDockLightQualityLadder.at(std::size_t(attempt - 1))},
                         cost};
    }
    co_return Rejected{lastOverlap, cost};
}

} // namespace brivel
