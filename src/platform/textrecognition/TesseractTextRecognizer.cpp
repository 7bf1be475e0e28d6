// SPDX-License-Identifier: MIT
#include "platform/textrecognition/TesseractTextRecognizer.h"

#include "platform/PlatformLogging.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <omp.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brivel {
namespace {

constexpr int readingsPerLine = 3;

// Tesseract's LSTM runs its layers in OpenMP teams whose idle threads spin. With more runnable
// threads than cores (a busy machine, or the app's own worker pool) a single page then takes tens
// of seconds instead of under one, so while we recognise, every parallel region runs on the
// calling thread. The setting is process-wide; it is put back afterwards.
class SequentialOpenMp
{
public:
    SequentialOpenMp()
        : m_previous(omp_get_max_active_levels())
    {
        omp_set_max_active_levels(0);
    }
    ~SequentialOpenMp() { omp_set_max_active_levels(m_previous); }
    SequentialOpenMp(const SequentialOpenMp &) = delete;
    SequentialOpenMp &operator=(const SequentialOpenMp &) = delete;

private:
    int m_previous;
};

QString takeUtf8(char *text)
{
    const std::unique_ptr<char[]> owned(text);
    return owned ? QString::fromUtf8(owned.get()) : QString();
}

// Tesseract makes its own black-and-white picture from colour, which it does better than a plain
// grey conversion would, so it gets opaque 8-bit RGB. Transparent parts are laid on white first:
// dropping alpha from premultiplied pixels would turn them black and hide dark lettering.
QImage opaqueRgb(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB888);
    QImage source = image;
    source.setDevicePixelRatio(1.0); // draw pixel for pixel
    QImage canvas(image.size(), QImage::Format_RGB888);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, source);
    painter.end();
    return canvas;
}

// One recognised character with the other characters the engine considered in its place.
struct Symbol
{
    QString text;
    float confidence = 0;
    std::vector<std::pair<QString, float>> alternatives; // different from `text`, likelihood > 0
};

struct Line
{
    QString text; // the engine's own reading of the whole line
    std::vector<Symbol> symbols;
    std::vector<qsizetype> wordStarts; // indices into `symbols` where a word begins
};

QString spelled(const Line &line, qsizetype swapped = -1, const QString &replacement = {})
{
    QString text;
    qsizetype nextWord = 0;
    for (qsizetype i = 0; i < qsizetype(line.symbols.size()); ++i) {
        if (nextWord < qsizetype(line.wordStarts.size()) && line.wordStarts[nextWord] == i) {
            if (i > 0)
                text += QLatin1Char(' ');
            ++nextWord;
        }
        text += i == swapped ? replacement : line.symbols[i].text;
    }
    return text;
}

// The engine reads each character with a likelihood but gives no alternative readings of a
// whole line. Taking the characters as independent, the next-best readings of a line differ from
// the best in one character each: the swaps that lose the least likelihood.
QStringList readingsOf(const Line &line)
{
    const QString best = line.text.trimmed();
    if (best.isEmpty())
        return {};
    QStringList readings{best};
    if (spelled(line) != best) // the characters do not add up to the line: no safe way to swap
        return readings;

    struct Swap
    {
        float loss;
        qsizetype index;
        QString text;
    };
    std::vector<Swap> swaps;
    for (qsizetype i = 0; i < qsizetype(line.symbols.size()); ++i) {
        for (const auto &[text, confidence] : line.symbols[i].alternatives)
            swaps.push_back({line.symbols[i].confidence - confidence, i, text});
    }
    std::stable_sort(swaps.begin(), swaps.end(),
                     [](const Swap &a, const Swap &b) { return a.loss < b.loss; });
    for (const Swap &swap : swaps) {
        if (readings.size() == readingsPerLine)
            break;
        const QString reading = spelled(line, swap.index, swap.text);
        if (!readings.contains(reading))
            readings.append(reading);
    }
    return readings;
}

