// SPDX-License-Identifier: MIT
#include "foundation/Graphemes.h"

#include <QTextBoundaryFinder>

namespace brivel {
namespace {

// U+1F1E6…U+1F1FF, the letters that pair up into flags, as their UTF-16 surrogate pairs.
bool isRegionalIndicatorAt(const QString &text, qsizetype index)
{
    return index + 1 < text.size() && text.at(index).unicode() == 0xD83C
           && text.at(index + 1).unicode() >= 0xDDE6 && text.at(index + 1).unicode() <= 0xDDFF;
}

bool containsRegionalIndicator(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (isRegionalIndicatorAt(text, i))
            return true;
    }
    return false;
}

// Calls onEnd(end) with the end of each grapheme cluster in order, until onEnd returns false.
template<typename OnEnd>
void forEachClusterEnd(const QString &text, OnEnd onEnd)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    if (!containsRegionalIndicator(text)) {
        for (qsizetype end = boundaries.toNextBoundary(); end != -1;
             end = boundaries.toNextBoundary()) {
            if (!onEnd(end))
                return;
        }
        return;
    }
    // Workaround(Qt 6.4, qunicodetools.cpp getGraphemeBreaks): a regional indicator that directly
    // follows an Extended_Pictographic character never enters the pairing state, so an emoji
    // followed by a flag is cut inside the flag and later indicators pair up off by one. Between
    // two regional indicators only the parity of the run before decides (a break after an even
    // count), so those positions are decided here and every other position is left to Qt.
    qsizetype indicatorRun = 0;
    for (qsizetype pos = 0; pos < text.size();) {
        const bool indicator = isRegionalIndicatorAt(text, pos);
        indicatorRun = indicator ? indicatorRun + 1 : 0;
        const bool pair = text.at(pos).isHighSurrogate() && pos + 1 < text.size()
                          && text.at(pos + 1).isLowSurrogate();
        const qsizetype next = pos + (pair ? 2 : 1);
        bool boundary = true;
        if (next < text.size()) {
            if (indicator && isRegionalIndicatorAt(text, next)) {
                boundary = indicatorRun % 2 == 0;
            } else {
                boundaries.setPosition(next);
                boundary = boundaries.isAtBoundary();
            }
        }
        if (boundary && !onEnd(next))
            return;
        pos = next;
    }
}

} // namespace

qsizetype graphemeCount(const QString &text)
{
    qsizetype count = 0;
    forEachClusterEnd(text, [&count](qsizetype) {
        ++count;
        return true;
    });
    return count;
}

QString truncatedToGraphemes(const QString &text, qsizetype maxCount)
{
    return truncatedToGraphemes(text, maxCount, text.size());
}

QString truncatedToGraphemes(const QString &text, qsizetype maxCount, qsizetype maxUnits)
{
    if (maxCount <= 0 || maxUnits <= 0)
        return {};
    qsizetype count = 0;
    qsizetype cut = 0;
    forEachClusterEnd(text, [&](qsizetype end) {
        if (end > maxUnits)
            return false;
        cut = end;
        return ++count < maxCount;
    });
    return text.left(cut);
}

QStringList graphemeClusters(const QString &text)
{
    QStringList clusters;
    qsizetype start = 0;
    forEachClusterEnd(text, [&](qsizetype end) {
        clusters.append(text.mid(start, end - start));
        start = end;
        return true;
    });
    return clusters;
}

QString nfc(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
}

} // namespace brivel
