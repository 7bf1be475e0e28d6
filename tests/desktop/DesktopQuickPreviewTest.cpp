// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopQuickPreview.h"

#include "art/pixels/PngData.h"
#include "desktop/items/QuickPreviewWindow.h"
#include "platform/workspace/FakeWorkspace.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class RecordingQuickPreviewPanel final : public QuickPreviewPanel
{
public:
    bool isVisible() const override { return visible; }
    void orderOut() override
    {
        visible = false;
        calls << "orderOut";
    }
    void makeKeyAndOrderFront() override
    {
        visible = true;
        calls << "front";
    }
    void reloadData() override { calls << "reload"; }
    void setDataSource(const DesktopQuickPreview *dataSource) override { source = dataSource; }

    bool visible = false;
    const DesktopQuickPreview *source = nullptr;
    QStringList calls;
};

const QList<QUrl> quickPreviewUrls = {QUrl::fromLocalFile("/d/a.png"),
                                      QUrl::fromLocalFile("/d/b.txt")};

TEST(DesktopQuickPreview, TogglesThePanelAndServesItsItems)
{
    RecordingQuickPreviewPanel panel;
    DesktopQuickPreview quickPreview(&panel);

    quickPreview.toggle({});
    EXPECT_TRUE(panel.calls.isEmpty()) << "an empty list does not open the panel";

    quickPreview.toggle(quickPreviewUrls);
    EXPECT_EQ(panel.calls, QStringList({"front", "reload"}));
    EXPECT_EQ(panel.source, &quickPreview);
    EXPECT_EQ(quickPreview.numberOfPreviewItems(), 2);
    EXPECT_EQ(quickPreview.previewItem(1), quickPreviewUrls[1]);
    EXPECT_EQ(quickPreview.previewItem(-1), std::nullopt);
    EXPECT_EQ(quickPreview.previewItem(2), std::nullopt);

    // While it shows, any toggle closes it and keeps the list.
    quickPreview.toggle({QUrl::fromLocalFile("/d/other")});
    EXPECT_FALSE(panel.visible);
    EXPECT_EQ(quickPreview.urls(), quickPreviewUrls);
    panel.visible = true;
    quickPreview.toggle({});
    EXPECT_FALSE(panel.visible);

    DesktopQuickPreview withoutPanel(nullptr);
    withoutPanel.toggle(quickPreviewUrls);
    EXPECT_TRUE(withoutPanel.urls().isEmpty());
}

class QuickPreviewWindowTest : public test::TestHomeTest
{
protected:
    QString path(const QString &name) const { return m_home.root() + "/" + name; }
    void press(QWidget &window, Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    }

    FakeWorkspace m_workspace;
};

TEST_F(QuickPreviewWindowTest, ShowsPicturesWholeAndOtherFilesAsTheirIcon)
{
    QImage picture(300, 200, QImage::Format_RGBA8888);
    picture.fill(QColor(30, 120, 200));
    {
        QPainter painter(&picture);
        painter.fillRect(QRect(100, 50, 100, 100), QColor(240, 200, 40));
    }
    test::writeFile(path("sky.png"), *pngData(picture));
    test::writeFile(path("notes.txt"), QByteArray(1500, 'x'));
    QuickPreviewWindow window(m_workspace);
    const QList<QUrl> urls = {QUrl::fromLocalFile(path("sky.png")),
                              QUrl::fromLocalFile(path("notes.txt"))};
    // The panel's own data source, as the desktop installs it.
    DesktopQuickPreview source(&window);
    source.toggle(urls);
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.currentIndex(), 0);
    EXPECT_TRUE(window.showsPicture());
    EXPECT_EQ(window.windowTitle(), "sky.png");
    window.resize(640, 520);
    QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.pixelColor(320, 260), QColor(240, 200, 40)) << "the picture is centred whole";
    EXPECT_EQ(shot.pixelColor(200, 200), QColor(30, 120, 200));
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(window.size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        window.render(&pixmap);
        // Centred at one point per pixel: the yellow square spans 270…370 × 210…310.
        const QImage rendered = pixmap.toImage();
        EXPECT_EQ(rendered.pixelColor(QPoint(275, 215) * ratio), QColor(240, 200, 40));
        EXPECT_EQ(rendered.pixelColor(QPoint(265, 215) * ratio), QColor(30, 120, 200));
        if (qEnvironmentVariableIsSet("BRIVEL_SHOT_DIR"))
            pixmap.save(qEnvironmentVariable("BRIVEL_SHOT_DIR")
                        + QString("/quicklook-picture@%1x.png").arg(int(ratio)));
    }

    press(window, Qt::Key_Left);
    EXPECT_EQ(window.currentIndex(), 0);
    press(window, Qt::Key_Right);
    EXPECT_EQ(window.currentIndex(), 1);
    EXPECT_FALSE(window.showsPicture());
    EXPECT_EQ(window.windowTitle(), "notes.txt");
    EXPECT_EQ(m_workspace.iconForFileCalls, 1);
    press(window, Qt::Key_Right);
    EXPECT_EQ(window.currentIndex(), 1);
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(window.size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        window.render(&pixmap);
        if (qEnvironmentVariableIsSet("BRIVEL_SHOT_DIR"))
            pixmap.save(qEnvironmentVariable("BRIVEL_SHOT_DIR")
                        + QString("/quicklook-file@%1x.png").arg(int(ratio)));
    }

    press(window, Qt::Key_Space);
    EXPECT_FALSE(window.isVisible());
    source.toggle({});
    EXPECT_FALSE(window.isVisible()) << "an empty list does not reopen it";
    source.toggle(urls);
    EXPECT_EQ(window.currentIndex(), 0) << "reopening starts at the first item";
}

} // namespace
} // namespace brivel
