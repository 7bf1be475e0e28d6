// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace brivel {

/// One figure measured for Brivel and for the best peer, a value per run.
struct Figure
{
    QString title;
    QString unit; // "s", "ms", "MB" or "%"
    QString peer; // the peer's name
    std::vector<double> brivel;
    std::vector<double> peerValues;
    QString whyNoPeer; // shown in the peer's place when it has no values
};

/// Prints `figures` as a Markdown table under `heading`: Brivel's median, the peer's median,
/// each with its least and greatest value, and Brivel's median over the peer's. Figures without
/// values are left out.
void printFigureTable(std::span<const Figure> figures, const QString &heading);

} // namespace brivel
