// SPDX-License-Identifier: MIT
#include "art/pixels/GaussianBlur.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brivel {
namespace {

using test::canvas;
using test::pixelAt;
using test::Rgba;

TEST(GaussianBlur, SpreadsPaintSymmetricallyAndKeepsItsTotal)
{
    QImage picture = canvas(41, 41);
    test::paintRect(picture, QRect(19, 19, 3, 3), Qt::white); // centred on (20, 20)
    const QImage blurred = GaussianBlur::blurred(picture, 2.0);
    ASSERT_EQ(blurred.size(), picture.size());

    for (int d = 0; d <= 8; ++d) {
        for (int e = 0; e <= d; ++e) {
            SCOPED_TRACE(testing::Message() << d << ", " << e);
            const Rgba at = pixelAt(blurred, 20 + d, 20 + e);
            EXPECT_EQ(pixelAt(blurred, 20 - d, 20 + e), at);
            EXPECT_EQ(pixelAt(blurred, 20 + d, 20 - e), at);
            EXPECT_EQ(pixelAt(blurred, 20 + e, 20 + d), at);
            EXPECT_EQ(pixelAt(blurred, 20 - e, 20 - d), at);
        }
    }
    EXPECT_LT(pixelAt(blurred, 20, 20).alpha, 255);
    EXPECT_LT(pixelAt(blurred, 21, 20).alpha, pixelAt(blurred, 20, 20).alpha);
    EXPECT_LT(pixelAt(blurred, 22, 20).alpha, pixelAt(blurred, 21, 20).alpha);
    EXPECT_EQ(pixelAt(blurred, 0, 0).alpha, 0) << "nothing reaches beyond three sigma";

    int total = 0;
    for (int y = 0; y < blurred.height(); ++y)
        for (int x = 0; x < blurred.width(); ++x)
            total += pixelAt(blurred, x, y).alpha;
    // Each byte is rounded on its own, so a little of the faint rim is lost, never gained much.
    EXPECT_NEAR(total, 9 * 255, 9 * 255 / 100);
}

TEST(GaussianBlur, KeepsAUniformPictureAwayFromTheEdgesAndFadesItAtThem)
{
    const QImage picture = canvas(60, 50, QColor(128, 64, 200));
    const Rgba inside = pixelAt(picture, 30, 25);
    const QImage blurred = GaussianBlur::blurred(picture, 2.0);
    ASSERT_EQ(blurred.size(), picture.size());
    for (int y = 6; y < 44; ++y)
        for (int x = 6; x < 54; ++x)
            ASSERT_EQ(pixelAt(blurred, x, y), inside) << x << ", " << y;

    // Outside the picture is transparent: the edge holds about half, the corner a quarter.
    const int edge = pixelAt(blurred, 0, 25).alpha;
    const int corner = pixelAt(blurred, 0, 0).alpha;
    EXPECT_GT(edge, 255 / 2);
    EXPECT_LT(edge, 255 * 3 / 4);
    EXPECT_NEAR(corner, edge * edge / 255.0, 2);
    for (int y = 0; y < blurred.height(); ++y) {
        for (int x = 0; x < blurred.width(); ++x) {
            const Rgba p = pixelAt(blurred, x, y);
            ASSERT_LE(std::max({p.red, p.green, p.blue}), p.alpha) << "stays premultiplied";
        }
    }
}

TEST(GaussianBlur, LeavesPicturesAloneForNoSigmaAndFadesThemForAHugeOne)
{
    const QImage picture = canvas(20, 10, Qt::blue);
    for (double sigma : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(sigma);
        EXPECT_EQ(GaussianBlur::blurred(picture, sigma), picture);
    }
    const QImage gone = GaussianBlur::blurred(picture, 1e12);
    ASSERT_EQ(gone.size(), picture.size());
    EXPECT_EQ(pixelAt(gone, 10, 5), (Rgba{0, 0, 0, 0}));
    EXPECT_TRUE(GaussianBlur::blurred(QImage(), 2.0).isNull());
    EXPECT_EQ(GaussianBlur::blurred(canvas(1, 1, Qt::white), 0.5).size(), QSize(1, 1));
}

} // namespace
} // namespace brivel
