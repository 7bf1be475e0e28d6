// SPDX-License-Identifier: MIT
#include "style/PaintedText.h"

#include "foundation/Graphemes.h"
#include "platform/textrecognition/TextRecognizing.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace brivel {
namespace {

// The user-perceived characters of `text` in NFC, so that a precomposed letter and the same
// letter with a combining mark compare equal.
QStringList characters(const QString &text)
{
    return graphemeClusters(nfc(text));
}

// Upper case, then only letters, marks and digits of every script, taken by code point so that
// characters outside the Basic Multilingual Plane are judged as themselves.
QString normalised(const QString &text)
{
    QString kept;
    for (const char32_t scalar : text.toUpper().toUcs4()) {
        if (QChar::isLetterOrNumber(scalar) || QChar::isMark(scalar))
            kept.append(QString::fromUcs4(&scalar, 1));
    }
    return kept;
}

qsizetype distance(const QStringList &pattern, const QStringList &line)
{
    const qsizetype n = pattern.size();
    if (line.isEmpty())
        return n;
    std::vector<qsizetype> previous(size_t(n) + 1);
    std::vector<qsizetype> current(size_t(n) + 1);
    for (qsizetype i = 0; i <= n; ++i)
        previous[size_t(i)] = i;
    qsizetype best = n;
    for (const QString &t : line) {
        current[0] = 0; // a match may begin anywhere in the line
        for (qsizetype i = 1; i <= n; ++i) {
            const qsizetype substitute = previous[size_t(i - 1)] + (pattern[i - 1] == t ? 0 : 1);
            current[size_t(i)] = std::min(
                {substitute, previous[size_t(i)] + 1, current[size_t(i - 1)] + 1});
        }
        best = std::min(best, current[size_t(n)]);
        std::swap(previous, current);
    }
    return best;
}

} // namespace

QStringList recognizeText(const TextRecognizing &recognizer, const QImage &image)
{
    if (!recognizer.isAvailable())
        return {};
    return recognizer.recognizeText(image);
}

qsizetype substringEditDistance(const QString &pattern, const QString &line)
{
    return distance(characters(pattern), characters(line));
}

double requiredTextMatch(const QStringList &required, const QStringList &recognised)
{
    std::vector<QStringList> lines;
    lines.reserve(size_t(recognised.size()) + 1);
    for (const QString &text : recognised)
        lines.push_back(characters(normalised(text)));
    // A recogniser may split one painted text over several lines.
    lines.push_back(characters(normalised(recognised.join(QString()))));

    double worst = 1.0;
    for (const QString &text : required) {
        const QStringList pattern = characters(normalised(text));
        if (pattern.isEmpty())
            continue; // nothing legible is asked for: nothing can be missing
        qsizetype least = pattern.size();
        for (const QStringList &line : lines)
            least = std::min(least, distance(pattern, line));
        const double score = 1.0 - double(least) / double(pattern.size());
        worst = std::min(worst, std::max(score, 0.0));
    }
    return worst;
}

} // namespace brivel
