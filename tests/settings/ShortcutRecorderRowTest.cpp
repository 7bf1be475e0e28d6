// SPDX-License-Identifier: MIT
#include "settings/window/ShortcutRecorderRow.h"

#include "settings/SettingsWindowRig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brivel {
namespace {

const HotKeyShortcut kRecorderDefault{5, HotKeyShortcut::controlKey | HotKeyShortcut::optionKey,
                                      QStringLiteral("G")};
const QString kRecordingPrompt = QStringLiteral("Press keys… (Esc to cancel)");

// A window holding a text field (which has the focus) and the Zuda Rur's row.
class ShortcutRecorderRowTest : public test::SettingsWindowTestBase
{
protected:
    ShortcutRecorderRowTest()
    {
        auto *layout = new QVBoxLayout(&m_window);
        m_field = new QLineEdit;
        layout->addWidget(m_field);
        m_row = new ShortcutRecorderRow(QStringLiteral("Zuda Rur"), *m_wishHotKey, m_beeper);
        layout->addWidget(m_row);
        m_window.show();
        m_field->setFocus();
    }

    test::ScriptedHotKeyRegistrar &registrar() { return *m_registrars.front(); }
    QString storedShortcut() const
    {
        return QString::fromUtf8(m_defaults.object(QStringLiteral("wishBar.hotKey")).toByteArray());
    }
    void record()
    {
        QTest::mouseClick(m_row->recordButton(), Qt::LeftButton);
        ASSERT_TRUE(m_wishHotKey->isRecording());
        registrar().calls.clear();
    }

    QWidget m_window;
    QLineEdit *m_field = nullptr;
    ShortcutRecorderRow *m_row = nullptr;
};

TEST_F(ShortcutRecorderRowTest, RecordingPromptsAndEscapeWithAnyModifiersCancels)
{
    EXPECT_EQ(m_row->shortcutLabel()->text(), QStringLiteral("Ctrl+Alt+G"));
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ControlModifier,
                                               Qt::ShiftModifier | Qt::AltModifier};
    for (const Qt::KeyboardModifiers held : modifiers) {
        SCOPED_TRACE(int(held));
        record();
        EXPECT_EQ(m_row->shortcutLabel()->text(), kRecordingPrompt);
        EXPECT_FALSE(m_row->recordButton()->isEnabled());
        EXPECT_FALSE(m_row->resetButton()->isEnabled());
        EXPECT_TRUE(m_row->isCapturingKeys());

        QTest::keyClick(m_field, Qt::Key_Escape, held);
        EXPECT_FALSE(m_wishHotKey->isRecording());
        EXPECT_FALSE(m_row->isCapturingKeys());
        EXPECT_EQ(m_wishHotKey->shortcut(), kRecorderDefault);
        EXPECT_EQ(registrar().calls, QStringList{QStringLiteral("register Ctrl+Alt+G")});
        EXPECT_EQ(m_row->shortcutLabel()->text(), QStringLiteral("Ctrl+Alt+G"));
        EXPECT_TRUE(m_row->recordButton()->isEnabled());
    }
    EXPECT_EQ(m_beeper.beeps, 0);
}

TEST_F(ShortcutRecorderRowTest, RefusedPressesBeepOnceEachAndNeverReachTheWindow)
{
    record();
    QTest::keyClick(m_field, Qt::Key_A);
    EXPECT_EQ(m_beeper.beeps, 1);
    QTest::keyClick(m_field, Qt::Key_A, Qt::ShiftModifier); // Shift alone makes no shortcut
    EXPECT_EQ(m_beeper.beeps, 2);
    QTest::keyClick(m_field, Qt::Key_Control, Qt::ControlModifier); // on the way: silent
    EXPECT_EQ(m_beeper.beeps, 2);
    EXPECT_TRUE(m_wishHotKey->isRecording());
    EXPECT_EQ(m_row->shortcutLabel()->text(), kRecordingPrompt);
    EXPECT_TRUE(m_field->text().isEmpty());
    EXPECT_TRUE(registrar().calls.isEmpty());
}

