// SPDX-License-Identifier: MIT
#include "folders/SceneVignetteSlicer.h"

#include <QPainter>

#include <algorithm>
#include <bit>
#include <cmath>

namespace brivel::SceneVignetteSlicer {
namespace {

// Border lines are bright and even off-white; a painting never needs more than 25 of 128 lines.
constexpr int kBorderMapSide = 128;
constexpr int kMaxBorderLines = 25;
constexpr double kBorderSpread = 0.04;
constexpr double kBorderBrightness = 0.6;
// The painted square is inset 1.5 % of the short side so a soft border edge is not kept.
constexpr double kSquareInset = 0.015;
constexpr double kMinContrast = 0.18;
constexpr double kMinCoverage = 0.35;
constexpr double kCoverageDistance = 0.1;
constexpr int kAlikeBits = 11;
constexpr double kAlikeCorrelation = 0.92;

double sampleLuminance(const RGB &c)
{
    return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue;
}

double meanOf(const QList<double> &values)
{
    if (values.isEmpty())
        return 0;
    double sum = 0;
    for (double v : values)
        sum += v;
    return sum / values.size();
}

bool isBorderLine(const QList<double> &line)
{
    return standardDeviation(line) < kBorderSpread && meanOf(line) >= kBorderBrightness;
}

// Width of the border on one side: lines scanned inward, stopping at the first that is not border.
template<typename LineAt>
int borderWidth(LineAt lineAt)
{
    int count = 0;
    while (count < kMaxBorderLines && isBorderLine(lineAt(count)))
        ++count;
    return count;
}

// Cropping keeps only the part inside the image, like cutting a region out of a bitmap does;
// nothing left means the crop failed.
std::optional<QImage> cropped(const QImage &image, const QRect &rect)
{
    const QRect inside = rect.intersected(image.rect());
    if (image.isNull() || inside.isEmpty())
        return std::nullopt;
    return image.copy(inside);
}

} // namespace

std::optional<QList<RGB>> rgbSamples(const QImage &image, int width, int height)
{
    if (image.isNull() || width <= 0 || height <= 0)
        return std::nullopt;
    const QImage scaled = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied)
                              .scaled(width, height, Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (scaled.isNull())
        return QList<RGB>();
    QList<RGB> samples;
    samples.reserve(qsizetype(width) * height);
    for (int y = 0; y < height; ++y) {
        const uchar *row = scaled.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const uchar *p = row + 4 * x;
            samples.append(RGB{p[0] / 255.0, p[1] / 255.0, p[2] / 255.0});
        }
    }
    return samples;
}

std::optional<QList<double>> luminance(const QImage &image, int width, int height)
{
    const std::optional<QList<RGB>> samples = rgbSamples(image, width, height);
    if (!samples)
        return std::nullopt;
    QList<double> values;
    values.reserve(samples->size());
    for (const RGB &sample : *samples)
        values.append(sampleLuminance(sample));
    return values;
}

double standardDeviation(const QList<double> &values)
{
    if (values.isEmpty())
        return 0;
    const double mean = meanOf(values);
    double sum = 0;
    for (double v : values)
        sum += (v - mean) * (v - mean);
    return std::sqrt(sum / values.size());
}

double correlation(const QList<double> &a, const QList<double> &b)
{
    if (a.size() != b.size() || a.isEmpty())
        return 0;
    const double meanA = meanOf(a);
    const double meanB = meanOf(b);
    double cross = 0, squaresA = 0, squaresB = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const double da = a.at(i) - meanA;
        const double db = b.at(i) - meanB;
        cross += da * db;
        squaresA += da * da;
        squaresB += db * db;
    }
    const double product = squaresA * squaresB;
    return product > 0 ? cross / std::sqrt(product) : 0;
}

std::optional<std::pair<QRect, int>> innerSquare(const QImage &image)
{
    const std::optional<QList<double>> map = luminance(image, kBorderMapSide, kBorderMapSide);
    if (!map || map->size() != kBorderMapSide * kBorderMapSide)
        return std::nullopt;
    const int n = kBorderMapSide;
    const auto row = [&](int y) { return map->mid(qsizetype(y) * n, n); };
    const auto column = [&](int x) {
        QList<double> line;
        line.reserve(n);
        for (int y = 0; y < n; ++y)
            line.append(map->at(qsizetype(y) * n + x));
        return line;
    };
    const int top = borderWidth([&](int i) { return row(i); });
    const int bottom = borderWidth([&](int i) { return row(n - 1 - i); });
    const int left = borderWidth([&](int i) { return column(i); });
    const int right = borderWidth([&](int i) { return column(n - 1 - i); });

    const double w = image.width(), h = image.height();
    const double x = w / n * left, y = h / n * top;
    const double contentW = w / n * (n - left - right), contentH = h / n * (n - top - bottom);
    const double side = std::min(contentW, contentH) - 2 * kSquareInset * std::min(w, h);
    if (side <= 0)
        return std::nullopt;
    const double x0 = x + (contentW - side) / 2, y0 = y + (contentH - side) / 2;
    const int left0 = int(std::floor(x0)), top0 = int(std::floor(y0));
    const QRect square(left0, top0, int(std::ceil(x0 + side)) - left0,
                       int(std::ceil(y0 + side)) - top0);
    const int sides = int(top > 0) + int(bottom > 0) + int(left > 0) + int(right > 0);
    return std::pair{square, sides};
}

