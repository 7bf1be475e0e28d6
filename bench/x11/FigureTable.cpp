// SPDX-License-Identifier: MIT
#include "FigureTable.h"

#include <algorithm>
#include <cstdio>

namespace brivel {
namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString formatted(const std::vector<double> &values, const QString &unit)
{
    if (values.empty())
        return QStringLiteral("—");
    const int decimals = unit == QLatin1String("s") ? 2 : unit == QLatin1String("%") ? 1 : 0;
    QString text = QStringLiteral("%1 %2").arg(median(values), 0, 'f', decimals).arg(unit);
    if (values.size() > 1) {
        const auto [least, most] = std::minmax_element(values.begin(), values.end());
        text +=
            QStringLiteral(" (%1–%2)").arg(*least, 0, 'f', decimals).arg(*most, 0, 'f', decimals);
    }
    return text;
}

} // namespace

void printFigureTable(std::span<const Figure> figures, const QString &heading)
{
    std::printf("\n%s\n\n| figure | Brivel | best peer | ratio |\n|---|---|---|---|\n",
                qPrintable(heading));
    for (const Figure &figure : figures) {
        if (figure.brivel.empty() && figure.peerValues.empty())
            continue;
        QString ratio;
        if (!figure.brivel.empty() && !figure.peerValues.empty() && median(figure.peerValues) > 0)
            ratio = QStringLiteral("%1×").arg(median(figure.brivel) / median(figure.peerValues), 0,
                                              'f', 1);
        const QString peer = !figure.peerValues.empty()
                                 ? figure.peer + QLatin1Char(' ')
                                       + formatted(figure.peerValues, figure.unit)
                             : figure.whyNoPeer.isEmpty() ? QStringLiteral("—")
                                                          : figure.whyNoPeer;
        std::printf("| %s | %s | %s | %s |\n", qPrintable(figure.title),
                    qPrintable(formatted(figure.brivel, figure.unit)), qPrintable(peer),
                    qPrintable(ratio));
    }
    std::fflush(stdout);
}

} // namespace brivel
