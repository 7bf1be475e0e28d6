// SPDX-License-Identifier: MIT
#include "library/window/LibraryReplacePanel.h"

#include <QCheckBox>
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
    asker.confirm(LibraryReplaceRequest{QStringLiteral("Replace?"), QStringLiteral("detail"), {}, {},
                                        false, QRectF(100, 650, 50, 50)})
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

} // namespace
} // namespace brivel
