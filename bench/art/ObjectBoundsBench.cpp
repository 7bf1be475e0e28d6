// SPDX-License-Identifier: MIT
#include "foundation/ObjectBounds.h"

#include "TestPictures.h"

#include <benchmark/benchmark.h>

namespace {

using namespace brivel;

// A painted object as the image model delivers it: a 1024-pixel square, an antialiased body
// on transparency and a soft dark shadow at its foot.
QImage objectPicture()
{
    QImage picture = test::canvas(1024, 1024);
    test::paintRect(picture, QRect(260, 860, 500, 60), QColor(0, 0, 0, 110));
    test::paintDisc(picture, QPointF(512, 480), 380, QColor(200, 120, 40));
    return picture;
}

void BM_ObjectBoundsMeasure1024(benchmark::State &state)
{
    const QImage picture = objectPicture();
    for (auto _ : state)
        benchmark::DoNotOptimize(ObjectBounds::measure(picture, 24));
}
BENCHMARK(BM_ObjectBoundsMeasure1024)->Unit(benchmark::kMillisecond);

} // namespace
