// SPDX-License-Identifier: MIT
#include "desktop/widgets/WidgetStore.h"

#include "support/LogCapture.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace brivel {
namespace {

DesktopWidget decodeWidgetText(const char *json)
{
    return DesktopWidget::fromJson(QJsonDocument::fromJson(json).object(), {});
}

TEST(DesktopWidgetJson, WritesSortedKeysUpperCaseIdAndPresentOptionalsOnly)
{
    DesktopWidget widget = DesktopWidget::defaultWidget();
    widget.kind = WidgetKind::Note;
    widget.note = QString();
    widget.countdown = WidgetCountdown{QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0, 500), Qt::UTC),
                                       QStringLiteral("Trip")};
    widget.photoBookmark = QByteArray("/pics/a.png");
    widget.positions.insert(QStringLiteral("1"), WidgetPosition{16, 32});
    const QJsonObject json = widget.toJson();
    EXPECT_EQ(json.keys(), (QStringList{"countdown", "id", "kind", "note", "photoBookmark",
                                        "positions", "size"}));
    EXPECT_TRUE(json.value("note").isString());
    EXPECT_EQ(json.value("note").toString(), QString());
    EXPECT_EQ(json.value("id").toString(), widget.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(json.value("countdown")["date"].toString(), "2026-01-01T00:00:00Z");
    EXPECT_EQ(json.value("photoBookmark").toString(), "L3BpY3MvYS5wbmc=");

    const DesktopWidget back = DesktopWidget::fromJson(json, {});
    ASSERT_TRUE(back.note.has_value());
    EXPECT_TRUE(back.note->isEmpty());
    EXPECT_EQ(back.countdown->date, QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));
    widget.countdown->date = back.countdown->date;
    EXPECT_EQ(back, widget);

    const QJsonObject plain = DesktopWidget::defaultWidget().toJson();
    EXPECT_EQ(plain.keys(), (QStringList{"id", "kind", "positions", "size"}));
}

TEST(DesktopWidgetJson, RejectsWhatIsNotExactlyTheForm)
{
    EXPECT_NO_THROW(decodeWidgetText(
        R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"clock","size":"small","positions":{},"note":null})"));
    const char *bad[] = {
        R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"clock","size":"small"})",
        R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"Clock","size":"small","positions":{}})",
        R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"weather","size":"small","positions":{}})",
        R"({"id":"nope","kind":"clock","size":"small","positions":{}})",
        R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"countdown","size":"small","positions":{},"countdown":{"date":"2026-01-01T00:00:00.5Z","label":""}})",
        R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"clock","size":"small","positions":{"1":{"left":1}}})",
    };
    for (const char *json : bad)
        EXPECT_THROW(decodeWidgetText(json), DecodingError) << json;
}

TEST(DesktopWidgetJson, EqualityLooksAtEveryPosition)
{
    DesktopWidget a = DesktopWidget::defaultWidget();
    a.positions.insert("k", {16, 32});
    DesktopWidget b = a;
    EXPECT_EQ(a, b);
    b.positions.insert("k", {16, 48});
    EXPECT_NE(a, b);
}

class WidgetStoreTest : public ::testing::Test
{
protected:
    QString path() const { return m_folder.filePath("support/widgets.json"); }
    QString asidePath() const { return m_folder.filePath("support/widgets.corrupt.json"); }
    QJsonObject fileObject() const
    {
        return QJsonDocument::fromJson(test::readFile(path())).object();
    }

    QTemporaryDir m_folder;
    test::LogCapture m_log;
};

TEST_F(WidgetStoreTest, FirstLaunchStartsEmptyAndWritesTheFile)
{
    WidgetStore store(path(), true);
    EXPECT_TRUE(store.widgets().isEmpty());
    EXPECT_EQ(fileObject().value("version").toInt(), 1);
    EXPECT_EQ(fileObject().value("widgets").toArray().size(), 0);
    WidgetStore again(path(), false);
    EXPECT_TRUE(again.widgets().isEmpty());
}

TEST_F(WidgetStoreTest, LaterLaunchWithoutAFileStartsWithOneSavedClock)
{
    WidgetStore store(path(), false);
    ASSERT_EQ(store.widgets().size(), 1);
    EXPECT_EQ(store.widgets().first().kind, WidgetKind::Clock);
    EXPECT_EQ(store.widgets().first().size, WidgetSize::Medium);
    EXPECT_TRUE(store.widgets().first().positions.isEmpty());
    WidgetStore reloaded(path(), false);
    EXPECT_EQ(reloaded.widgets(), store.widgets());
}

TEST_F(WidgetStoreTest, UndecodableFileGoesAsideUntouchedAndTheClockIsNotSaved)
{
    const QByteArray cases[] = {
        R"({"version": 2, "widgets": []})",
        R"({"version": 1, "widgets": [{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"weather","size":"small","positions":{}}]})",
        "not json",
    };
    for (const QByteArray &bytes : cases) {
        QDir(m_folder.filePath("support")).removeRecursively();
        test::writeFile(path(), bytes);
        m_log.clear();
        WidgetStore store(path(), false);
        ASSERT_EQ(store.widgets().size(), 1) << bytes.constData();
        EXPECT_EQ(store.widgets().first().kind, WidgetKind::Clock);
        EXPECT_EQ(test::readFile(asidePath()), bytes);
        EXPECT_FALSE(QFileInfo::exists(path()));
        EXPECT_TRUE(m_log.contains(
            "widgets.json was unreadable; kept it aside and started with the clock"));
        store.setSize(store.widgets().first().id, WidgetSize::Large);
        EXPECT_TRUE(QFileInfo::exists(path()));
    }
}

