// SPDX-License-Identifier: MIT
#include "wish/WishBarPanel.h"

#include "foundation/DrawnShape.h"

#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>

namespace brivel {
namespace {

// Records which hook a key reached.
struct PanelHookLog
{
    QStringList calls;

    void install(WishBarPanel &panel, bool recording = false)
    {
        panel.onCancel = [this] { calls << "cancel"; };
        panel.onRecall = [this](bool up) { calls << (up ? "recall up" : "recall down"); };
        panel.onUndo = [this] { calls << "undo"; };
        panel.onResignKey = [this] { calls << "resign"; };
        panel.isRecordingShortcut = [recording] { return recording; };
        panel.onRecordShortcut = [this](const QKeyEvent &event) {
            calls << QStringLiteral("record %1").arg(event.key());
        };
        panel.onCancelRecording = [this] { calls << "cancel recording"; };
    }
};

constexpr quint32 kNativeCapsLock = 0x2;

struct PanelKeyCase
{
    const char *name;
    bool recording;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 nativeModifiers;
    const char *hook; // "" when the key is left to the field, "-" when taken by no hook
};

class WishBarPanelKeys : public ::testing::TestWithParam<PanelKeyCase>
{};

TEST_P(WishBarPanelKeys, TakesOnlyItsOwnKeys)
{
    const PanelKeyCase &c = GetParam();
    WishBarPanel panel;
    PanelHookLog log;
    log.install(panel, c.recording);
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, 0, 0, c.nativeModifiers);
    const bool taken = panel.handleKey(event);
    EXPECT_EQ(taken, std::string(c.hook) != "");
    const QString want = std::string(c.hook) == "-" ? QString() : QString::fromUtf8(c.hook);
    EXPECT_EQ(log.calls.join(","), want);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WishBarPanelKeys,
    ::testing::Values(
        PanelKeyCase{"ctrl_z_undoes", false, Qt::Key_Z, Qt::ControlModifier, 0, "undo"},
        PanelKeyCase{"ctrl_shift_z_is_not_undo", false, Qt::Key_Z,
                     Qt::ControlModifier | Qt::ShiftModifier, 0, ""},
        PanelKeyCase{"ctrl_z_with_caps_lock_is_not_undo", false, Qt::Key_Z, Qt::ControlModifier,
                     kNativeCapsLock, ""},
        PanelKeyCase{"ctrl_alt_z_is_not_undo", false, Qt::Key_Z,
                     Qt::ControlModifier | Qt::AltModifier, 0, ""},
        PanelKeyCase{"plain_z_types", false, Qt::Key_Z, Qt::NoModifier, 0, ""},
        PanelKeyCase{"escape_closes", false, Qt::Key_Escape, Qt::NoModifier, 0, "cancel"},
        PanelKeyCase{"up_recalls", false, Qt::Key_Up, Qt::NoModifier, 0, "recall up"},
        PanelKeyCase{"down_recalls", false, Qt::Key_Down, Qt::NoModifier, 0, "recall down"},
        PanelKeyCase{"up_with_caps_lock_recalls", false, Qt::Key_Up, Qt::NoModifier,
                     kNativeCapsLock, "recall up"},
        PanelKeyCase{"shift_up_selects", false, Qt::Key_Up, Qt::ShiftModifier, 0, ""},
        PanelKeyCase{"ctrl_down_is_the_fields", false, Qt::Key_Down, Qt::ControlModifier, 0, ""},
        PanelKeyCase{"escape_while_recording_cancels_only_that", true, Qt::Key_Escape,
                     Qt::NoModifier, 0, "cancel recording"},
        PanelKeyCase{"a_key_while_recording_is_recorded", true, Qt::Key_K,
                     Qt::ControlModifier | Qt::AltModifier, 0, "record 75"},
        PanelKeyCase{"ctrl_z_while_recording_is_recorded", true, Qt::Key_Z, Qt::ControlModifier, 0,
                     "record 90"},
        PanelKeyCase{"a_lone_modifier_while_recording_waits", true, Qt::Key_Control,
                     Qt::ControlModifier, 0, "-"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WishBarPanel, AnEmptyHookStillConsumesItsKey)
{
    WishBarPanel panel;
    const QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    const QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(panel.handleKey(escape));
    EXPECT_TRUE(panel.handleKey(undo));
}

// The keys reach the panel before the focused field: a line edit would otherwise undo its own
// text on Ctrl+Z and move its cursor on the arrows.
TEST(WishBarPanel, TakesItsKeysBeforeTheFocusedField)
{
    WishBarPanel panel;
    PanelHookLog log;
    log.install(panel);
    auto *content = new QWidget;
    auto *field = new QLineEdit(content);
    (new QVBoxLayout(content))->addWidget(field);
    panel.setContent(content);
    panel.present(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    field->setFocus();
    QTest::keyClicks(field, "abc");
    int fieldKeys = 0;
    struct Counter : QObject
    {
        int *count;
        explicit Counter(int *c)
            : count(c)
        {
        }
        bool eventFilter(QObject *, QEvent *event) override
        {
            // QTest presses the modifiers as keys of their own first.
            if (event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent *>(event)->key();
                if (key != Qt::Key_Shift && key != Qt::Key_Control)
                    ++*count;
            }
            return false;
        }
    } counter(&fieldKeys);
    field->installEventFilter(&counter);

    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "abc"); // the field's own undo did not run
    QTest::keyClick(field, Qt::Key_Up);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(log.calls, QStringList({"undo", "recall up", "cancel"}));
    EXPECT_EQ(fieldKeys, 0);

    QTest::keyClick(field, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(fieldKeys, 2);
    EXPECT_EQ(log.calls.size(), 3);
}

struct PlacementCase
{
    const char *name;
    QRectF frame;
    QRectF visible;
    EdgeInsets reserved;
    QRect want;
};

class WishBarPanelPlacement : public ::testing::TestWithParam<PlacementCase>
{};

TEST_P(WishBarPanelPlacement, CentresAboveTheUsableBottom)
{
    const PlacementCase &c = GetParam();
    EXPECT_EQ(WishBarPanel::placement(ScreenGeometry{1, c.frame, c.visible}, c.reserved), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WishBarPanelPlacement,
    ::testing::Values(
        // Lower edge 110 above the visible bottom (1080 − 110 = 970 = 770 + 200).
        PlacementCase{
            "no_reservation", {0, 0, 1920, 1080}, {0, 28, 1920, 1052}, {}, {630, 770, 660, 200}},
        PlacementCase{"dock_reserves_80_below",
                      {0, 0, 1920, 1080},
                      {0, 28, 1920, 1052},
                      {0, 0, 80, 0},
                      {630, 690, 660, 200}},
        // A Dock on the left moves the centre right; the panel on a second screen stays on it.
        PlacementCase{"dock_reserves_100_left",
                      {0, 0, 1920, 1080},
                      {0, 0, 1920, 1080},
                      {0, 100, 0, 0},
                      {680, 770, 660, 200}},
        PlacementCase{"screen_right_of_another",
                      {1920, 0, 1280, 800},
                      {1920, 0, 1280, 760},
                      {},
                      {2230, 450, 660, 200}}),
    [](const auto &info) { return std::string(info.param.name); });

// Without a compositor the window is cut to its shape: any pixel the panel draws outside it is
// lost, any clear pixel inside it shows black.
TEST(WishBarPanel, ItsShapeIsWhatItDraws)
{
    WishBarPanel panel;
    panel.setAttribute(Qt::WA_DontShowOnScreen);
    panel.show();
    QImage drawn = panel.grab().toImage();
    drawn.setDevicePixelRatio(1);
    const QRegion shape = WishBarPanel::drawnShape();
    EXPECT_EQ(shape, DrawnShape::ofImage(drawn, QPoint()));
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(WishBarPanel::width - 1, WishBarPanel::height - 1)));
    EXPECT_TRUE(shape.contains(QPoint(WishBarPanel::width / 2, 0)));
    EXPECT_TRUE(shape.contains(QPoint(0, WishBarPanel::height / 2)));
    EXPECT_EQ(panel.windowTitle(), "Make a Wish");
}

} // namespace
} // namespace brivel
