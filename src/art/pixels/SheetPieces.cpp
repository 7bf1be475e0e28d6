// SPDX-License-Identifier: MIT
#include "art/pixels/SheetPieces.h"

#include "art/pixels/IconSheetSlicer.h"
#include "art/pixels/SymbolIsolator.h"

#include <algorithm>
#include <cstring>

namespace brivel::SheetPieces {

namespace {

// Pixels with alpha above this are painted.
constexpr int kOpaqueAbove = 24;
// Parts closer than twice this share of the shorter side (at least 2 × 2 pixels) are one
// object: a handle or a spark painted a little apart from its body.
constexpr double kJoinShare = 0.012;
constexpr int kMinimumJoinRadius = 2;
// Smaller areas (grown box, either side) are crumbs, not objects.
constexpr double kMinimumSizeShare = 0.06;

} // namespace

QList<QImage> pieces(const QImage &sheet)
{
    const std::optional<RGBABitmap> bitmap = RGBABitmap::init(sheet);
    if (!bitmap)
        return {};
    const int width = bitmap->width;
    const int height = bitmap->height;
    const int shorter = std::min(width, height);
    const int radius = std::max(kMinimumJoinRadius, int(shorter * kJoinShare));
    const int minimumSize = int(shorter * kMinimumSizeShare);

    // Growing the opaque areas is eroding what is not opaque. It also turns the band within the
    // radius of the sheet's edge opaque, so whatever comes near the edge joins that frame and
    // is dropped with it below.
    BoolMask clear(std::size_t(bitmap->pixelCount()));
    for (int i = 0; i < bitmap->pixelCount(); ++i)
        clear[i] = bitmap->alphaAt(i) <= kOpaqueAbove;
    BoolMask grown = RGBABitmap::erode(clear, width, height, radius);
    grown.flip();

    QList<QImage> found;
    for (const Island &island : islands(grown, width, height)) {
        const Box &box = island.box;
        const bool clearOfEdge = box.minX >= 1 && box.minY >= 1 && box.maxX < width - 1
                                 && box.maxY < height - 1;
        const bool largeEnough = box.maxX - box.minX + 1 >= minimumSize
                                 && box.maxY - box.minY + 1 >= minimumSize;
        if (!clearOfEdge || !largeEnough)
            continue;
        if (QImage piece = pieceImage(island, *bitmap); !piece.isNull())
            found.append(piece);
    }
    return found;
}

QList<Island> islands(const BoolMask &mask, int width, int height)
{
    if (width < 1 || height < 1 || mask.size() != std::size_t(width) * std::size_t(height))
        return {};
    const int count = width * height;
    std::vector<std::uint8_t> visited(std::size_t(count), 0);
    std::vector<int> stack;
    stack.reserve(1024);
    QList<Island> found;

    for (int start = 0; start < count; ++start) {
        if (!mask[start] || visited[start])
            continue;
        Island island;
        island.box = Box{width, height, -1, -1};
        visited[start] = 1;
        stack.push_back(start);
        auto visit = [&](int index) {
            if (mask[index] && !visited[index]) {
                visited[index] = 1;
                stack.push_back(index);
            }
        };
        while (!stack.empty()) {
            const int index = stack.back();
            stack.pop_back();
            island.members.push_back(index);
            const int x = index % width;
            const int y = index / width;
            island.box.minX = std::min(island.box.minX, x);
            island.box.maxX = std::max(island.box.maxX, x);
            island.box.minY = std::min(island.box.minY, y);
            island.box.maxY = std::max(island.box.maxY, y);
            if (x > 0)
                visit(index - 1);
            if (x < width - 1)
                visit(index + 1);
            if (y > 0)
                visit(index - width);
            if (y < height - 1)
                visit(index + width);
        }
        found.append(std::move(island));
    }
    return found;
}

QImage pieceImage(const Island &island, const RGBABitmap &sheet)
{
    const Box &box = island.box;
    if (!sheet.isValid() || box.minX < 0 || box.minY < 0 || box.maxX >= sheet.width
        || box.maxY >= sheet.height || box.maxX < box.minX || box.maxY < box.minY)
        return {};

    RGBABitmap piece;
    piece.width = box.maxX - box.minX + 1;
    piece.height = box.maxY - box.minY + 1;
    piece.pixels.assign(std::size_t(piece.width) * std::size_t(piece.height) * 4, 0);
    for (const int member : island.members) {
        if (member < 0 || member >= sheet.pixelCount())
            return {};
        const int x = member % sheet.width - box.minX;
        const int y = member / sheet.width - box.minY;
        // Islands may come from outside this file; a member beyond its own box is refused
        // rather than written past the piece.
        if (x < 0 || y < 0 || x >= piece.width || y >= piece.height)
            return {};
        std::memcpy(piece.pixels.data() + (std::size_t(y) * piece.width + x) * 4,
                    sheet.pixels.data() + std::size_t(member) * 4, 4);
    }
    // A piece framed by its own opaque border is a painted card, not a free object.
    if (SymbolIsolator::hasOpaqueBorder(piece))
        return {};
    return IconSheetSlicer::centerOnSquare(piece.makeImage());
}

} // namespace brivel::SheetPieces
