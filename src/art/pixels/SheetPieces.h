// SPDX-License-Identifier: MIT
#pragma once

#include "art/pixels/RGBABitmap.h"

#include <QImage>
#include <QList>

#include <vector>

namespace brivel {

/// Finds the separate painted objects of a generated object sheet by their connected opaque
/// areas, for re-cutting stored symbols from their sheets. Pure functions, any thread.
namespace SheetPieces {

/// Inclusive pixel bounds.
struct Box
{
    int minX = 0;
    int minY = 0;
    int maxX = -1;
    int maxY = -1;

    friend bool operator==(const Box &, const Box &) = default;
};

/// One connected area: its pixel indices in the order the fill took them, and its box.
struct Island
{
    std::vector<int> members;
    Box box;
};

/// The objects of `sheet`, each centred on a square: opaque areas grown to join parts closer
/// than about 1.2 % of the shorter side, those touching the sheet's edge or smaller than 6 % of
/// the shorter side dropped, and painted cards (an opaque border of their own) dropped.
QList<QImage> pieces(const QImage &sheet);
/// The 4-connected areas of true entries, in the order of their first pixel (row-major). Empty
/// when the mask does not have width × height entries.
QList<Island> islands(const BoolMask &mask, int width, int height);
/// The island's pixels copied out of `sheet` and centred on a square; null when its own border
/// is opaque or a member lies outside the sheet.
QImage pieceImage(const Island &island, const RGBABitmap &sheet);

} // namespace SheetPieces

} // namespace brivel
