// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

namespace brivel {

/// The page a document shows as its thumbnail when no program made one: the first lines of a
/// text file on a sheet, or a blank sheet marked with the file's type. A file on the desktop
/// then always reads as a file, never as a picture or a folder. Pure drawing; any thread.
class DocumentPageThumbnail
{
public:
    /// Text files above this size get the marked sheet: their first lines are not worth reading
    /// a large file for.
    static constexpr qint64 maxTextBytes = 1024 * 1024;

    /// Whether `image` is a sheet drawn here. Sheets of one type look alike by design, so they
    /// are not compared with other thumbnails for repeats.
    static bool isDrawnSheet(const QImage &image);

    /// A sheet `side` pixels wide (and 1.2 times less tall) holding the first lines of `text`.
    static QImage textPage(const QString &text, int side);
    /// The same sheet with a folded corner and `typeLabel` (e.g. "PDF") on a band across it; no
    /// band when the label is empty.
    static QImage typePage(const QString &typeLabel, int side);
};

} // namespace brivel
