// SPDX-License-Identifier: MIT
#include "onboarding/home/HomeMenuEntries.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

// A stand-in for the desktop menu: a model without state whose entries reflect the values below
// each time it fills a menu.
class HomeMenuEntriesTest : public ::testing::Test
{
protected:
    void fill(QMenu &menu)
    {
        ++fills;
        menu.addAction(shown ? QStringLiteral("Hide It") : QStringLiteral("Show It"),
                       [this] { shown = !shown; });
        QAction *dock = menu.addAction(QStringLiteral("Use It\t\u2303D"));
        dock->setCheckable(true);
        dock->setChecked(dockOn);
        QObject::connect(dock, &QAction::toggled, [this](bool on) { dockOn = on; });
        menu.addSeparator();
        QMenu *width = menu.addMenu(QStringLiteral("Width"));
        auto *group = new QActionGroup(width);
        for (const QString &option : {QStringLiteral("Full"), QStringLiteral("Fit")}) {
            QAction *choice = width->addAction(option, [this, option] {
                chosen = option;
                ++picks;
            });
            choice->setCheckable(true);
            choice->setChecked(option == chosen);
            group->addAction(choice);
        }
        QMenu *worlds = menu.addMenu(QStringLiteral("Worlds"));
        worlds->addAction(QStringLiteral("Harbour"));
        QAction *hidden = menu.addAction(QStringLiteral("Never Shown"));
        hidden->setVisible(false);
    }

    template<typename T>
    T *control(const QString &text) const
    {
        for (T *widget : entries.findChildren<T *>()) {
            if (widget->isVisibleTo(&entries) && widget->property("text").toString() == text)
                return widget;
        }
        return nullptr;
    }

    QComboBox *popup() const
    {
        const QList<QComboBox *> popups = entries.findChildren<QComboBox *>();
        for (QComboBox *box : popups) {
            if (box->isVisibleTo(&entries))
                return box;
        }
        return nullptr;
    }

    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool shown = true;
    bool dockOn = true;
    QString chosen = QStringLiteral("Full");
    int fills = 0;
    int picks = 0;
    HomeMenuEntries entries{[this](QMenu &menu) { fill(menu); }};
};

TEST_F(HomeMenuEntriesTest, EachEntryBecomesItsControlAndShowsItsState)
{
    entries.refresh();
    ASSERT_NE(control<QPushButton>(QStringLiteral("Hide It")), nullptr);
    QCheckBox *dock = control<QCheckBox>(QStringLiteral("Use It"));
    ASSERT_NE(dock, nullptr) << "a checkable entry is a check box, its shortcut column dropped";
    EXPECT_TRUE(dock->isChecked());
    ASSERT_NE(control<QLabel>(QStringLiteral("Width")), nullptr);
    ASSERT_NE(popup(), nullptr) << "exclusive choices are a pop-up";
    EXPECT_EQ(popup()->currentText(), QStringLiteral("Full"));
    EXPECT_EQ(popup()->count(), 2);
    QPushButton *worlds = control<QPushButton>(QStringLiteral("Worlds"));
    ASSERT_NE(worlds, nullptr);
    ASSERT_NE(worlds->menu(), nullptr) << "any other submenu opens from a link";
    EXPECT_EQ(control<QPushButton>(QStringLiteral("Never Shown")), nullptr);
}

TEST_F(HomeMenuEntriesTest, UsingAControlActsAndReadsTheEntriesAgain)
{
    entries.refresh();
    control<QPushButton>(QStringLiteral("Hide It"))->click();
    EXPECT_FALSE(shown);
    settle();
    ASSERT_NE(control<QPushButton>(QStringLiteral("Show It")), nullptr)
        << "the title follows what it did";
    EXPECT_EQ(control<QPushButton>(QStringLiteral("Hide It")), nullptr);

    control<QCheckBox>(QStringLiteral("Use It"))->click();
    EXPECT_FALSE(dockOn);
    settle();
    EXPECT_FALSE(control<QCheckBox>(QStringLiteral("Use It"))->isChecked());

    const int before = fills;
    QComboBox *width = popup();
    width->setCurrentIndex(1);
    Q_EMIT width->activated(1);
    EXPECT_EQ(chosen, QStringLiteral("Fit"));
    settle();
    EXPECT_EQ(popup()->currentText(), QStringLiteral("Fit"));
    EXPECT_GT(fills, before);

    // Picking what is already chosen changes nothing.
    Q_EMIT popup()->activated(1);
    EXPECT_EQ(picks, 1);
}

} // namespace
} // namespace brivel
