// SPDX-License-Identifier: MIT
#include "PointerSweep.h"

#include "support/X11Input.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace brivel {

std::optional<QLine> dockTileLine(const QImage &image, const QRect &rect)
{
    if (image.isNull() || image.width() < 2)
        return std::nullopt;
    // The tiles sit in the lowest 100 rows. Their span: the columns whose edges there add up to
    // a sixth of the busiest column's; their height: the middle of the rows busy over that span.
    const int top = std::max(0, image.height() - 100);
    const auto edge = [&](int x, int y) {
        const QRgb a = image.pixel(x - 1, y);
        const QRgb b = image.pixel(x, y);
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
               + std::abs(qBlue(a) - qBlue(b));
    };
    std::vector<double> columns(std::size_t(image.width()), 0);
    for (int y = top; y < image.height(); ++y) {
        for (int x = 1; x < image.width(); ++x)
            columns[std::size_t(x)] += edge(x, y);
    }
    const double busiest = *std::max_element(columns.begin(), columns.end());
    if (busiest <= 0)
        return std::nullopt;
    int left = image.width();
    int right = 0;
    for (int x = 1; x < image.width(); ++x) {
        if (columns[std::size_t(x)] >= busiest / 6) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    std::vector<double> rows;
    for (int y = top; y < image.height(); ++y) {
        double sum = 0;
        for (int x = left; x <= right; ++x)
            sum += edge(x, y);
        rows.push_back(sum);
    }
    const double busiestRow = *std::max_element(rows.begin(), rows.end());
    double weighted = 0;
    double weight = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] >= busiestRow / 3) {
            weighted += double(top + int(i)) * rows[i];
            weight += rows[i];
        }
    }
    // 8 pixels in from the ends: the pointer stays over the tiles.
    const int y = rect.y() + int(weighted / weight);
    return QLine(rect.x() + left + 8, y, rect.x() + right - 8, y);
}

void movePointer(QPoint point)
{
    test::X11Input().moveTo(point);
}

void sweepPointer(const QLine &line, std::chrono::milliseconds duration,
                  const std::function<void()> &halfway)
{
    test::X11Input hands;
    const int left = std::min(line.x1(), line.x2());
    const int right = std::max(line.x1(), line.x2());
    const int step = std::max(4, (right - left) / 40);
    const auto began = std::chrono::steady_clock::now();
    int x = left;
    int direction = 1;
    bool halfwayDone = false;
    while (std::chrono::steady_clock::now() - began < duration) {
        hands.moveTo(QPoint(x, line.y1())); // waits 20 ms, as the events come from a mouse
        if (!halfwayDone && std::chrono::steady_clock::now() - began > duration / 2) {
            halfway();
            halfwayDone = true;
        }
        x += direction * step;
        if (x > right || x < left) {
            direction = -direction;
            x = std::clamp(x, left, right);
        }
    }
}

} // namespace brivel
