// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

namespace brivel {

/// The largest bitmap an outside picture may decode to, in bytes of 32-bit pixels (a painted
/// 2304 × 1440 wallpaper needs 13 MB); larger ones count as no picture and are never allocated.
constexpr qint64 maxDecodedImageBytes = 64LL * 1024 * 1024;

/// Decoding pictures that come from outside (image models, caches, imported worlds): the first
/// image of the data, in sRGB. Null when the bytes are not a picture, would decode to an outsized
/// bitmap (a hostile header cannot demand gigabytes), or are cut short. Any thread.
QImage decodeImage(const QByteArray &bytes);
/// decodeImage, written where the caller wants it: a picture that decodes to 32-bit pixels
/// (ARGB32, premultiplied or not, or RGB32) is decoded into the memory `reserve(size)` returns,
/// which must hold width × height × 4 bytes and outlive the result, which then wraps it. When
/// `reserve` gives no memory, for other formats, or should the decoder still make a picture of its
/// own, the result holds its own bytes. `reserve` is called at most once, after the refusals.
QImage decodeImageInto(const QByteArray &bytes, const std::function<uchar *(QSize)> &reserve);
/// decodeImage, with a picture larger than `side` pixels on a side decoded already scaled to fit
/// `side` × `side` (aspect ratio kept); smaller pictures keep their size. The same refusals,
/// weighed on the picture's own size. Null for a `side` below 1. Any thread.
QImage decodeImageScaledToFit(const QByteArray &bytes, int side);
/// The largest picture file decodeImageFile reads: no format we keep or accept needs a file larger
/// than the largest bitmap it may decode to.
constexpr qint64 maxImageFileBytes = maxDecodedImageBytes;

/// The same for the file at `path`; null when it is missing, unreadable, not a regular file (a
/// FIFO or device is never opened for a blocking read) or larger than maxImageFileBytes (never
/// read into memory).
QImage decodeImageFile(const QString &path);

} // namespace brivel