std::optional<QImage> resized(const QImage &image, int side)
{
    if (image.isNull() || side <= 0)
        return std::nullopt;
    QImage canvas(side, side, QImage::Format_RGBA8888_Premultiplied);
    if (canvas.isNull())
        return std::nullopt;
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, side, side), image);
    painter.end();
    return canvas;
}

std::optional<quint64> differenceHash(const QImage &image)
{
    const std::optional<QList<double>> map = luminance(image, 9, 8);
    if (!map || map->size() != 72)
        return std::nullopt;
    quint64 hash = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            hash = (hash << 1) | quint64(map->at(y * 9 + x) > map->at(y * 9 + x + 1));
    }
    return hash;
}

std::optional<std::pair<double, double>> contentMeasures(const QImage &image)
{
    const std::optional<QList<RGB>> samples = rgbSamples(image, 32, 32);
    if (!samples || samples->isEmpty())
        return std::nullopt;
    const qsizetype n = samples->size();
    QList<double> lum, reds, greens, blues;
    for (const RGB &s : *samples) {
        lum.append(sampleLuminance(s));
        reds.append(s.red);
        greens.append(s.green);
        blues.append(s.blue);
    }
    std::sort(lum.begin(), lum.end());
    std::sort(reds.begin(), reds.end());
    std::sort(greens.begin(), greens.end());
    std::sort(blues.begin(), blues.end());
    const double contrast = lum.at(qsizetype((n - 1) * 0.95)) - lum.at(qsizetype((n - 1) * 0.05));
    const RGB median{reds.at(n / 2), greens.at(n / 2), blues.at(n / 2)};
    qsizetype covered = 0;
    for (const RGB &s : *samples) {
        const double dr = s.red - median.red, dg = s.green - median.green,
                     db = s.blue - median.blue;
        if (std::sqrt(dr * dr + dg * dg + db * db) > kCoverageDistance)
            ++covered;
    }
    return std::pair{contrast, double(covered) / double(n)};
}

std::optional<Fingerprint> fingerprint(const QImage &image)
{
    const std::optional<quint64> hash = differenceHash(image);
    std::optional<QList<double>> layout = luminance(image, 16, 16);
    if (!hash || !layout)
        return std::nullopt;
    return Fingerprint{*hash, std::move(*layout)};
}

bool alike(const Fingerprint &a, const Fingerprint &b)
{
    if (std::popcount(a.hash ^ b.hash) < kAlikeBits)
        return true;
    return !a.layout.isEmpty() && a.layout.size() == b.layout.size()
           && correlation(a.layout, b.layout) > kAlikeCorrelation;
}

std::variant<CellPicture, CellIssue> checkCell(const QRect &cell, const QImage &sheet,
                                               const QList<Fingerprint> &prints)
{
    const std::optional<QImage> cellImage = cropped(sheet, cell);
    if (!cellImage)
        return CellIssue::Blank;
    const std::optional<std::pair<QRect, int>> square = innerSquare(*cellImage);
    if (!square)
        return CellIssue::Blank;
    if (square->second < 2)
        return CellIssue::Bleeds;
    const std::optional<QImage> picture = cropped(*cellImage, square->first);
    if (!picture)
        return CellIssue::Blank;
    const std::optional<Fingerprint> print = fingerprint(*picture);
    const std::optional<std::pair<double, double>> measures = contentMeasures(*picture);
    if (!print || !measures || print->layout.isEmpty())
        return CellIssue::Blank;
    if (measures->first < kMinContrast || measures->second < kMinCoverage)
        return CellIssue::Blank;
    for (const Fingerprint &known : prints) {
        if (alike(*print, known))
            return CellIssue::Duplicate;
    }
    return CellPicture{*picture, *print};
}

SliceResult slice(const QImage &sheet, int columns, int rows, const QList<Fingerprint> &known)
{
    SliceResult result;
    if (columns <= 0 || rows <= 0)
        return result;
    const int cellWidth = sheet.width() / columns;
    const int cellHeight = sheet.height() / rows;
    QList<Fingerprint> prints = known;
    for (int i = 0; i < columns * rows; ++i) {
        const QRect cell((i % columns) * cellWidth, (i / columns) * cellHeight, cellWidth,
                         cellHeight);
        std::variant<CellPicture, CellIssue> checked = checkCell(cell, sheet, prints);
        if (const CellIssue *issue = std::get_if<CellIssue>(&checked)) {
            result.issues.insert(i, *issue);
            continue;
        }
        CellPicture &accepted = std::get<CellPicture>(checked);
        result.images.append(resized(accepted.picture, storedPixels).value_or(accepted.picture));
        result.cells.append(i);
        result.prints.append(accepted.print);
        prints.append(std::move(accepted.print));
    }
    return result;
}

} // namespace brivel::SceneVignetteSlicer
