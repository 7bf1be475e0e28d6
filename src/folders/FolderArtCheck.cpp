// SPDX-License-Identifier: MIT
#include "folders/FolderArtCheck.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace brivel::FolderArtCheck {
namespace {

constexpr int kCoarseTemplateWidth = 16;
constexpr int kFineFactor = 3;
constexpr int kFineReach = 3;
constexpr double kFirstScale = 0.08;
constexpr double kScaleStep = 1.03;
constexpr double kCoarseScore = 0.8;
constexpr double kFineScore = 0.9;
constexpr double kPrintCorrelation = 0.97;
constexpr double kMinimumVariance = 1e-6;
constexpr int kPrintSide = 16;
// The widest grey map the search asks for (3 × ⌊16 / 0.08⌋): a wallpaper is brought down to this
// width once, so the many maps of one search resample a small picture instead of the full one.
constexpr int kWallpaperBaseWidth = kFineFactor * 200;

// Coarse products are gathered this many windows at a time, as one vector of floats (the
// compiler's vector extension; plain loops over the block were left scalar at -O2). Four floats
// fill one SSE register, which the baseline x86-64 build has: a wider vector is split in two
// and kept in memory between the steps of the sum.
constexpr int kProductBlock = 4;
using ProductBlock = float __attribute__((vector_size(kProductBlock * sizeof(float))));
// Blocks summed side by side (four, written out below): each sum waits on its last addition, so
// one at a time the search would wait on the adder; four independent sums keep it busy, each in
// its own window's order.
constexpr int kBlocksAtOnce = 4;

// The variance term of a window from the summed-area tables: Q − S²/n, the denominator's square.
double windowVariance(const IntegralImages &tables, int tableWidth, int x, int y, int width,
                      int height)
{
    const auto area = [&](const QList<double> &table) {
        const qsizetype top = qsizetype(y) * tableWidth;
        const qsizetype bottom = qsizetype(y + height) * tableWidth;
        return table.at(bottom + x + width) - table.at(top + x + width) - table.at(bottom + x)
               + table.at(top + x);
    };
    const double n = double(width) * height;
    const double sum = area(tables.sums);
    return area(tables.squares) - sum * sum / n;
}

// The normalised correlation of the template with the window at (x, y), worked out from the
// window's own samples (the fine check looks at a few windows only); none without variance.
std::optional<double> windowScore(const Thumbnail &templ, const QList<double> &map, int mapWidth,
                                  int x, int y)
{
    double product = 0, sum = 0, squares = 0;
    for (int r = 0; r < templ.height; ++r) {
        const double *row = map.constData() + qsizetype(y + r) * mapWidth + x;
        const double *t = templ.values.constData() + qsizetype(r) * templ.width;
        for (int c = 0; c < templ.width; ++c) {
            product += t[c] * row[c];
            sum += row[c];
            squares += row[c] * row[c];
        }
    }
    const double variance = squares - sum * sum / (double(templ.width) * templ.height);
    if (variance <= kMinimumVariance)
        return std::nullopt;
    return product / std::sqrt(variance);
}

// A grey map. One that is searched whole gets its summed-area tables and a single-precision copy
// of its samples (padded by a block, so a block may read past the last window), made once.
struct GreyMap
{
    int width = 0;
    int height = 0;
    QList<double> values;
    IntegralImages tables;
    std::vector<float> samples;

