// SPDX-License-Identifier: MIT
#include "desktop/takeover/FileManagerDesktopController.h"

#include "desktop/takeover/FileManagerDesktopRecord.h"
#include "desktop/takeover/SystemFileManagerPreferences.h"
#include "foundation/ProgramRelauncher.h"
#include "foundation/Preferences.h"
#include "platform/preferences/FakePreferenceDomains.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QFile>
#include <QSignalSpy>

#include <memory>

namespace brivel {
namespace {

const QString FileManager = QStringLiteral("com.apple.finder");
const QString Create = QStringLiteral("CreateDesktop");
const QString RecordKey = QStringLiteral("finderDesktop.record");
const QString MarkerKey = QStringLiteral("finderDesktop.wroteFalse");

class FileManagerDesktopControllerTest : public test::TestHomeTest
{
protected:
    FileManagerDesktopController &controller()
    {
        if (!m_controller) {
            m_controller = std::make_unique<FileManagerDesktopController>(
                m_preferences, m_relauncher, FileManagerDesktopRecordStore(m_defaults));
            m_controller->setOnHiddenChange([this] { ++m_hiddenActions; });
            m_controller->setOnDrawsIconsChange(
                [this](bool draws) { m_drawsActions.append(draws); });
            m_domains.clearLog();
        }
        return *m_controller;
    }

    void seed(const QVariant &value, PreferenceLevel level = PreferenceLevel::AnyHost)
    {
        m_domains.seed(FileManager, Create, value, level);
    }
    QVariant stored(PreferenceLevel level = PreferenceLevel::AnyHost) const
    {
        return m_domains.copyValue(FileManager, Create, level);
    }
    bool hasMarker() const { return m_defaults.object(MarkerKey) == QVariant(true); }
    std::optional<QByteArray> record() const
    {
        if (m_defaults.object(RecordKey).typeId() != QMetaType::QByteArray)
            return std::nullopt; // a record is always Data
        return m_defaults.data(RecordKey);
    }