Symbol symbolAt(const tesseract::ResultIterator &it)
{
    Symbol symbol;
    symbol.text = takeUtf8(it.GetUTF8Text(tesseract::RIL_SYMBOL));
    tesseract::ChoiceIterator choice(it);
    bool first = true;
    do {
        const char *utf8 = choice.GetUTF8Text();
        const QString text = utf8 ? QString::fromUtf8(utf8).trimmed() : QString();
        if (first) {
            first = false;
            symbol.confidence = choice.Confidence();
            if (text != symbol.text) // choices that do not start with the reading are not its own
                return symbol;
        } else if (!text.isEmpty() && text != symbol.text && choice.Confidence() > 0) {
            symbol.alternatives.emplace_back(text, choice.Confidence());
        }
    } while (choice.Next());
    return symbol;
}

} // namespace

struct TesseractTextRecognizer::Private
{
    QString dataPath;
    QMutex mutex;
    bool started = false;
    bool available = false;
    tesseract::TessBaseAPI api;

    // Called with `mutex` held.
    bool start()
    {
        if (started)
            return available;
        started = true;
        // Init-only settings. No word lists, so a misspelling is read as painted: the LSTM model
        // loads its own lists unless lstm_use_matrix is off (load_system_dawg and load_freq_dawg
        // only reach the legacy engine). lstm_choice_mode 2 keeps each character's alternatives.
        std::vector<std::string> names{"lstm_use_matrix", "lstm_choice_mode"};
        std::vector<std::string> values{"0", "2"};
        const QByteArray path = QFile::encodeName(dataPath);
        available = api.Init(dataPath.isEmpty() ? nullptr : path.constData(), "eng",
                             tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false)
                    == 0;
        if (!available) {
            qCWarning(lcPlatform) << "Tesseract could not start with its English language data";
            return false;
        }
        // Painted text stands anywhere in a picture, in any number of separate spots.
        api.SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
        return true;
    }

    QStringList recognize(const QImage &image)
    {
        const QImage rgb = opaqueRgb(image);
        api.SetImage(rgb.constBits(), rgb.width(), rgb.height(), 3, int(rgb.bytesPerLine()));
        QStringList readings;
        if (api.Recognize(nullptr) == 0) {
            const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
            if (it)
                readings = linesFrom(*it);
        }
        api.Clear(); // drops the picture and results, keeps the loaded model
        return readings;
    }

    static QStringList linesFrom(tesseract::ResultIterator &it)
    {
        QStringList readings;
        Line line;
        bool inLine = false;
        do {
            if (it.Empty(tesseract::RIL_SYMBOL))
                continue;
            if (!inLine || it.IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
                if (inLine)
                    readings += readingsOf(line);
                line = Line{takeUtf8(it.GetUTF8Text(tesseract::RIL_TEXTLINE)), {}, {}};
                inLine = true;
            }
            if (line.symbols.empty() || it.IsAtBeginningOf(tesseract::RIL_WORD))
                line.wordStarts.push_back(qsizetype(line.symbols.size()));
            line.symbols.push_back(symbolAt(it));
        } while (it.Next(tesseract::RIL_SYMBOL));
        if (inLine)
            readings += readingsOf(line);
        return readings;
    }
};

TesseractTextRecognizer::TesseractTextRecognizer(QString dataPath)
    : d(std::make_unique<Private>())
{
    d->dataPath = std::move(dataPath);
}

TesseractTextRecognizer::~TesseractTextRecognizer() = default;

bool TesseractTextRecognizer::isAvailable() const
{
    QMutexLocker lock(&d->mutex);
    return d->start();
}

QStringList TesseractTextRecognizer::recognizeText(const QImage &image) const
{
    if (image.isNull())
        return {};
    QMutexLocker lock(&d->mutex);
    if (!d->start())
        return {};
    const SequentialOpenMp sequential;
    return d->recognize(image);
}

} // namespace brivel
