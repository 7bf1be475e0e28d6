// SPDX-License-Identifier: MIT
#include "shortcuts/X11HotKeyRegistrar.h"
#include "shortcuts/DesktopShortcuts.h"
#include "shortcuts/GlobalHotKey.h"
#include "foundation/Preferences.h"
#include "platform/hotkeys/FakeKeyGrabber.h"
#include "platform/x11/X11Keysyms.h"
#include "support/FakeHostSettings.h"
#include "support/LogCapture.h"
#include "support/ScriptedHotKeyRegistrar.h"
#include "support/TestHome.h"

#include <QJsonDocument>
#include <QKeyEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace brivel {
namespace {

constexpr quint32 kControl = HotKeyShortcut::controlKey;
constexpr quint32 kOption = HotKeyShortcut::optionKey;
constexpr quint32 kShift = HotKeyShortcut::shiftKey;
constexpr quint32 kCommand = HotKeyShortcut::commandKey;

const HotKeyShortcut kControlOptionG{5, kControl | kOption, QStringLiteral("G")};
const HotKeyShortcut kControlOptionK{40, kControl | kOption, QStringLiteral("K")};
const QString kPillHint = QStringLiteral("Use the pill, or pick a new shortcut in ⚙︎.");

QKeyEvent keyPress(int key, Qt::KeyboardModifiers modifiers)
{
    return QKeyEvent(QEvent::KeyPress, key, modifiers);
}

// ---- shortcuts from key presses, their display and JSON ----

struct EventCase
{
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::optional<HotKeyShortcut> want;
};

class ShortcutFromEvent : public ::testing::TestWithParam<EventCase>
{};

TEST_P(ShortcutFromEvent, BuildsWhatThePressMeans)
{
    const EventCase &c = GetParam();
    EXPECT_EQ(HotKeyShortcut::fromEvent(keyPress(c.key, c.modifiers)), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, ShortcutFromEvent,
    ::testing::Values(
        EventCase{"control_option_k", Qt::Key_K, Qt::ControlModifier | Qt::AltModifier,
                  kControlOptionK},
        EventCase{"shift_super_g", Qt::Key_G, Qt::ShiftModifier | Qt::MetaModifier,
                  HotKeyShortcut{5, 768, QStringLiteral("G")}},
        EventCase{"shift_alone", Qt::Key_G, Qt::ShiftModifier, std::nullopt},
        EventCase{"no_modifier", Qt::Key_G, Qt::NoModifier, std::nullopt},
        EventCase{"control_space", Qt::Key_Space, Qt::ControlModifier,
                  HotKeyShortcut{49, kControl, QStringLiteral("Space")}},
        EventCase{"control_f5", Qt::Key_F5, Qt::ControlModifier,
                  HotKeyShortcut{96, kControl, QStringLiteral("F5")}},
        EventCase{"shifted_digit_is_the_digit_key", Qt::Key_Exclam,
                  Qt::ShiftModifier | Qt::ControlModifier,
                  HotKeyShortcut{18, kControl | kShift, QStringLiteral("!")}},
        EventCase{"backtab", Qt::Key_Backtab, Qt::ShiftModifier | Qt::AltModifier,
                  HotKeyShortcut{48, kOption | kShift, QStringLiteral("⇥")}},
        // Escape has a key code but neither a label nor a character.
        EventCase{"control_escape", Qt::Key_Escape, Qt::ControlModifier, std::nullopt},
        EventCase{"keypad_digit", Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier,
                  std::nullopt},
        EventCase{"key_off_the_table", Qt::Key_Adiaeresis, Qt::ControlModifier, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

struct ShortcutTextCase
{
    const char *name;
    const char *storedJson; // as the defaults file keeps it
    QString shown;
};

class ShortcutText : public ::testing::TestWithParam<ShortcutTextCase>
{};

// Stored shortcuts keep their macOS bits and symbols; what a person reads is the desktop's form.
TEST_P(ShortcutText, ShowsTheStoredShortcutInTheDesktopsOwnForm)
{
    const std::optional<HotKeyShortcut> stored = HotKeyShortcut::fromJson(
        QJsonDocument::fromJson(GetParam().storedJson).object());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->displayString(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    HotKeyShortcut, ShortcutText,
    ::testing::Values(
        ShortcutTextCase{"control_option", R"({"keyCode":2,"carbonModifiers":6144,"keyLabel":"D"})",
                         QStringLiteral("Ctrl+Alt+D")},
        ShortcutTextCase{"command_shift_space",
                         R"({"keyCode":49,"carbonModifiers":768,"keyLabel":"Space"})",
                         QStringLiteral("Super+Shift+Space")},
        ShortcutTextCase{"all_four_in_a_fixed_order",
                         R"({"keyCode":5,"carbonModifiers":6912,"keyLabel":"G"})",
                         QStringLiteral("Super+Ctrl+Alt+Shift+G")},
        ShortcutTextCase{"return_symbol", R"({"keyCode":36,"carbonModifiers":4096,"keyLabel":"↩"})",
                         QStringLiteral("Ctrl+Return")},
        ShortcutTextCase{"page_up_symbol",
                         R"({"keyCode":116,"carbonModifiers":2048,"keyLabel":"⇞"})",
                         QStringLiteral("Alt+Page Up")},
        ShortcutTextCase{"function_key", R"({"keyCode":96,"carbonModifiers":256,"keyLabel":"F5"})",
                         QStringLiteral("Super+F5")},
        ShortcutTextCase{"punctuation", R"({"keyCode":18,"carbonModifiers":4608,"keyLabel":"!"})",
                         QStringLiteral("Ctrl+Shift+!")},
        // A label that is not the key's symbol is shown as stored.
        ShortcutTextCase{"own_label", R"({"keyCode":123,"carbonModifiers":4096,"keyLabel":"X"})",
                         QStringLiteral("Ctrl+X")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HotKeyShortcut, DecodesOnlyCompleteWellTypedJson)
{
    const QJsonObject good = kControlOptionK.toJson();
    EXPECT_EQ(good.keys(), (QStringList{"carbonModifiers", "keyCode", "keyLabel"}));
    EXPECT_EQ(HotKeyShortcut::fromJson(good), kControlOptionK);

    const QList<QPair<QString, QJsonValue>> broken = {
        {"keyCode", QJsonValue()}, {"keyCode", -1},
        {"keyCode", 4.5},          {"keyCode", 4294967296.0},
        {"keyCode", "40"},         {"carbonModifiers", QJsonValue()},
        {"carbonModifiers", true}, {"keyLabel", QJsonValue()},
        {"keyLabel", 7},
    };
    for (const auto &[key, value] : broken) {
        SCOPED_TRACE(qPrintable(key + QLatin1Char('=') + value.toVariant().toString()));
        QJsonObject json = good;
        if (value.isUndefined() || value.isNull())
            json.remove(key);
        else
            json.insert(key, value);
        EXPECT_EQ(HotKeyShortcut::fromJson(json), std::nullopt);
    }
}

// Every key the recorder accepts must be grabbable on X11.
TEST(HotKeyShortcut, EveryRecordableKeyHasAnX11Keysym)
{
    QList<int> keys;
    for (int key = Qt::Key_Space; key <= Qt::Key_AsciiTilde; ++key)
        keys.append(key);
    for (int key = Qt::Key_Escape; key <= Qt::Key_PageDown; ++key)
        keys.append(key);
    for (int key = Qt::Key_F1; key <= Qt::Key_F12; ++key)
        keys.append(key);
    int recordable = 0;
    for (const int key : keys) {
        const std::optional<quint32> code = HotKeyShortcut::eventKeyCode(
            keyPress(key, Qt::ControlModifier));
        if (!code)
            continue;
        ++recordable;
        EXPECT_NE(x11KeysymForMacKeyCode(*code), 0u) << "Qt key 0x" << std::hex << key;
    }
    EXPECT_GE(recordable, 26 + 10 + 11 + 12); // letters, digits, punctuation, F-keys at least
}

// ---- the stored choice ----

class HotKeyStoreTest : public test::TestHomeTest
{
protected:
    Preferences m_defaults{m_home.root() + QStringLiteral("/defaults.json")};
    HotKeyShortcutStore m_store{m_defaults, HotKeyAction::wishBar()};
    const QString m_key = QStringLiteral("wishBar.hotKey");
};

TEST_F(HotKeyStoreTest, StoresAChoiceAndForgetsTheDefault)
{
    EXPECT_EQ(m_store.load(), kControlOptionG);
    m_store.save(kControlOptionK);
    EXPECT_EQ(m_defaults.object(m_key).typeId(), QMetaType::QByteArray);
    EXPECT_EQ(m_store.load(), kControlOptionK);
    m_store.save(kControlOptionG);
    EXPECT_FALSE(m_defaults.contains(m_key));
}

TEST_F(HotKeyStoreTest, AnUnusableStoredValueLoadsTheDefaultAndStays)
{
    const QList<QVariant> stored = {
        QByteArray("{not json"),
        QByteArray(R"({"keyCode": 40, "carbonModifiers": 6144})"),
        QString::fromUtf8(QJsonDocument(kControlOptionK.toJson()).toJson()), // text, not data
        qint64(40),
    };
    for (const QVariant &value : stored) {
        SCOPED_TRACE(qPrintable(value.toString()));
        m_defaults.set(m_key, value);
        test::LogCapture capture;
        EXPECT_EQ(m_store.load(), kControlOptionG);
        EXPECT_TRUE(capture.lines().isEmpty());
        EXPECT_EQ(m_defaults.object(m_key), value);
    }
}

// ---- GlobalHotKey over a scripted registrar ----

class GlobalHotKeyTest : public test::TestHomeTest
{
protected:
    std::unique_ptr<GlobalHotKey> makeHotKey()
    {
        auto registrar = std::make_unique<test::ScriptedHotKeyRegistrar>();
        m_registrar = registrar.get();
        return std::make_unique<GlobalHotKey>(
            HotKeyAction::wishBar(), HotKeyShortcutStore(m_defaults, HotKeyAction::wishBar()),
            std::move(registrar));
    }
    QByteArray stored() const
    {
        return m_defaults.object(QStringLiteral("wishBar.hotKey")).toByteArray();
    }

    Preferences m_defaults{m_home.root() + QStringLiteral("/defaults.json")};
    test::ScriptedHotKeyRegistrar *m_registrar = nullptr;
};

TEST_F(GlobalHotKeyTest, StartsFromTheStoreWithoutRegistering)
{
    HotKeyShortcutStore(m_defaults, HotKeyAction::wishBar()).save(kControlOptionK);
    auto hotKey = makeHotKey();
    EXPECT_EQ(hotKey->shortcut(), kControlOptionK);
    EXPECT_FALSE(hotKey->isRecording());
    EXPECT_EQ(hotKey->notice(), std::nullopt);
    EXPECT_TRUE(m_registrar->calls.isEmpty());
}

TEST_F(GlobalHotKeyTest, RegisteringSetsTheNoticeOfTheResult)
{
    const struct
    {
        HotKeyRegistrationResult result;
        std::optional<QString> notice;
    } cases[] = {
        {HotKeyRegistrationResult::inUseByAnotherApp(),
         "Ctrl+Alt+G is used by another app. " + kPillHint},
        {HotKeyRegistrationResult::systemShortcut("GNOME's \u201cLock screen\u201d shortcut"),
         "Ctrl+Alt+G is GNOME's \u201cLock screen\u201d shortcut. " + kPillHint},
        {HotKeyRegistrationResult::failed(-50), "Ctrl+Alt+G couldn't be set. " + kPillHint},
        {HotKeyRegistrationResult::registered(), std::nullopt},
    };
    auto hotKey = makeHotKey();
    for (const auto &c : cases) {
        m_registrar->results = {c.result};
        hotKey->registerShortcut();
        EXPECT_EQ(hotKey->notice(), c.notice);
    }
    EXPECT_EQ(m_registrar->calls.size(), 4);
}

TEST_F(GlobalHotKeyTest, RecordingUnregistersAndCancellingRegistersAgainOnce)
{
    auto hotKey = makeHotKey();
    QSignalSpy recording(hotKey.get(), &GlobalHotKey::isRecordingChanged);
    hotKey->beginRecording();
    EXPECT_TRUE(hotKey->isRecording());
    m_registrar->results = {HotKeyRegistrationResult::inUseByAnotherApp()};
    hotKey->cancelRecording();
    EXPECT_FALSE(hotKey->isRecording());
    EXPECT_EQ(hotKey->notice(), "Ctrl+Alt+G is used by another app. " + kPillHint);
    hotKey->cancelRecording(); // not recording: nothing happens
    EXPECT_EQ(m_registrar->calls, (QStringList{"unregister", "register Ctrl+Alt+G"}));
    EXPECT_EQ(recording.count(), 2);
}

TEST_F(GlobalHotKeyTest, ANewShortcutIsStoredOnlyWhenItRegisters)
{
    auto hotKey = makeHotKey();
    QSignalSpy shortcuts(hotKey.get(), &GlobalHotKey::shortcutChanged);
    QSignalSpy notices(hotKey.get(), &GlobalHotKey::noticeChanged);
    hotKey->beginRecording();
    m_registrar->results = {
        HotKeyRegistrationResult::systemShortcut("Xfce's \u201cxfce4-terminal\u201d shortcut")};
    hotKey->setShortcut(kControlOptionK);
    EXPECT_FALSE(hotKey->isRecording());
    EXPECT_EQ(hotKey->shortcut(), kControlOptionG);
    EXPECT_EQ(hotKey->notice(), "Ctrl+Alt+K is Xfce's \u201cxfce4-terminal\u201d shortcut. "
                                    + kPillHint + " Kept Ctrl+Alt+G.");
    EXPECT_TRUE(stored().isEmpty());

    // Both fail: the notice is about the shortcut still in force.
    m_registrar->results = {HotKeyRegistrationResult::systemShortcut("MATE's shortcut"),
                            HotKeyRegistrationResult::failed(2)};
    hotKey->setShortcut(kControlOptionK);
    EXPECT_EQ(hotKey->notice(), "Ctrl+Alt+G couldn't be set. " + kPillHint);

    hotKey->setShortcut(kControlOptionK);
    EXPECT_EQ(hotKey->shortcut(), kControlOptionK);
    EXPECT_EQ(hotKey->notice(), std::nullopt);
    EXPECT_EQ(HotKeyShortcut::fromJson(QJsonDocument::fromJson(stored()).object()),
              kControlOptionK);
    hotKey->cancelRecording(); // recording already ended
    EXPECT_EQ(m_registrar->calls,
              (QStringList{"unregister", "register Ctrl+Alt+K", "register Ctrl+Alt+G",
                           "register Ctrl+Alt+K", "register Ctrl+Alt+G", "register Ctrl+Alt+K"}));
    EXPECT_EQ(shortcuts.count(), 1);
    EXPECT_EQ(notices.count(), 3);
}

// ---- the registrar over a fake grabber ----

class RegistrarTest : public ::testing::Test
{
protected:
    std::unique_ptr<X11HotKeyRegistrar> makeRegistrar()
    {
        auto grabber = std::make_unique<FakeKeyGrabber>();
        m_grabber = grabber.get();
        return std::make_unique<X11HotKeyRegistrar>(
            HotKeyAction::wishBar(), [this] { ++m_presses; }, m_desktopShortcuts,
            std::move(grabber));
    }
    // One of Marco's bindings, as MATE keeps them: one accelerator, or "disabled".
    void bindMarco(const QString &key, const QString &accelerator)
    {
        m_hostSettings.schemaKeys[kMarco].append(key);
        m_hostSettings.add(
            HostSettingAddress{HostBackend::GSettings, kMarco, {}, key},
            HostSettingValue{true, QLatin1Char('\'') + accelerator + QLatin1Char('\'')});
    }

    const QString kMarco = QStringLiteral("org.mate.Marco.global-keybindings");
    test::FakeHostSettings m_hostSettings;
    DesktopShortcuts m_desktopShortcuts{m_hostSettings,
                                        HostDesktopSession{{}, {}, {QStringLiteral("marco")}}};
    FakeKeyGrabber *m_grabber = nullptr;
    int m_presses = 0;
};

TEST_F(RegistrarTest, MapsEachGrabOutcomeToAResultAndALogLine)
{
    using Outcome = KeyGrabResult::Outcome;
    const struct
    {
        KeyGrabResult grab;
        HotKeyRegistrationResult want;
        QString line;
    } cases[] = {
        {{Outcome::Grabbed, 0},
         HotKeyRegistrationResult::registered(),
         "Registered Ctrl+Alt+G for the Zuda Rur"},
        {{Outcome::HeldElsewhere, 0},
         HotKeyRegistrationResult::inUseByAnotherApp(),
         "Ctrl+Alt+G is already registered by another app"},
        {{Outcome::Failed, 2},
         HotKeyRegistrationResult::failed(2),
         "Could not register Ctrl+Alt+G (status 2)"},
    };
    auto registrar = makeRegistrar();
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.line));
        m_grabber->setGrabResult(c.grab);
        test::LogCapture capture;
        EXPECT_EQ(registrar->registerShortcut(kControlOptionG), c.want);
        EXPECT_TRUE(capture.contains(c.line, QStringLiteral("App")));
        EXPECT_EQ(registrar->isRegistered(), c.want.isRegistered());
        EXPECT_EQ(m_grabber->isGrabbed(), c.want.isRegistered());
    }
}

TEST_F(RegistrarTest, WithoutADisplayNothingIsTriedAgainUntilListeningWorks)
{
    auto registrar = makeRegistrar();
    m_grabber->setListenSucceeds(false);
    test::LogCapture capture;
    EXPECT_EQ(registrar->registerShortcut(kControlOptionG),
              HotKeyRegistrationResult::failed(-9868));
    EXPECT_TRUE(capture.contains("Could not listen for hot keys: there is no X display", "App"));
    EXPECT_TRUE(m_grabber->attempts().isEmpty());
    m_grabber->setListenSucceeds(true);
    EXPECT_TRUE(registrar->registerShortcut(kControlOptionG).isRegistered());
}

TEST_F(RegistrarTest, RefusesOnlyAShortcutTheDesktopHasOnWithTheSameModifiers)
{
    bindMarco(QStringLiteral("run-command-terminal"), QStringLiteral("<Control>space"));
    bindMarco(QStringLiteral("run-command-1"), QStringLiteral("disabled"));
    bindMarco(QStringLiteral("run-command-2"), QStringLiteral("XF86Calculator"));
    auto registrar = makeRegistrar();
    const HotKeyShortcut controlSpace{49, kControl, QStringLiteral("Space")};
    const QString terminal = QStringLiteral("MATE's \u201crun command terminal\u201d shortcut");
    {
        test::LogCapture capture;
        EXPECT_EQ(registrar->registerShortcut(controlSpace),
                  HotKeyRegistrationResult::systemShortcut(terminal));
        EXPECT_TRUE(capture.contains("Ctrl+Space is " + terminal + "; not registering", "App"));
        EXPECT_TRUE(m_grabber->attempts().isEmpty());
    }
    for (const quint32 modifiers : {kControl | kOption, kControl | kShift, kOption}) {
        EXPECT_TRUE(
            registrar->registerShortcut({49, modifiers, QStringLiteral("Space")}).isRegistered());
    }
    EXPECT_EQ(m_grabber->attempts().size(), 3);

    // A refusal after a success leaves nothing held.
    EXPECT_EQ(registrar->registerShortcut(controlSpace).kind,
              HotKeyRegistrationResult::Kind::SystemShortcut);
    EXPECT_FALSE(m_grabber->isGrabbed());
    EXPECT_FALSE(registrar->isRegistered());

    // Read afresh each time: switched off in the desktop's settings, it is free.
    bindMarco(QStringLiteral("run-command-terminal"), QStringLiteral("disabled"));
    EXPECT_TRUE(registrar->registerShortcut(controlSpace).isRegistered());
}

TEST(DesktopShortcuts, WithNoDesktopRunningNothingIsReadAndNothingIsTheDesktops)
{
    test::FakeHostSettings settings;
    const QString marco = QStringLiteral("org.mate.Marco.global-keybindings");
    settings.schemaKeys[marco] = {QStringLiteral("show-desktop")};
    settings.add(
        HostSettingAddress{HostBackend::GSettings, marco, {}, QStringLiteral("show-desktop")},
        HostSettingValue{false, QStringLiteral("'<Control><Alt>d'")});
    DesktopShortcuts shortcuts(settings, HostDesktopSession{});
    test::LogCapture capture;
    EXPECT_EQ(shortcuts.shortcutOn(2, kControl | kOption), std::nullopt);
    EXPECT_TRUE(capture.contains("Found no desktop whose key bindings Brivel can read; global "
                                 "shortcuts are checked only against other programs' grabs",
                                 "App"));
    // Once: it does not fill the log at every registration.
    EXPECT_EQ(shortcuts.shortcutOn(2, kControl | kOption), std::nullopt);
    const QList<test::LogCapture::Line> lines = capture.lines();
    EXPECT_EQ(std::count_if(lines.cbegin(), lines.cend(),
                            [](const test::LogCapture::Line &line) {
                                return line.message.contains("Found no desktop whose key bindings");
                            }),
              1);
}

TEST_F(RegistrarTest, RunsTheActionOnlyWhileRegistered)
{
    auto registrar = makeRegistrar();
    m_grabber->press();
    ASSERT_TRUE(registrar->registerShortcut(kControlOptionG).isRegistered());
    m_grabber->press();
    EXPECT_EQ(m_presses, 1);
    ASSERT_TRUE(registrar->registerShortcut(kControlOptionK).isRegistered()); // replaces Ctrl+Alt+G
    EXPECT_EQ(m_grabber->held(), (FakeKeyGrabber::Combination{40, kControl | kOption}));
    registrar->unregister();
    m_grabber->press();
    EXPECT_EQ(m_presses, 1);
}

} // namespace
} // namespace brivel
