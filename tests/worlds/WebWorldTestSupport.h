// SPDX-License-Identifier: MIT
#pragma once

// Pictures of website worlds made in tests: Dock-object sheets, folder sheets and their bytes.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPainter>

namespace brivel::test {

inline QByteArray encodedImage(const QImage &image, const char *format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

/// A sheet of painted Dock objects: `columns` × `rows` cells of `cell` pixels on a flat white
/// backdrop, cell k (row by row, k < count) holding a disc of colour `colors[k % size]`.
inline QImage objectSheet(int columns, int rows, int count, int cell = 96)
{
    static const QList<QColor> colors{QColor(200, 40, 40),  QColor(40, 150, 60),
                                      QColor(40, 70, 200),  QColor(220, 160, 20),
                                      QColor(130, 40, 160), QColor(20, 150, 160)};
    QImage sheet(columns * cell, rows * cell, QImage::Format_RGBA8888_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int k = 0; k < count; ++k) {
        painter.setBrush(colors.at(k % colors.size()));
        const int x = (k % columns) * cell;
        const int y = (k / columns) * cell;
        painter.drawEllipse(QRect(x + cell / 4, y + cell / 4, cell / 2, cell / 2));
    }
    return sheet;
}

inline const QColor &offWhite()
{
    static const QColor color(245, 242, 234);
    return color;
}

/// One of five paintings of `side` pixels that the folder-sheet cutter tells apart: a colour ramp
/// rising across (0), falling across (1), rising then falling (2), falling then rising (3), or
/// rising in the upper half and falling in the lower (4).
inline QImage patternPainting(int side, int pattern)
{
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double across = double(x) / (side - 1);
            const double down = double(y) / (side - 1);
            double v = across;
            switch (pattern) {
            case 1:
                v = 1 - across;
                break;
            case 2:
                v = across < 0.5 ? 2 * across : 2 - 2 * across;
                break;
            case 3:
                v = across < 0.5 ? 1 - 2 * across : 2 * across - 1;
                break;
            case 4:
                v = down < 0.5 ? across : 1 - across;
                break;
            default:
                break;
            }
            const int level = int(v * 255);
            image.setPixelColor(x, y, QColor(level, level / 2 + 60, 255 - level));
        }
    }
    return image;
}

/// `painting` inside an off-white border of a sixth of `side`, as the painter frames each one.
inline QImage framedPainting(int side, const QImage &painting)
{
    QImage cell(side, side, QImage::Format_RGBA8888_Premultiplied);
    cell.fill(offWhite());
    QPainter painter(&cell);
    const int margin = side / 6;
    painter.drawImage(QRect(margin, margin, side - 2 * margin, side - 2 * margin), painting);
    return cell;
}

/// "folders-1.png": four different framed paintings in a 2 × 2 grid.
inline QImage firstFolderSheet(int side = 768)
{
    QImage sheet(side, side, QImage::Format_RGBA8888_Premultiplied);
    sheet.fill(offWhite());
    QPainter painter(&sheet);
    const int half = side / 2;
    for (int i = 0; i < 4; ++i)
        painter.drawImage(QPoint((i % 2) * half, (i / 2) * half),
                          framedPainting(half, patternPainting(half * 3 / 4, i)));
    return sheet;
}

/// "folders-2.png": a fifth painting top left, a wood-coloured frame swatch top right and a
/// lower half that is not read.
inline QImage secondFolderSheet(int side = 768)
{
    QImage sheet(side, side, QImage::Format_RGBA8888_Premultiplied);
    sheet.fill(offWhite());
    QPainter painter(&sheet);
    const int half = side / 2;
    painter.drawImage(QPoint(0, 0), framedPainting(half, patternPainting(half * 3 / 4, 4)));
    QImage swatch(half * 3 / 4, half * 3 / 4, QImage::Format_RGBA8888_Premultiplied);
    swatch.fill(QColor(120, 80, 40));
    painter.drawImage(QPoint(half, 0), framedPainting(half, swatch));
    painter.fillRect(QRect(0, half, side, side - half), QColor(30, 30, 30));
    return sheet;
}

} // namespace brivel::test
