// SPDX-License-Identifier: MIT
#include "dock/services/AlertTrashPrompts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

TEST(AlertTrashPrompts, EachPromptIsPlainTextWithItsHeadlineSetApart)
{
    using Prompt = AlertTrashPrompts::Prompt;
    const struct
    {
        Prompt prompt;
        const char *yes;
        int buttons;
    } cases[] = {
        {Prompt::AutomationExplanation, "Continue", 2},
        {Prompt::AutomationDenied, "OK", 1},
        {Prompt::ConfirmEmptyTrash, "Empty Trash", 2},
        {Prompt::SystemMove, "OK", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.yes);
        const AlertTrashPrompts::Box made = AlertTrashPrompts::makeBox(c.prompt);
        ASSERT_TRUE(made.box && made.yes);
        EXPECT_EQ(made.yes->text(), QString::fromUtf8(c.yes));
        EXPECT_EQ(made.box->buttons().size(), c.buttons);
        const auto *headline = made.box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_TRUE(headline);
        EXPECT_EQ(headline->textFormat(), Qt::PlainText);
        const auto *details = made.box->findChild<QLabel *>(
            QStringLiteral("qt_msgbox_informativelabel"));
        if (!made.box->informativeText().isEmpty()) {
            ASSERT_TRUE(details);
            EXPECT_EQ(details->textFormat(), Qt::PlainText);
            EXPECT_TRUE(headline->font().bold()) << "the question stands out from its explanation";
        }
    }
}

} // namespace
} // namespace brivel::test
