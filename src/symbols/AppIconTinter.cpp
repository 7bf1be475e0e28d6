// SPDX-License-Identifier: MIT
#include "symbols/AppIconTinter.h"

#include "art/pixels/GaussianBlur.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace brivel {

namespace {

constexpr double kTintGamma = 0.6;
constexpr double kGlowMonochromeIntensity = 0.35;
constexpr double kGlowBloomIntensity = 2.0;

// The filters work on un-premultiplied components in 0…1; alpha is the fourth.
using TintPixel = std::array<float, 4>;

template<typename Change>
QImage mapTintPixels(const QImage &source, Change &&change)
{
    QImage out = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        uchar *line = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x, line += 4) {
            TintPixel c{0, 0, 0, 0};
            if (const int a = line[3]; a > 0) {
                for (int i = 0; i < 3; ++i)
                    c[i] = std::min(1.0f, float(line[i]) / float(a));
                c[3] = float(a) / 255.0f;
            }
            change(c);
            const float alpha = std::clamp(c[3], 0.0f, 1.0f);
            for (int i = 0; i < 3; ++i)
                line[i] = uchar(std::lround(std::clamp(c[i], 0.0f, 1.0f) * alpha * 255.0f));
            line[3] = uchar(std::lround(alpha * 255.0f));
        }
    }
    return out;
}

float tintLuminance(const TintPixel &c)
{
    return 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2];
}

QImage gammaAdjusted(const QImage &image, double power)
{
    // Components come from bytes, so a table of 256 answers serves every pixel.
    std::array<float, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = float(std::pow(i / 255.0, power));
    return mapTintPixels(image, [&table](TintPixel &c) {
        for (int i = 0; i < 3; ++i)
            c[i] = table[std::lround(c[i] * 255.0f)];
    });
}

QImage sepiaToned(const QImage &image, float intensity)
{
    return mapTintPixels(image, [intensity](TintPixel &c) {
        const float r = 0.393f * c[0] + 0.769f * c[1] + 0.189f * c[2];
        const float g = 0.349f * c[0] + 0.686f * c[1] + 0.168f * c[2];
        const float b = 0.272f * c[0] + 0.534f * c[1] + 0.131f * c[2];
        c[0] += (std::min(r, 1.0f) - c[0]) * intensity;
        c[1] += (std::min(g, 1.0f) - c[1]) * intensity;
        c[2] += (std::min(b, 1.0f) - c[2]) * intensity;
    });
}

QImage colorMonochrome(const QImage &image, const ThemeColor &color, float intensity)
{
    const float tone[3] = {float(color.red()), float(color.green()), float(color.blue())};
    return mapTintPixels(image, [&tone, intensity](TintPixel &c) {
        const float lum = tintLuminance(c);
        for (int i = 0; i < 3; ++i)
            c[i] += (tone[i] * lum - c[i]) * intensity;
    });
}

