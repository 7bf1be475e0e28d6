// SPDX-License-Identifier: MIT
#include "symbols/AppSymbolAssignmentCheck.h"

#include <benchmark/benchmark.h>

namespace {

using namespace brivel;
using AppSymbolAssignmentCheck::Proposed;

// One answer for 40 apps in a world that already holds 200 objects: mostly new objects, with
// the usual mix of refusals (repeated nouns, logo shapes, motif-led repeats, lights to strip).
void BM_JudgeFortyProposals(benchmark::State &state)
{
    const QStringList materials{QStringLiteral("brass"), QStringLiteral("carved walnut"),
                                QStringLiteral("glazed clay"), QStringLiteral("woven reed")};
    QStringList taken;
    for (int i = 0; i < 200; ++i)
        taken.append(materials.at(i % materials.size())
                     + QStringLiteral(" keepsake%1 holder").arg(i));
    const QStringList motifs{
        QStringLiteral("pomegranate"),          QStringLiteral("lotus blossoms"),
        QStringLiteral("blue and white tiles"), QStringLiteral("silk brocade"),
        QStringLiteral("cedar lattice"),        QStringLiteral("saffron"),
        QStringLiteral("tuff stone"),           QStringLiteral("khachkar crosses")};
    QList<Proposed> proposals;
    QList<int> pending;
    for (int i = 0; i < 40; ++i) {
        pending.append(i);
        QString object;
        switch (i % 8) {
        case 0:
            object = QStringLiteral("pomegranate vessel%1").arg(i);
            break;
        case 1:
            object = QStringLiteral("whale-shaped inkwell");
            break;
        case 2:
            object = QStringLiteral("brass keepsake%1 set").arg(i * 5);
            break;
        default:
            object = QStringLiteral("ornate cedar trinket%1 with saffron inlay").arg(i);
            break;
        }
        const bool lit = i % 5 == 0;
        const bool coloured = i % 10 == 0;
        proposals.append(
            Proposed{QStringLiteral("app-%1").arg(i + 1), object,
                     QStringLiteral("A small object of tuff stone with lotus carving, "
                                    "glazed in blue and white, seen from the front."),
                     lit ? std::optional(QStringLiteral("flame")) : std::nullopt,
                     coloured ? std::optional(QStringLiteral("#FFAA33")) : std::nullopt});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(
            AppSymbolAssignmentCheck::evaluate(proposals, pending, taken, motifs));
}
BENCHMARK(BM_JudgeFortyProposals)->Unit(benchmark::kMicrosecond);

} // namespace
