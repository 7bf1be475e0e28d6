// SPDX-License-Identifier: MIT
#include "library/window/LibraryReplacePanel.h"

#include "library/window/LibraryReplaceView.h"

#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {
namespace {

using Decision = LibraryReplaceDecision;

std::shared_ptr<std::optional<Decision>> askReplace(LibraryReplacePanel &asker)
{
    auto answer = std::make_shared<std::optional<Decision>>();
    asker
        .confirm(LibraryReplaceRequest{QStringLiteral("Replace?"),
                                       QStringLiteral("detail"),
                                       {},
                                       {},
                                       false,
                                       QRectF(100, 650, 50, 50)})
        .then([answer](Decision decision) { *answer = decision; });
    return answer;
}

QPushButton *replaceButton(LibraryReplacePanel &asker, const QString &text)
{
    for (QPushButton *button : asker.panel()->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

TEST(LibraryReplacePanelTest, ASecondQuestionCancelsTheFirstBeforeItsPanelShows)
{
    LibraryReplacePanel asker;
    const auto first = askReplace(asker);
    EXPECT_FALSE(first->has_value());
    QPointer<QWidget> firstPanel = asker.panel();
    const auto second = askReplace(asker);
    EXPECT_EQ(*first, Decision::cancel());
    EXPECT_TRUE(firstPanel.isNull() || !firstPanel->isVisible());
    EXPECT_FALSE(second->has_value());
    asker.finish(Decision::replace(false));
    EXPECT_EQ(*second, Decision::replace(false));
}

TEST(LibraryReplacePanelTest, KeysAndButtonsAnswer)
{
    LibraryReplacePanel asker;
    auto answer = askReplace(asker);
    QTest::keyClick(asker.panel(), Qt::Key_Escape);
    EXPECT_EQ(*answer, Decision::cancel());

    answer = askReplace(asker);
    asker.panel()->findChild<QCheckBox *>()->setChecked(true);
    QTest::keyClick(asker.panel(), Qt::Key_Return);
    EXPECT_EQ(*answer, Decision::replace(true));

    answer = askReplace(asker);
    asker.panel()->findChild<QCheckBox *>()->setChecked(true);
    replaceButton(asker, QStringLiteral("Cancel"))->click();
    EXPECT_EQ(*answer, Decision::cancel());
    EXPECT_EQ(asker.panel(), nullptr);
}

TEST(LibraryReplacePanelTest, DestroyingThePanelAnswersTheWaitingCallerCancel)
{
    auto asker = std::make_unique<LibraryReplacePanel>();
    const auto answer = askReplace(*asker);
    asker.reset();
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ(*answer, Decision::cancel());
}

TEST(LibraryReplacePanelTest, CardsAreWideOrSquareAndNamedNowAndFromTheLibrary)
{
    EXPECT_EQ(LibraryReplaceView::pictureSize(true), QSizeF(153.6, 96));
    EXPECT_EQ(LibraryReplaceView::pictureSize(false), QSizeF(96, 96));
    for (const bool wide : {true, false}) {
        LibraryReplaceView view(
            LibraryReplaceRequest{QStringLiteral("Replace?"), {}, {}, QImage(), wide, {}},
            [](Decision) {});
        EXPECT_EQ(view.width(), 360);
        EXPECT_EQ(view.accessibleName(), QStringLiteral("Replace?"));
        for (const QString &label : {QStringLiteral("Now"), QStringLiteral("From the Library")}) {
            QWidget *card = nullptr;
            for (QWidget *child : view.findChildren<QWidget *>())
                if (child->accessibleName() == label)
                    card = child;
            ASSERT_NE(card, nullptr) << label.toStdString();
            // The picture: whole points around the card's 153.6 or 96.
            const QWidget *picture = card->findChildren<QWidget *>().value(0);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->size(), wide ? QSize(154, 96) : QSize(96, 96));
        }
    }
}

// The card drawn at scale 2 into a transparent image of its size.
QImage replaceCardImage(const std::optional<QImage> &picture, bool wide)
{
    const QSizeF size = LibraryReplaceView::pictureSize(wide);
    QImage image((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    LibraryReplaceView::paintPicture(painter, QRectF(QPointF(0, 0), size), picture, wide);
    return image;
}

int brightPixels(const QImage &image)
{
    int bright = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            bright += qGray(image.pixel(x, y)) > 120 ? 1 : 0;
    return bright;
}

TEST(LibraryReplacePanelTest, APictureFillsOrFitsAndNoPictureShowsAQuestionMark)
{
    // Without a picture only the ivory question mark is bright on the dark well.
    EXPECT_GT(brightPixels(replaceCardImage(std::nullopt, false)), 20);
    QImage red(40, 20, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QImage fitted = replaceCardImage(red, false);
    EXPECT_EQ(brightPixels(fitted), 0);
    EXPECT_EQ(fitted.pixelColor(96, 96), QColor(Qt::red));
    // Fitted inside a 12 % inset: the wide picture's 2:1 leaves the well above and below it.
    EXPECT_NE(fitted.pixelColor(96, 40), QColor(Qt::red));
    EXPECT_NE(fitted.pixelColor(10, 96), QColor(Qt::red));
    // A wide card is covered edge to edge, only the rounded corners clipped.
    const QImage filled = replaceCardImage(red, true);
    EXPECT_EQ(filled.pixelColor(2, 96), QColor(Qt::red));
    EXPECT_EQ(filled.pixelColor(153, 2), QColor(Qt::red));
    EXPECT_EQ(filled.pixelColor(0, 0).alpha(), 0);
}

} // namespace
} // namespace brivel
