// SPDX-License-Identifier: MIT
#include "ui/AlertConfirmationPrompter.h"
#include "foundation/ResolvesToSamePath.h"

#include "foundation/Logging.h"
#include "support/LogCapture.h"
#include "support/ModalBoxAnswer.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace brivel {
namespace {

const ConfirmationRequest kRequest{
    QStringLiteral("Hide the <b>Dock</b>?"),
    QStringLiteral("Brivel puts it back when it quits & <i>more</i>."), QStringLiteral("Hide Dock"),
    QStringLiteral("Keep Dock")};

// Opens the prompter and, once its box is up, lets `act` answer it.
ConfirmationAnswer answer(bool offerDontAskAgain, const std::function<void(QMessageBox &)> &act)
{
    const test::ModalBoxAnswer answering(act);
    AlertConfirmationPrompter prompter(lcSafety());
    return prompter.confirm(kRequest, offerDontAskAgain);
}

QPushButton *buttonTitled(QMessageBox &box, const QString &title)
{
    for (QAbstractButton *button : box.buttons()) {
        if (button->text() == title)
            return qobject_cast<QPushButton *>(button);
    }
    return nullptr;
}

void tick(QMessageBox &box)
{
    ASSERT_NE(box.checkBox(), nullptr);
    box.checkBox()->setChecked(true);
}

TEST(AlertConfirmationPrompter, OnlyTheConfirmButtonConfirms)
{
    using Act = std::function<void(QMessageBox &)>;
    const Act pressReturn = [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Return); };
    const Act returnOnFocusedConfirm = [](QMessageBox &box) {
        QPushButton *confirm = buttonTitled(box, kRequest.confirmTitle);
        confirm->setFocus();
        QTest::keyClick(confirm, Qt::Key_Return);
    };
    const Act pressEscape = [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); };
    const Act clickConfirm = [](QMessageBox &box) {
        buttonTitled(box, kRequest.confirmTitle)->click();
    };
    const Act clickCancel = [](QMessageBox &box) {
        buttonTitled(box, kRequest.cancelTitle)->click();
    };
    const auto ticked = [](Act then) {
        return [then](QMessageBox &box) {
            tick(box);
            then(box);
        };
    };

    struct Case
    {
        const char *name;
        bool offer;
        Act act;
        ConfirmationAnswer expected;
    };
    const Case cases[] = {
        {"Return", true, ticked(pressReturn), {false, false}},
        {"Return with the confirm button focused", false, returnOnFocusedConfirm, {false, false}},
        {"Escape", false, pressEscape, {false, false}},
        {"ticked and declined", true, ticked(clickCancel), {false, false}},
        {"confirmed", true, clickConfirm, {true, false}},
        {"ticked and confirmed", true, ticked(clickConfirm), {true, true}},
        {"confirmed without the box", false, clickConfirm, {true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool hadBox = false;
        const ConfirmationAnswer got = answer(c.offer, [&](QMessageBox &box) {
            hadBox = box.checkBox() != nullptr;
            c.act(box);
        });
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(hadBox, c.offer);
    }
}

TEST(AlertConfirmationPrompter, AQuitWhileTheQuestionIsOpenTakesItAwayUnanswered)
{
    // As in the app: the question is asked from inside the event loop, and a termination
    // request (the quit) comes while it is open.
    std::optional<ConfirmationAnswer> got;
    const test::ModalBoxAnswer answering([](QMessageBox &) { QCoreApplication::quit(); });
    QTimer::singleShot(0, qApp, [&] {
        AlertConfirmationPrompter prompter(lcSafety());
        got = prompter.confirm(kRequest, false);
    });
    QCoreApplication::exec();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, (ConfirmationAnswer{false, false, true}));

    // A question answered as usual is no quit.
    EXPECT_EQ(
        answer(false, [](QMessageBox &box) { buttonTitled(box, kRequest.cancelTitle)->click(); }),
        (ConfirmationAnswer{false, false, false}));
}

TEST(AlertConfirmationPrompter, ShowsAPlainTextWarningAndLogsTheAnswer)
{
    test::LogCapture log;
    answer(true, [](QMessageBox &box) {
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.text(), kRequest.title);
        auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_NE(informative, nullptr);
        EXPECT_EQ(informative->textFormat(), Qt::PlainText);
        EXPECT_EQ(informative->text(), kRequest.message);
        ASSERT_EQ(box.buttons().size(), 2);
        EXPECT_EQ(box.buttons().at(0)->text(), kRequest.confirmTitle);
        EXPECT_EQ(box.defaultButton()->text(), kRequest.cancelTitle);
        EXPECT_EQ(box.checkBox()->text(), QStringLiteral("Don't ask again"));
        buttonTitled(box, kRequest.confirmTitle)->click();
    });
    answer(false, [](QMessageBox &box) { buttonTitled(box, kRequest.cancelTitle)->click(); });
    EXPECT_TRUE(
        log.contains(QStringLiteral("Confirmation “Hide the <b>Dock</b>?” answered: confirmed"),
                     QStringLiteral("Safety")));
    EXPECT_TRUE(
        log.contains(QStringLiteral("Confirmation “Hide the <b>Dock</b>?” answered: cancelled"),
                     QStringLiteral("Safety")));
}

using ResolvesToSamePathTest = test::TestHomeTest;

TEST_F(ResolvesToSamePathTest, ComparesCleanedPathsAfterFollowingTheFirstLink)
{
    const QString root = m_home.root();
    const QString target = root + QStringLiteral("/Brivel app");
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(QFile::link(target, root + QStringLiteral("/link")));
    ASSERT_TRUE(
        QFile::link(root + QStringLiteral("/link"), root + QStringLiteral("/link to link")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/gone"), root + QStringLiteral("/dangling")));

    struct Case
    {
        const char *name;
        QString first, second;
        bool same;
    };
    const Case cases[] = {
        {"identical", target, target, true},
        {"trailing slash", target + QStringLiteral("/"), target, true},
        {"trailing slash on the second", target, target + QStringLiteral("/"), true},
        {"root keeps its slash", QStringLiteral("/"), QStringLiteral("/"), true},
        {"root is not empty", QStringLiteral("/"), QString(), false},
        {"dot segments", root + QStringLiteral("/x/../Brivel app/."), target, true},
        {"different", target, root + QStringLiteral("/other"), false},
        {"link to its target", root + QStringLiteral("/link"), target, true},
        {"chain of links", root + QStringLiteral("/link to link"), target, true},
        {"link is not itself", root + QStringLiteral("/link"), root + QStringLiteral("/link"),
         false},
        {"only the first is followed", target, root + QStringLiteral("/link"), false},
        {"dangling link vs itself", root + QStringLiteral("/dangling"),
         root + QStringLiteral("/dangling"), false},
        {"dangling link vs its target", root + QStringLiteral("/dangling"),
         root + QStringLiteral("/gone"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolvesToSamePath(QUrl::fromLocalFile(c.first), QUrl::fromLocalFile(c.second)),
                  c.same);
    }
}

} // namespace
} // namespace brivel