TEST_F(ShortcutRecorderRowTest, AnAcceptedCombinationIsStoredAndGivesTheKeysBack)
{
    record();
    QTest::keyClick(m_field, Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(m_wishHotKey->isRecording());
    EXPECT_FALSE(m_row->isCapturingKeys());
    const HotKeyShortcut space{49, kRecorderDefault.modifiers, QStringLiteral("Space")};
    EXPECT_EQ(m_wishHotKey->shortcut(), space);
    EXPECT_EQ(m_row->shortcutLabel()->text(), QStringLiteral("Ctrl+Alt+Space"));
    EXPECT_EQ(QJsonDocument::fromJson(storedShortcut().toUtf8()).object(),
              (QJsonObject{{"keyCode", 49}, {"carbonModifiers", 6144}, {"keyLabel", "Space"}}));
    EXPECT_EQ(registrar().calls, QStringList{QStringLiteral("register Ctrl+Alt+Space")});

    QTest::keyClicks(m_field, QStringLiteral("ab"));
    EXPECT_EQ(m_field->text(), QStringLiteral("ab"));
    EXPECT_EQ(m_beeper.beeps, 0);
}

TEST_F(ShortcutRecorderRowTest, ResetIsOfferedOnlyAwayFromTheDefault)
{
    EXPECT_FALSE(m_row->resetButton()->isEnabled());
    record();
    QTest::keyClick(m_field, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(m_row->resetButton()->isEnabled());

    // Same key and modifiers with another label is not the default either.
    m_wishHotKey->setShortcut({5, kRecorderDefault.modifiers, QStringLiteral("g")});
    EXPECT_TRUE(m_row->resetButton()->isEnabled());

    QTest::mouseClick(m_row->resetButton(), Qt::LeftButton);
    EXPECT_EQ(m_wishHotKey->shortcut(), kRecorderDefault);
    EXPECT_FALSE(m_row->resetButton()->isEnabled());
    EXPECT_FALSE(m_defaults.contains(QStringLiteral("wishBar.hotKey")));
}

TEST_F(ShortcutRecorderRowTest, AShortcutThatCannotBeRegisteredKeepsTheOldOneAndShowsTheNotice)
{
    EXPECT_TRUE(m_row->noticeLabel()->isHidden());
    record();
    registrar().results = {HotKeyRegistrationResult::inUseByAnotherApp()};
    QTest::keyClick(m_field, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(m_wishHotKey->shortcut(), kRecorderDefault);
    ASSERT_TRUE(m_wishHotKey->notice());
    EXPECT_EQ(m_row->noticeLabel()->text(), *m_wishHotKey->notice());
    EXPECT_TRUE(m_row->noticeLabel()->text().startsWith(QStringLiteral("Ctrl+Alt+K")));
    EXPECT_TRUE(m_row->noticeLabel()->isVisible());
    EXPECT_EQ(m_row->noticeLabel()->palette().color(QPalette::WindowText),
              QColor(0xFF, 0x95, 0x00));

    record();
    QTest::keyClick(m_field, Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(m_row->noticeLabel()->isHidden()) << "a later success clears it";
}

TEST_F(ShortcutRecorderRowTest, ClosingTheWindowWhileRecordingCancelsAndLeavesNoFilter)
{
    record();
    m_window.close();
    EXPECT_FALSE(m_wishHotKey->isRecording());
    EXPECT_FALSE(m_row->isCapturingKeys());
    EXPECT_EQ(registrar().calls, QStringList{QStringLiteral("register Ctrl+Alt+G")});

    QLineEdit other;
    other.show();
    QTest::keyClicks(&other, QStringLiteral("a"));
    EXPECT_EQ(other.text(), QStringLiteral("a"));
    EXPECT_EQ(m_beeper.beeps, 0);

    // The same when the row goes away while recording.
    m_window.show();
    record();
    delete m_row;
    EXPECT_FALSE(m_wishHotKey->isRecording());
    QTest::keyClicks(&other, QStringLiteral("b"));
    EXPECT_EQ(other.text(), QStringLiteral("ab"));
}

} // namespace
} // namespace brivel