    Preferences m_defaults{m_home.configHome() + QStringLiteral("/Brivel/defaults.json")};
    FakePreferenceDomains m_domains;
    SystemFileManagerPreferences m_preferences{m_domains};
    ProgramRelauncher m_relauncher = ProgramRelauncher::fileManager();
    std::unique_ptr<FileManagerDesktopController> m_controller;
    int m_hiddenActions = 0;
    QList<bool> m_drawsActions;
};

int linesContaining(const test::LogCapture &capture, const char *text)
{
    int count = 0;
    for (const test::LogCapture::Line &line : capture.lines())
        count += line.message.contains(QString::fromUtf8(text)) ? 1 : 0;
    return count;
}

bool logged(const test::LogCapture &capture, const char *text)
{
    return capture.contains(QString::fromUtf8(text));
}

struct HideCase
{
    const char *name;
    QVariant before;
    bool markerBefore;
    QByteArray record;
    bool writesFalse;
    const char *loggedOriginal;
};

class FileManagerHide
    : public FileManagerDesktopControllerTest
    , public ::testing::WithParamInterface<HideCase>
{};

TEST_P(FileManagerHide, RecordsTheValueAndTurnsTheIconsOff)
{
    const HideCase &c = GetParam();
    seed(c.before);
    if (c.markerBefore)
        m_defaults.set(MarkerKey, true);
    const bool drewBefore = controller().fileManagerDrawsIcons();
    test::LogCapture capture;

    controller().hide();

    EXPECT_EQ(record(), c.record);
    EXPECT_EQ(stored().toBool(), false);
    EXPECT_EQ(m_domains.writes().size(), c.writesFalse ? 1 : 0);
    EXPECT_EQ(m_relauncher.relaunchCount(), c.writesFalse ? 1 : 0);
    // The marker says the false now in place is Brivel's, and only then.
    EXPECT_EQ(hasMarker(), c.writesFalse || c.markerBefore);
    EXPECT_TRUE(controller().isHiddenByBrivel());
    EXPECT_FALSE(controller().fileManagerDrawsIcons());
    EXPECT_EQ(m_hiddenActions, 1);
    EXPECT_EQ(m_drawsActions, drewBefore ? QList<bool>{false} : QList<bool>{});
    EXPECT_TRUE(capture.contains(
        QStringLiteral("Turned off the file manager's desktop (original value: %1)")
            .arg(c.loggedOriginal),
        QStringLiteral(".DesktopLayer")));
    // Nothing is restarted here, and the log does not say so either.
    EXPECT_EQ(linesContaining(capture, "Relaunching"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FileManagerHide,
    ::testing::Values(
        HideCase{"absent", QVariant(), false, "{}", true, "nil"},
        HideCase{"true", QVariant(true), false, R"({"originalCreateDesktop":true})", true, "true"},
        HideCase{"text_1", QVariant(QStringLiteral("1")), false,
                 R"({"originalCreateDesktop":true})", true, "true"},
        HideCase{"already_false", QVariant(false), false, R"({"originalCreateDesktop":false})",
                 false, "false"},
        HideCase{"text_0", QVariant(QStringLiteral("0")), false,
                 R"({"originalCreateDesktop":false})", false, "false"},
        // A false Brivel left behind is not the user's: restoring must turn the icons back on.
        HideCase{"false_left_by_brivel", QVariant(false), true, "{}", false, "nil"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FileManagerDesktopControllerTest, HideWhileHiddenDoesNotEvenRead)
{
    m_defaults.set(RecordKey, QByteArray(R"({"originalCreateDesktop":true})"));
    seed(QVariant(true));
    ASSERT_TRUE(controller().isHiddenByBrivel());
    EXPECT_FALSE(controller().fileManagerDrawsIcons());

    controller().hide();

    EXPECT_EQ(m_domains.synchronizeCount(), 0);
    EXPECT_TRUE(m_domains.writes().isEmpty());
    EXPECT_EQ(record(), QByteArray(R"({"originalCreateDesktop":true})"));
    EXPECT_EQ(m_relauncher.relaunchCount(), 0);
}

TEST_F(FileManagerDesktopControllerTest, HideChangesNothingWhenTheRecordCannotBeWritten)
{
    // A regular file where the defaults' folder should be makes every write fail.
    QFile blocker(m_home.root() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Preferences unwritable(blocker.fileName() + QStringLiteral("/defaults.json"));
    FileManagerDesktopController fileManager(m_preferences, m_relauncher,
                                             FileManagerDesktopRecordStore(unwritable));
    m_domains.clearLog();
    test::LogCapture capture;

    fileManager.hide();

    EXPECT_TRUE(
        logged(capture, "Could not record the file manager's desktop setting; not changing it"));
    EXPECT_TRUE(m_domains.writes().isEmpty());
    EXPECT_FALSE(unwritable.contains(RecordKey));
    EXPECT_FALSE(fileManager.isHiddenByBrivel());
    EXPECT_TRUE(fileManager.fileManagerDrawsIcons());
}

TEST_F(FileManagerDesktopControllerTest, HideWhoseWriteDoesNotVerifyChecksWhatFileManagerReallyHas)
{
    {
        SCOPED_TRACE("value stays true: record and marker dropped, Finder left alone");
        seed(QVariant(true));
        m_domains.setReadBack(FileManager, Create, QVariant(true));
        test::LogCapture capture;
        controller().hide();
        EXPECT_EQ(linesContaining(capture, "read back wrong after writing (attempt"), 2);
        EXPECT_TRUE(logged(capture,
                           "The file manager's desktop preference did not change; leaving the "
                           "file manager alone"));
        EXPECT_FALSE(record());
        EXPECT_FALSE(hasMarker());
        EXPECT_FALSE(controller().isHiddenByBrivel());
        EXPECT_TRUE(controller().fileManagerDrawsIcons());
        EXPECT_EQ(m_hiddenActions, 2)
            << "the way back, set up before the write and taken down again";
        EXPECT_EQ(m_relauncher.relaunchCount(), 0);
    }
    m_domains.setReadBack(FileManager, Create, std::nullopt);
    {
        SCOPED_TRACE("value reads false afterwards: hidden, record kept");
        // The first read and both read-backs say true; the read after them sees the false.
        m_domains.setReadBackForReads(FileManager, Create, QVariant(true), 3);
        test::LogCapture capture;
        controller().hide();
        EXPECT_TRUE(logged(capture, "The file manager's desktop is off though the write didn't "
                                    "verify; Brivel keeps its record to restore it"));
        EXPECT_EQ(record(), QByteArray(R"({"originalCreateDesktop":true})"));
        EXPECT_TRUE(hasMarker());
        EXPECT_TRUE(controller().isHiddenByBrivel());
        EXPECT_FALSE(controller().fileManagerDrawsIcons());
        EXPECT_EQ(m_relauncher.relaunchCount(), 1);
    }
}

TEST_F(FileManagerDesktopControllerTest, AWriteThatVerifiesOnTheSecondAttemptLogsOnceAndSucceeds)
{
    m_defaults.set(RecordKey, QByteArray(R"({"originalCreateDesktop":false})"));
    controller();
    m_domains.setReadBackForReads(FileManager, Create, QVariant(true), 1);
    test::LogCapture capture;

    controller().restore();

    EXPECT_EQ(linesContaining(capture, "read back wrong after writing"), 1);
    EXPECT_TRUE(capture.contains(
        QStringLiteral(
            "The file manager's desktop preference read back wrong after writing (attempt 1)"),
        QStringLiteral(".DesktopLayer")));
    EXPECT_FALSE(record());
    EXPECT_EQ(m_domains.writes().size(), 2);
    EXPECT_FALSE(controller().fileManagerDrawsIcons());
}

struct RestoreCase
{
    const char *name;
    QByteArray record;
    QVariant after; // invalid: key removed
    bool drawsAfter;
    const char *loggedValue;
    bool corrupt;
};

class FileManagerRestore
    : public FileManagerDesktopControllerTest
    , public ::testing::WithParamInterface<RestoreCase>
{};

TEST_P(FileManagerRestore, WritesTheRecordedValueBackAndDeletesTheRecord)
{
    const RestoreCase &c = GetParam();
    seed(QVariant(false));
    seed(QVariant(false), PreferenceLevel::CurrentHost);
    m_defaults.set(RecordKey, c.record);
    m_defaults.set(MarkerKey, true);
    test::LogCapture capture;
    controller().restore();

    EXPECT_EQ(stored(), c.after);
    if (!c.after.isValid()) { // a removal leaves no host-specific copy behind either
        EXPECT_FALSE(stored(PreferenceLevel::CurrentHost).isValid());
    }
    EXPECT_FALSE(record());
    EXPECT_FALSE(hasMarker());
    EXPECT_FALSE(controller().isHiddenByBrivel());
    EXPECT_EQ(m_hiddenActions, 1);
    EXPECT_EQ(controller().fileManagerDrawsIcons(), c.drawsAfter);
    EXPECT_EQ(m_relauncher.relaunchCount(), 1);
    EXPECT_TRUE(capture.contains(
        QStringLiteral("Restored the file manager's desktop (value: %1)").arg(c.loggedValue)));
    EXPECT_EQ(logged(capture, "The record of the desktop icons' setting could not be read"),
              c.corrupt);
}

INSTANTIATE_TEST_SUITE_P(
    Records, FileManagerRestore,
    ::testing::Values(RestoreCase{"false", R"({"originalCreateDesktop":false})", QVariant(false),
                                  false, "false", false},
                      RestoreCase{"true", R"({"originalCreateDesktop":true})", QVariant(true), true,
                                  "true", false},
                      RestoreCase{"absent", "{}", QVariant(), true, "nil", false},
                      RestoreCase{"not_json", "{originalCreateDesktop", QVariant(), true, "nil",
                                  true},
                      RestoreCase{"wrong_type", R"({"originalCreateDesktop":"no"})", QVariant(),
                                  true, "nil", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FileManagerDesktopControllerTest, ARestoreThatCannotBeWrittenKeepsTheRecord)
{
    seed(QVariant(false));
    m_defaults.set(RecordKey, QByteArray("{}"));
    m_defaults.set(MarkerKey, true);
    controller();
    m_domains.setSynchronizeFails(true);
    test::LogCapture capture;

    controller().restore();

    EXPECT_TRUE(logged(
        capture, "Could not restore the file manager's desktop preference; will retry next time"));
    EXPECT_EQ(record(), QByteArray("{}"));
    EXPECT_TRUE(hasMarker());
    EXPECT_TRUE(controller().isHiddenByBrivel());
    EXPECT_FALSE(controller().fileManagerDrawsIcons());
    EXPECT_EQ(m_relauncher.relaunchCount(), 0);
}

struct OrphanCase
{
    const char *name;
    QVariant before;
    bool marker;
    QVariant after;
    bool drawsAfter;
    bool revived;
};

class FileManagerOrphan
    : public FileManagerDesktopControllerTest
    , public ::testing::WithParamInterface<OrphanCase>
{};

// Only a false that Brivel wrote is turned back on; the user's own false stays.
TEST_P(FileManagerOrphan, RestoreWithoutARecordRevivesOnlyBrivelsFalse)
{
    const OrphanCase &c = GetParam();
    seed(c.before);
    if (c.marker)
        m_defaults.set(MarkerKey, true);
    test::LogCapture capture;

    controller().restore();

    EXPECT_EQ(stored(), c.after);
    EXPECT_EQ(controller().fileManagerDrawsIcons(), c.drawsAfter);
    EXPECT_FALSE(controller().isHiddenByBrivel());
    EXPECT_EQ(m_domains.writes().isEmpty(), !c.revived);
    EXPECT_EQ(m_relauncher.relaunchCount(), c.revived ? 1 : 0);
    EXPECT_EQ(logged(capture, "The file manager's desktop was off with nothing of Brivel's "
                              "hiding it; turning it back on"),
              c.revived);
    // Once no false of Brivel's is in place, the marker must not outlive it.
    EXPECT_EQ(hasMarker(), c.marker && c.after == QVariant(false));
}

INSTANTIATE_TEST_SUITE_P(
    Values, FileManagerOrphan,
    ::testing::Values(OrphanCase{"brivels_false", QVariant(false), true, QVariant(), true, true},
                      OrphanCase{"users_false", QVariant(false), false, QVariant(false), false,
                                 false},
                      OrphanCase{"users_text_0", QVariant(QStringLiteral("0")), false,
                                 QVariant(QStringLiteral("0")), false, false},
                      OrphanCase{"absent_stale_marker", QVariant(), true, QVariant(), true, false},
                      OrphanCase{"true", QVariant(true), false, QVariant(true), true, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FileManagerDesktopControllerTest, SettersActOnlyOnChangeAndAfterStoring)
{
    QSignalSpy draws(&controller(), &FileManagerDesktopController::fileManagerDrawsIconsChanged);
    bool seenInAction = true;
    controller().setOnDrawsIconsChange(
        [&](bool) { seenInAction = controller().fileManagerDrawsIcons(); });

    controller().setFileManagerDrawsIcons(true);
    controller().setIsHiddenByBrivel(false);
    EXPECT_EQ(draws.count(), 0);
    EXPECT_EQ(m_hiddenActions, 0);

    controller().setFileManagerDrawsIcons(false);
    EXPECT_EQ(draws.count(), 1);
    EXPECT_FALSE(seenInAction);
}

} // namespace
} // namespace brivel
