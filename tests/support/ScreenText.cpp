// SPDX-License-Identifier: MIT
#include "support/ScreenText.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <memory>

namespace brivel::test {

namespace {

// Menus and buttons draw small text: read at three times the size it is drawn.
constexpr int readingScale = 3;

QString comparable(QString text)
{
    text.replace(QChar(0x2026), QLatin1String("..."));
    return text.simplified().toLower();
}

} // namespace

QList<ScreenText::Line> ScreenText::lines(const QImage &picture)
{
    QList<Line> found;
    if (picture.isNull())
        return found;
    const QImage large = picture.convertToFormat(QImage::Format_RGB888)
                             .scaled(picture.size() * readingScale, Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation);
    tesseract::TessBaseAPI api;
    if (api.Init(nullptr, "eng") != 0)
        return found;
    api.SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
    api.SetImage(large.constBits(), large.width(), large.height(), 3, int(large.bytesPerLine()));
    if (api.Recognize(nullptr) != 0)
        return found;
    const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it)
        return found;
    do {
        const std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!text || !it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
            continue;
        const QString line = QString::fromUtf8(text.get()).simplified();
        if (!line.isEmpty())
            found.append({line, QRect(QPoint(left, top) / readingScale,
                                      QPoint(right, bottom) / readingScale)});
    } while (it->Next(tesseract::RIL_TEXTLINE));
    api.End();
    return found;
}

std::optional<QRect> ScreenText::find(const QImage &picture, const QString &words)
{
    const QString wanted = comparable(words);
    for (const Line &line : lines(picture)) {
        if (comparable(line.text).contains(wanted))
            return line.rect;
    }
    return std::nullopt;
}

QStringList ScreenText::texts(const QImage &picture)
{
    QStringList found;
    for (const Line &line : lines(picture))
        found.append(line.text);
    return found;
}

} // namespace brivel::test
