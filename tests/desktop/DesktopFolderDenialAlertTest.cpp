// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopFolderDenialAlert.h"

#include "platform/workspace/FakeWorkspace.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace brivel {
namespace {

// Clicks the button titled `title` of the alert once it runs.
void clickDenialAlertButton(const QString &title)
{
    QTimer::singleShot(0, [title] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == title)
                    button->click();
            }
        }
    });
}

TEST(DesktopFolderDenialAlert, KeepsItsTextsAndRenders)
{
    QPushButton *openSettings = nullptr;
    const std::unique_ptr<QMessageBox> box = DesktopFolderDenialAlert::makeBox(&openSettings);
    EXPECT_EQ(box->text(), QStringLiteral("Brivel can't see your Desktop files"));
    EXPECT_EQ(box->informativeText(),
              QStringLiteral("This computer didn't let Brivel read your Desktop folder, so your "
                             "files aren't on the painted desktop. To show them, give your account "
                             "read access to the folder in the file manager. Your files stay "
                             "where they are either way."));
    ASSERT_NE(openSettings, nullptr);
    EXPECT_EQ(openSettings->text(), QStringLiteral("Show in Files"));
    EXPECT_EQ(box->escapeButton()->text(), QStringLiteral("Not Now"));

    if (const QByteArray out = qgetenv("BRIVEL_VIEW_PNG_DIR"); !out.isEmpty()) {
        box->show();
        QCoreApplication::processEvents();
        for (const qreal scale : {1.0, 2.0}) {
            QImage image(box->size() * scale, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(box->palette().color(QPalette::Window));
            box->render(&image);
            image.save(QStringLiteral("%1/desktop-folder-denied-%2x.png")
                           .arg(QString::fromLocal8Bit(out))
                           .arg(scale));
        }
        box->hide();
    }
}

TEST(DesktopFolderDenialAlert, OpenSystemSettingsShowsTheDesktopFolder)
{
    FakeWorkspace workspace;
    DesktopFolderDenialAlert alert(workspace, QStringLiteral("/home/u/Desktop"));

    clickDenialAlertButton(QStringLiteral("Not Now"));
    alert.explainSystemDenial();
    EXPECT_TRUE(workspace.revealedPaths.isEmpty());
    EXPECT_TRUE(workspace.openedURLs.isEmpty());

    clickDenialAlertButton(QStringLiteral("Show in Files"));
    alert.explainSystemDenial();
    EXPECT_EQ(workspace.revealedPaths, QStringList{QStringLiteral("/home/u/Desktop")});
}

} // namespace
} // namespace brivel
