// SPDX-License-Identifier: MIT
#include "folders/FolderWash.h"
#include "folders/SceneFolderIcon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>

namespace brivel {
namespace {

void expectWashColor(const ThemeColor &color, double red, double green, double blue)
{
    EXPECT_NEAR(color.red(), red, 1e-9);
    EXPECT_NEAR(color.green(), green, 1e-9);
    EXPECT_NEAR(color.blue(), blue, 1e-9);
    EXPECT_DOUBLE_EQ(color.alpha(), 1.0);
}

TEST(FolderWash, ColoursLeanTowardTheOpaqueBackground)
{
    ThemePalette palette;
    palette.accent = ThemeColor(1, 0, 0, 0.5);
    palette.background = ThemeColor(0, 0, 1, 1);
    palette.surface = ThemeColor(1.5, -0.2, 0, 1);
    const QList<ThemeColor> wash = FolderWash::colors(palette);
    ASSERT_EQ(wash.size(), 4);
    expectWashColor(wash[0], 0.65, 0, 0.35);
    expectWashColor(wash[1], 0.65, 0, 0.35); // 1.5 and −0.2 clamp to 1 and 0 before mixing
    expectWashColor(wash[2], 0, 0, 1);
    expectWashColor(wash[3], 0.65, 0, 0.35);
}

TEST(FolderWash, DriftsUntilColoursChangeAndNeverWithReduceMotion)
{
    FolderWash wash;
    EXPECT_TRUE(wash.testAttribute(Qt::WA_TransparentForMouseEvents));
    const QList<ThemeColor> colors{ThemeColor(1, 0, 0), ThemeColor(0, 0, 1)};
    wash.setColors(colors);
    const FolderWashDrift *drift = wash.drift();
    ASSERT_TRUE(drift);
    wash.setColors(colors);
    EXPECT_EQ(wash.drift(), drift); // equal colours keep the running drift
    wash.setColors({ThemeColor(0, 1, 0), ThemeColor(0, 0, 1)});
    EXPECT_NE(wash.drift(), nullptr);

    wash.setReduceMotion(true);
    EXPECT_EQ(wash.drift(), nullptr);
    wash.setColors(colors);
    EXPECT_EQ(wash.drift(), nullptr);
}

TEST(FolderWash, SwingsToTheSecondDiagonalInNineSecondsAndBack)
{
    const FolderWashDrift drift{1000};
    const struct
    {
        qint64 at;
        double phase;
    } cases[] = {{1000, 0.0},  {3250, 0.125}, {5500, 0.5},  {10000, 1.0},
                 {14500, 0.5}, {19000, 0.0},  {23500, 0.5}, {0, 0.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_NEAR(drift.phase(c.at), c.phase, 1e-9);
    }
}

namespace {

class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

TEST(FolderWash, RepaintsOnlyWhenItsDriftHasMovedAPoint)
{
    // In its first half second the drift moves a 20-point wash less than a tenth of a point,
    // a 2000-point one about a dozen points.
    QWidget window;
    window.resize(2040, 40);
    auto *narrow = new FolderWash(&window);
    narrow->setGeometry(0, 0, 20, 20);
    auto *wide = new FolderWash(&window);
    wide->setGeometry(30, 0, 2000, 20);
    const QList<ThemeColor> colors{ThemeColor(1, 0, 0), ThemeColor(0, 0, 1)};
    narrow->setColors(colors);
    wide->setColors(colors);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    PaintCounter narrowPaints, widePaints;
    narrow->installEventFilter(&narrowPaints);
    wide->installEventFilter(&widePaints);
    QTest::qWait(500); // the half second of drift: room for a narrow repaint, which must not come
    EXPECT_EQ(narrowPaints.paints, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return widePaints.paints > 0; }, 2000));
}

TEST(FolderWash, RoundedCornersShowWhatLiesBeneath)
{
    QWidget ground;
    ground.setAutoFillBackground(true);
    QPalette palette = ground.palette();
    palette.setColor(QPalette::Window, Qt::green);
    ground.setPalette(palette);
    ground.resize(60, 60);
    auto *wash = new FolderWash(&ground);
    wash->setGeometry(ground.rect());
    wash->setColors({ThemeColor(1, 0, 0), ThemeColor(1, 0, 0)});
    ground.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ground));
    // What the window shows, as painted into its backing store.
    const auto shown = [&ground] {
        QCoreApplication::processEvents();
        return ground.screen()->grabWindow(ground.winId()).toImage();
    };
    EXPECT_EQ(shown().pixelColor(0, 0), QColor(Qt::red));
    wash->setCornerRadius(12);
    EXPECT_EQ(shown().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(shown().pixelColor(30, 30), QColor(Qt::red));
}

TEST(FolderWash, RendersForReview)
{
    ThemePalette palette;
    palette.accent = ThemeColor(0.9, 0.45, 0.2);
    palette.surface = ThemeColor(0.95, 0.85, 0.6);
    palette.background = ThemeColor(0.15, 0.3, 0.45);
    for (int scale : {1, 2}) {
        QImage image(128 * scale, 96 * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::white);
        QPainter painter(&image);
        SceneFolderIcon::paintWash(painter, QRectF(0, 0, 60, 96), FolderWash::colors(palette), 0.0);
        SceneFolderIcon::paintWash(painter, QRectF(68, 0, 60, 96), FolderWash::colors(palette),
                                   1.0);
        painter.end();
        const QString dir = qEnvironmentVariable("BRIVEL_RENDER_DIR");
        if (!dir.isEmpty())
            image.save(dir + QStringLiteral("/wash@%1x.png").arg(scale));
        // The first diagonal starts in the top-left corner with the accent wash.
        EXPECT_GT(image.pixelColor(scale, scale).red(), image.pixelColor(scale, 94 * scale).red());
    }
}

} // namespace
} // namespace brivel