    void prepareSearch()
    {
        if (!samples.empty())
            return;
        tables = integralImages(values, width, height);
        samples.assign(values.cbegin(), values.cend());
        samples.resize(samples.size() + kProductBlock * kBlocksAtOnce, 0.0f);
    }
};

// bestMatch on a map prepared for searching; the template must fit it.
std::optional<Match> bestMatchIn(const Thumbnail &templ, const GreyMap &map)
{
    const int columns = map.width - templ.width + 1;
    const int blocks = (columns + kProductBlock * kBlocksAtOnce - 1)
                       / (kProductBlock * kBlocksAtOnce) * kBlocksAtOnce;
    // The products of a block of neighbouring windows are summed in a register over the whole
    // template, each step reading the block's samples at one offset, in the order a single
    // window's sum would take. Single precision is plenty for sums of a few hundred products of
    // grey samples, and twice as fast.
    const std::vector<float> weights(templ.values.cbegin(), templ.values.cend());
    std::vector<ProductBlock> products(static_cast<size_t>(blocks));
    std::optional<Match> best;
    double bestScore = -1;
    for (int y = 0; y + templ.height <= map.height; ++y) {
        for (std::size_t block = 0; block < products.size(); block += kBlocksAtOnce) {
            ProductBlock a{}, b{}, c{}, d{};
            for (int r = 0; r < templ.height; ++r) {
                const float *in = map.samples.data() + qsizetype(y + r) * map.width
                                  + qsizetype(block) * kProductBlock;
                const float *t = weights.data() + std::size_t(r) * std::size_t(templ.width);
                for (int i = 0; i < templ.width; ++i, ++in) {
                    ProductBlock s0, s1, s2, s3;
                    std::memcpy(&s0, in, sizeof s0);
                    std::memcpy(&s1, in + kProductBlock, sizeof s1);
                    std::memcpy(&s2, in + 2 * kProductBlock, sizeof s2);
                    std::memcpy(&s3, in + 3 * kProductBlock, sizeof s3);
                    a += t[i] * s0;
                    b += t[i] * s1;
                    c += t[i] * s2;
                    d += t[i] * s3;
                }
            }
            products[block] = a;
            products[block + 1] = b;
            products[block + 2] = c;
            products[block + 3] = d;
        }
        for (int x = 0; x < columns; ++x) {
            const double variance = windowVariance(map.tables, map.width + 1, x, y, templ.width,
                                                   templ.height);
            if (variance <= kMinimumVariance)
                continue;
            const double score = double(products[size_t(x / kProductBlock)][x % kProductBlock])
                                 / std::sqrt(variance);
            if (score > bestScore) {
                bestScore = score;
                best = Match{QPoint(x, y), score};
            }
        }
    }
    return best;
}

// The wallpaper's grey maps by width, made once for every painting checked against it.
class WallpaperMaps
{
public:
    explicit WallpaperMaps(const QImage &wallpaper)
        : m_size(wallpaper.size())
        , m_base(wallpaper.width() > kWallpaperBaseWidth
                     ? wallpaper.scaledToWidth(kWallpaperBaseWidth, Qt::SmoothTransformation)
                     : wallpaper)
    {
    }

    QSize size() const { return m_size; }

