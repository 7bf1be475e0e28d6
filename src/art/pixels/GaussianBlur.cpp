// SPDX-License-Identifier: MIT
#include "art/pixels/GaussianBlur.h"

#include "art/pixels/RGBABitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace brivel::GaussianBlur {

namespace {

// Up to this many taps each side the normalisation sums the weights one by one; beyond, the
// sum of a Gaussian this wide equals its integral to far below a byte, and a huge sigma must not
// cost a loop as long as its kernel.
constexpr double kSummedRadius = 65536;

double kernelSum(double radius, double sigma)
{
    if (radius > kSummedRadius)
        return sigma * std::sqrt(2 * std::numbers::pi)
               * std::erf((radius + 0.5) / (sigma * std::numbers::sqrt2));
    const int taps = int(radius);
    double sum = 0;
    for (int k = -taps; k <= taps; ++k)
        sum += std::exp(-double(k) * k / (2 * sigma * sigma));
    return sum;
}

} // namespace

std::vector<float> weights(double sigma, int maxReach)
{
    if (!std::isfinite(sigma) || !(sigma > 0))
        return {};
    const double radius = std::ceil(3 * sigma);
    // A long thin picture can ask for a kernel far longer than itself; taps beyond the picture
    // only ever meet transparent pixels, so they count in the normalisation but are not stored.
    const int reach = int(std::min(radius, double(std::max(maxReach, 0))));
    const double sum = kernelSum(radius, sigma);
    std::vector<float> taps(std::size_t(reach) + 1);
    for (int k = 0; k <= reach; ++k)
        taps[k] = float(std::exp(-double(k) * k / (2 * sigma * sigma)) / sum);
    return taps;
}

// Vertical first, gathered into one row of floats at a time; then that row horizontally,
// straight into the result: two rows of floats are all the working memory, where whole-picture
// float buffers cost more to allocate than the blur itself.
void apply(RGBABitmap &bitmap, double sigma)
{
    if (!bitmap.isValid() || !std::isfinite(sigma) || !(sigma > 0))
        return;
    const int width = bitmap.width;
    const int height = bitmap.height;
    const std::vector<float> weights = GaussianBlur::weights(sigma, std::max(width, height) - 1);
    const int reach = int(weights.size()) - 1;

    // Columns first ..< last of each row that hold non-transparent pixels (none when first ≥
    // last). A glow's source is mostly empty, and skipping empty rows and pixels is where the
    // speed comes from.
    const std::size_t rowBytes = std::size_t(width) * 4;
    std::vector<std::pair<int, int>> spans(std::size_t(height), {width, 0});
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *p = bitmap.pixels.data() + std::size_t(y) * rowBytes;
        for (int x = 0; x < width; ++x, p += 4) {
            if ((p[0] | p[1] | p[2] | p[3]) == 0)
                continue;
            spans[y].first = std::min(spans[y].first, x);
            spans[y].second = x + 1;
        }
    }

    std::vector<float> column(rowBytes);
    std::vector<float> row(rowBytes);
    std::vector<std::uint8_t> blurred(bitmap.pixels.size(), 0);
    for (int y = 0; y < height; ++y) {
        const int from = std::max(-reach, -y);
        const int to = std::min(reach, height - 1 - y);
        int first = width;
        int last = 0;
        for (int k = from; k <= to; ++k) {
            first = std::min(first, spans[y + k].first);
            last = std::max(last, spans[y + k].second);
        }
        if (first >= last)
            continue;

        std::fill(column.begin() + first * 4, column.begin() + last * 4, 0.0f);
        for (int k = from; k <= to; ++k) {
            const auto [begin, end] = spans[y + k];
            if (begin >= end)
                continue;
            const float w = weights[std::abs(k)];
            const std::uint8_t *source = bitmap.pixels.data() + std::size_t(y + k) * rowBytes;
            for (std::size_t i = std::size_t(begin) * 4; i < std::size_t(end) * 4; ++i)
                column[i] += w * source[i];
        }

        const int outFirst = std::max(0, first - reach);
        const int outLast = std::min(width, last + reach);
        std::fill(row.begin() + outFirst * 4, row.begin() + outLast * 4, 0.0f);
        for (int x = first; x < last; ++x) {
            const float *p = column.data() + std::size_t(x) * 4;
            if (p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0)
                continue;
            const int kFrom = std::max(-reach, -x);
            const int kTo = std::min(reach, width - 1 - x);
            for (int k = kFrom; k <= kTo; ++k) {
                const float w = weights[std::abs(k)];
                float *o = row.data() + std::size_t(x + k) * 4;
                for (int c = 0; c < 4; ++c)
                    o[c] += w * p[c];
            }
        }
        std::uint8_t *out = blurred.data() + std::size_t(y) * rowBytes;
        for (std::size_t i = std::size_t(outFirst) * 4; i < std::size_t(outLast) * 4; ++i)
            out[i] = std::uint8_t(std::min(255.0f, row[i] + 0.5f));
    }
    bitmap.pixels = std::move(blurred);
}

QImage blurred(const QImage &picture, double sigma)
{
    std::optional<RGBABitmap> bitmap = RGBABitmap::init(picture);
    if (!bitmap)
        return {};
    apply(*bitmap, sigma);
    return bitmap->makeImage();
}

} // namespace brivel::GaussianBlur