TEST_F(WidgetStoreTest, VersionOneWithNoWidgetsAddsNoClock)
{
    test::writeFile(path(), R"({"version": 1, "widgets": []})");
    WidgetStore store(path(), false);
    EXPECT_TRUE(store.widgets().isEmpty());
}

TEST_F(WidgetStoreTest, ChangesSaveOnlyWhenSomethingChanged)
{
    WidgetStore store(path(), false);
    const QUuid id = store.widgets().first().id;
    QSignalSpy changed(&store, &WidgetStore::widgetsChanged);
    QFile::remove(path());

    store.setSize(id, WidgetSize::Medium);
    store.setSize(QUuid::createUuid(), WidgetSize::Large);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(path()));

    store.remove(QUuid::createUuid());
    EXPECT_TRUE(QFileInfo::exists(path()));
    EXPECT_EQ(store.widgets().size(), 1);

    store.setNote(id, QString());
    EXPECT_EQ(changed.count(), 1);
    store.setPosition(id, "k", 16, 32);
    EXPECT_EQ(WidgetStore(path(), false).widgets(), store.widgets());
}

TEST_F(WidgetStoreTest, DuplicateIdsFirstIsChangedRemoveTakesBoth)
{
    WidgetStore store(path(), true);
    DesktopWidget widget = DesktopWidget::defaultWidget();
    store.add(widget);
    widget.kind = WidgetKind::Date;
    store.add(widget);
    EXPECT_EQ(store.widget(widget.id)->kind, WidgetKind::Clock);
    store.setSize(widget.id, WidgetSize::Small);
    EXPECT_EQ(store.widgets().at(1).size, WidgetSize::Medium);
    store.remove(widget.id);
    EXPECT_TRUE(store.widgets().isEmpty());
}

TEST_F(WidgetStoreTest, SaveRecreatesADeletedFolder)
{
    WidgetStore store(path(), true);
    QDir(m_folder.filePath("support")).removeRecursively();
    store.add(DesktopWidget::defaultWidget());
    EXPECT_EQ(fileObject().value("widgets").toArray().size(), 1);
}

TEST_F(WidgetStoreTest, UnreadableFileIsSetAsideBeforeTheFirstSave)
{
    const QByteArray bytes =
        R"({"version": 1, "widgets": [{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"note","size":"small","note":"keep me","positions":{}}]})";
    test::writeFile(path(), bytes);
    JsonFileStore::Options failingRead;
    failingRead.read = [](const QString &, qint64) {
        RegularFileRead read;
        read.status = RegularFileRead::Status::Failed;
        read.error = QStringLiteral("Input/output error");
        return read;
    };
    WidgetStore store(path(), false, nullptr, failingRead);
    EXPECT_TRUE(store.widgets().isEmpty());
    EXPECT_TRUE(m_log.contains("widgets.json could not be read: Input/output error"));
    EXPECT_EQ(test::readFile(path()), bytes);

    store.add(DesktopWidget::defaultWidget());
    EXPECT_EQ(test::readFile(asidePath()), bytes);
    EXPECT_EQ(fileObject().value("widgets").toArray().size(), 1);
}

TEST_F(WidgetStoreTest, UnreadableFileThatCannotGoAsideIsNotOverwritten)
{
    const QByteArray bytes = R"({"version": 1, "widgets": []})";
    test::writeFile(path(), bytes);
    JsonFileStore::Options failingRead;
    failingRead.read = [](const QString &, qint64) {
        return RegularFileRead{RegularFileRead::Status::Failed, {}, QStringLiteral("EIO")};
    };
    WidgetStore store(path(), false, nullptr, failingRead);
    // Every aside name taken (the tests run as root, so permissions cannot make the move fail).
    const JsonFileStore::SetAsideAttemptsLimit fewNames(3);
    QDir support(m_folder.filePath("support"));
    for (const char *taken :
         {"widgets.corrupt.json", "widgets.corrupt-2.json", "widgets.corrupt-3.json"})
        support.mkdir(QString::fromLatin1(taken));
    m_log.clear();
    store.add(DesktopWidget::defaultWidget());
    EXPECT_EQ(store.widgets().size(), 1);
    EXPECT_EQ(test::readFile(path()), bytes);
    EXPECT_TRUE(m_log.contains("Could not save widgets: every name to keep it under is taken"));
}

TEST_F(WidgetStoreTest, NonFinitePositionFailsTheSaveAndLeavesTheFile)
{
    WidgetStore store(path(), false);
    const QByteArray before = test::readFile(path());
    store.setPosition(store.widgets().first().id, "k", std::nan(""), 0);
    EXPECT_TRUE(m_log.contains("Could not save widgets: "));
    EXPECT_EQ(test::readFile(path()), before);
    EXPECT_TRUE(std::isnan(store.widgets().first().positions.value("k").left));
}

} // namespace
} // namespace brivel