    /// The map `width` samples wide, as high as the wallpaper's proportions give, prepared for a
    /// whole search when `searched`; null when it cannot be made.
    const GreyMap *map(int width, bool searched)
    {
        auto found = m_maps.find(width);
        if (found == m_maps.end()) {
            GreyMap made;
            made.width = width;
            made.height = int(std::floor(double(width) * m_size.height() / m_size.width()));
            if (std::optional<QList<double>> values = grayValues(m_base, made.width, made.height))
                made.values = std::move(*values);
            found = m_maps.emplace(width, std::move(made)).first;
        }
        if (found->second.values.isEmpty())
            return nullptr;
        if (searched)
            found->second.prepareSearch();
        return &found->second;
    }

private:
    QSize m_size;
    QImage m_base;
    std::map<int, GreyMap> m_maps;
};

bool artCheckStopped(const std::atomic<bool> *stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

bool isInsideMaps(const QImage &painting, WallpaperMaps &maps,
                  const std::atomic<bool> *stop = nullptr)
{
    if (painting.isNull() || maps.size().isEmpty())
        return false;
    const int templateHeight = std::max(
        1, int(std::floor(double(kCoarseTemplateWidth) * painting.height() / painting.width())));
    const std::optional<Thumbnail> coarse = thumbnail(painting, kCoarseTemplateWidth,
                                                      templateHeight);
    if (!coarse || std::all_of(coarse->values.cbegin(), coarse->values.cend(), [](double v) {
            return v == 0;
        }))
        return false;
    std::optional<Thumbnail> fine; // made at the first promising scale
    for (double scale = kFirstScale; scale <= 1.0 && !artCheckStopped(stop); scale *= kScaleStep) {
        const int width = int(std::floor(kCoarseTemplateWidth / scale));
        const int height = int(
            std::floor(double(width) * maps.size().height() / maps.size().width()));
        if (width < kCoarseTemplateWidth || height < templateHeight)
            continue;
        const GreyMap *map = maps.map(width, true);
        if (!map)
            continue;
        const std::optional<Match> match = bestMatchIn(*coarse, *map);
        if (!match || match->score < kCoarseScore)
            continue;
        if (!fine) {
            fine = thumbnail(painting, kFineFactor * kCoarseTemplateWidth,
                             kFineFactor * templateHeight);
            if (!fine)
                return false;
        }
        const GreyMap *detail = maps.map(kFineFactor * width, false);
        if (!detail)
            continue;
        for (int dy = -kFineReach; dy <= kFineReach; ++dy) {
            for (int dx = -kFineReach; dx <= kFineReach; ++dx) {
                const int x = kFineFactor * match->position.x() + dx;
                const int y = kFineFactor * match->position.y() + dy;
                if (x < 0 || y < 0 || x + fine->width > detail->width
                    || y + fine->height > detail->height)
                    continue;
                const std::optional<double> score = windowScore(*fine, detail->values,
                                                                detail->width, x, y);
                if (score && *score >= kFineScore)
                    return true;
            }
        }
    }
    return false;
}

} // namespace

std::optional<QList<double>> grayValues(const QImage &image, int width, int height)
{
    if (image.isNull() || width < 1 || height < 1)
        return std::nullopt;
    const QImage scaled = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied)
                              .scaled(width, height, Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (scaled.size() != QSize(width, height))
        return std::nullopt;
    // Drawn over nothing, a pixel shows its premultiplied colour; one byte per grey sample, as an
    // 8-bit grey bitmap holds it.
    QList<double> values(qsizetype(width) * height);
    double *out = values.data();
    for (int y = 0; y < height; ++y) {
        const uchar *p = scaled.constScanLine(y);
        for (int x = 0; x < width; ++x, p += 4)
            *out++ = std::round(0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
    }
    return values;
}

std::optional<Thumbnail> thumbnail(const QImage &image, int width, int height)
{
    std::optional<QList<double>> values = grayValues(image, width, height);
    if (!values)
        return std::nullopt;
    double mean = 0;
    for (double v : *values)
        mean += v;
    mean /= double(values->size());
    double length = 0;
    for (double &v : *values) {
        v -= mean;
        length += v * v;
    }
    length = std::sqrt(length);
    for (double &v : *values)
        v = length > kMinimumVariance ? v / length : 0;
    return Thumbnail{width, height, std::move(*values)};
}

IntegralImages integralImages(const QList<double> &values, int width, int height)
{
    const qsizetype tableWidth = qsizetype(width) + 1;
    IntegralImages tables;
    tables.sums.fill(0, tableWidth * (height + 1));
    tables.squares.fill(0, tableWidth * (height + 1));
    for (int y = 0; y < height; ++y) {
        double rowSum = 0;
        double rowSquares = 0;
        for (int x = 0; x < width; ++x) {
            const double v = values.at(qsizetype(y) * width + x);
            rowSum += v;
            rowSquares += v * v;
            const qsizetype at = (y + 1) * tableWidth + x + 1;
            tables.sums[at] = tables.sums.at(at - tableWidth) + rowSum;
            tables.squares[at] = tables.squares.at(at - tableWidth) + rowSquares;
        }
    }
    return tables;
}

std::optional<Match> bestMatch(const Thumbnail &templ, const QList<double> &map, int mapWidth,
                               int mapHeight)
{
    if (templ.width < 1 || templ.height < 1 || templ.width > mapWidth || templ.height > mapHeight
        || templ.values.size() != qsizetype(templ.width) * templ.height
        || map.size() != qsizetype(mapWidth) * mapHeight) {
        return std::nullopt;
    }
    GreyMap prepared{mapWidth, mapHeight, map, {}, {}};
    prepared.prepareSearch();
    return bestMatchIn(templ, prepared);
}

bool isInside(const QImage &painting, const QImage &wallpaper)
{
    if (painting.isNull() || wallpaper.isNull())
        return false;
    WallpaperMaps maps(wallpaper);
    return isInsideMaps(painting, maps);
}

std::optional<Thumbnail> print(const QImage &painting)
{
    const int longer = std::max(painting.width(), painting.height());
    if (painting.isNull() || longer < 1)
        return std::nullopt;
    return thumbnail(painting, std::max(1, kPrintSide * painting.width() / longer),
                     std::max(1, kPrintSide * painting.height() / longer));
}

QSet<int> foreignPaintings(const QList<QImage> &paintings, const std::optional<QImage> &wallpaper,
                           const QList<Thumbnail> &otherPrints, const std::atomic<bool> *stop)
{
    std::optional<WallpaperMaps> maps;
    if (wallpaper && !wallpaper->isNull())
        maps.emplace(*wallpaper);
    QSet<int> foreign;
    for (int i = 0; i < paintings.size() && !artCheckStopped(stop); ++i) {
        if (maps && isInsideMaps(paintings.at(i), *maps, stop)) {
            foreign.insert(i);
            continue;
        }
        const std::optional<Thumbnail> own = print(paintings.at(i));
        if (!own || own->values.isEmpty())
            continue;
        for (const Thumbnail &other : otherPrints) {
            if (other.width != own->width || other.height != own->height)
                continue;
            // Both are zero-mean and of length 1, so their dot product is their correlation.
            double correlation = 0;
            const qsizetype n = std::min(own->values.size(), other.values.size());
            for (qsizetype k = 0; k < n; ++k)
                correlation += own->values.at(k) * other.values.at(k);
            if (correlation >= kPrintCorrelation) {
                foreign.insert(i);
                break;
            }
        }
    }
    return foreign;
}

} // namespace brivel::FolderArtCheck