// The picture with its own light spread around it: where its Gaussian-blurred copy is brighter
// than the picture (past its edges, into its dark parts) the difference is added, `intensity`
// times. Adding the whole blurred copy would wash every bright icon out to white.
QImage bloomed(const QImage &image, double radius, double intensity)
{
    const QImage base = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // The halo is soft by nature: blurred at half the size and scaled back it looks the same and
    // costs an eighth as much.
    const bool halved = base.width() >= 64 && base.height() >= 64;
    const QImage source = halved ? base.scaled(base.width() / 2, base.height() / 2,
                                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 : base;
    QImage halo = GaussianBlur::blurred(source, halved ? radius / 4 : radius / 2);
    if (halved && !halo.isNull())
        halo = halo.scaled(base.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (halo.isNull() || halo.size() != base.size())
        return base;
    QImage out = base;
    for (int y = 0; y < out.height(); ++y) {
        uchar *line = out.scanLine(y);
        const uchar *glow = halo.constScanLine(y);
        for (int x = 0; x < out.width() * 4; x += 4) {
            uchar *pixel = line + x;
            for (int i = 3; i >= 0; --i) {
                const int spill = std::max(0, int(glow[x + i]) - int(pixel[i]));
                // Colour never above alpha: the pixel stays a valid premultiplied one.
                const long limit = i == 3 ? 255L : long(pixel[3]);
                pixel[i] = uchar(std::min(limit, std::lround(pixel[i] + spill * intensity)));
            }
        }
    }
    return out;
}

QImage pixellated(const QImage &image, double scale)
{
    const QImage base = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (!(scale > 1) || !std::isfinite(scale))
        return base;
    const int width = base.width();
    const int height = base.height();
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    // Block boundaries lie at the centre plus whole multiples of the scale; every block takes the
    // colour found at its own middle.
    const auto sampleAt = [scale](int p, double centre, int limit) {
        const double block = std::floor((p + 0.5 - centre) / scale);
        const double middle = centre + (block + 0.5) * scale;
        return std::clamp(int(std::floor(middle)), 0, limit - 1);
    };
    std::vector<int> columns(width);
    for (int x = 0; x < width; ++x)
        columns[x] = sampleAt(x, cx, width);
    QImage out(base.size(), QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y) {
        const auto *from = reinterpret_cast<const quint32 *>(
            base.constScanLine(sampleAt(y, cy, height)));
        auto *to = reinterpret_cast<quint32 *>(out.scanLine(y));
        for (int x = 0; x < width; ++x)
            to[x] = from[columns[x]];
    }
    return out;
}

// `time` of the way from `input` to `target`, per premultiplied component.
QImage dissolved(const QImage &input, const QImage &target, double time)
{
    const QImage from = input.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QImage to = target.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (from.size() != to.size())
        return to;
    QImage out(from.size(), QImage::Format_RGBA8888_Premultiplied);
    const float t = float(time);
    for (int y = 0; y < out.height(); ++y) {
        const uchar *a = from.constScanLine(y);
        const uchar *b = to.constScanLine(y);
        uchar *o = out.scanLine(y);
        for (int i = 0; i < out.width() * 4; ++i)
            o[i] = uchar(std::lround(a[i] + (b[i] - a[i]) * t));
    }
    return out;
}

} // namespace

AppIconTinter::AppIconTinter() = default;

AppIconTinter::~AppIconTinter() = default;

QString AppIconTinter::cacheKey(const QString &bundlePath, DockTintEffect effect, double strength,
                                const DockTintColors &colors)
{
    // Every tile of one Dock shares the look's part of the key: it is written once per look,
    // not once per tile of every redraw.
    struct LookText
    {
        DockTintEffect effect;
        double strength;
        DockTintColors colors;
        QString text;
    };
    thread_local std::optional<LookText> last;
    if (!last || last->effect != effect || !(last->strength == strength)
        || std::signbit(last->strength) != std::signbit(strength) || !(last->colors == colors)) {
        last = LookText{effect, strength, colors,
                        QStringList{rawValue(effect),
                                    QString::number(strength, 'g', QLocale::FloatingPointShortest),
                                    colors.shadow.hexString(), colors.highlight.hexString(),
                                    colors.glow.hexString()}
                            .join(QLatin1Char('|'))};
    }
    return bundlePath + QLatin1Char('|') + last->text;
}

PaintedImage AppIconTinter::tinted(const QString &key, const PaintedImage &image,
                                   DockTintEffect effect, const DockTintColors &colors,
                                   double strength)
{
    if (const auto it = m_cache.constFind(key); it != m_cache.constEnd())
        return it.value();
    if (image.isNull() || image.image().isNull())
        return {};
    const QImage bitmap = image.image().scaled(bitmapSide, bitmapSide, Qt::IgnoreAspectRatio,
                                               Qt::SmoothTransformation);
    const QImage rendered = applyDockTint(bitmap, effect, colors, strength);
    if (rendered.isNull())
        return {};
    ++m_renderCount;
    // Drawn at the icon's own size in points, whatever the size of its bitmap.
    const double points = image.size().width();
    const PaintedImage result(rendered, points > 0 ? bitmapSide / points : 1.0);
    m_cache.insert(key, result);
    return result;
}

QImage AppIconTinter::applyDockTint(const QImage &image, DockTintEffect effect,
                                    const DockTintColors &colors, double strength)
{
    if (image.isNull())
        return {};
    QImage tinted;
    switch (effect) {
    case DockTintEffect::Gold:
    case DockTintEffect::Duotone:
        tinted = falseColorImage(gammaAdjusted(image, kTintGamma), colors.shadow, colors.highlight);
        break;
    case DockTintEffect::Sepia:
        tinted = sepiaToned(gammaAdjusted(image, kTintGamma), 1.0f);
        break;
    case DockTintEffect::Glow:
        tinted = bloomed(colorMonochrome(image, colors.glow, float(kGlowMonochromeIntensity)),
                         image.width() / 24.0, kGlowBloomIntensity);
        break;
    case DockTintEffect::Pixelate:
        return pixellated(image, pixellateScale(image.width(), strength));
    }
    return dissolved(image, tinted, blendTime(strength));
}

QImage AppIconTinter::falseColorImage(const QImage &image, const ThemeColor &dark,
                                      const ThemeColor &light)
{
    const TintPixel from{float(dark.red()), float(dark.green()), float(dark.blue()),
                         float(dark.alpha())};
    const TintPixel to{float(light.red()), float(light.green()), float(light.blue()),
                       float(light.alpha())};
    return mapTintPixels(image, [&from, &to](TintPixel &c) {
        const float lum = std::clamp(tintLuminance(c), 0.0f, 1.0f);
        for (int i = 0; i < 3; ++i)
            c[i] = from[i] + (to[i] - from[i]) * lum;
        c[3] *= from[3] + (to[3] - from[3]) * lum;
    });
}

double AppIconTinter::blendTime(double strength)
{
    // A strength of 0 still shows 40 % of the tint; NaN counts as none.
    if (!(strength > 0))
        return 0.4;
    return 0.4 + 0.6 * std::min(strength, 1.0);
}

double AppIconTinter::pixellateScale(double width, double strength)
{
    return width * (1.0 / 24 + strength * 5.0 / 168);
}

} // namespace brivel
