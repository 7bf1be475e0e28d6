// SPDX-License-Identifier: MIT
#include "platform/preferences/FilePreferenceDomains.h"

#include "support/HangGuard.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

namespace brivel {
namespace {

using test::identical;
using test::readFile;
using test::writeFile;

const QString Dock = QStringLiteral("com.apple.dock");

// The keys signalled, as "domain:key", sorted.
QStringList changedKeys(const QSignalSpy &spy)
{
    QStringList keys;
    for (const QList<QVariant> &call : spy)
        keys.append(call.at(0).toString() + QLatin1Char(':') + call.at(1).toString());
    keys.sort();
    return keys;
}

class FilePreferenceDomainsTest : public test::TestHomeTest
{
protected:
    QString root() const { return m_home.configHome() + "/host-preferences"; }
    QString dockFile() const { return root() + "/com.apple.dock.json"; }
};

TEST_F(FilePreferenceDomainsTest, ValuesKeepTheirKindsThroughTheFileAndAnotherProcess)
{
    writeFile(dockFile(), R"({"autohide":"yes","autohide-delay":"0.5","tilesize":"48"})");
    const QDateTime when(QDate(2024, 5, 1), QTime(12, 34, 56, 789), Qt::UTC);
    const QVariantMap written = {
        {"flag", true},
        {"count", qint64(9007199254740993)},
        {"ratio", 0.25},
        {"blob", QByteArray("\0\xff", 2)},
        {"when", when},
        {"persistent-apps", QVariantList{QVariantMap{{"tile-data", QVariantMap{{"label", "Mail"}}},
                                                     {"GUID", qint64(12)}}}},
    };
    {
        FilePreferenceDomains writer; // the default root, under XDG_CONFIG_HOME
        EXPECT_EQ(writer.filePath(Dock, PreferenceLevel::AnyHost), dockFile());
        // Hand-written strings stay strings: callers apply their own conversions.
        for (const char *key : {"autohide", "autohide-delay", "tilesize"})
            EXPECT_EQ(writer.copyValue(Dock, key).typeId(), QMetaType::QString) << key;
        EXPECT_EQ(writer.copyValue(Dock, "autohide").toString(), "yes");

        for (auto it = written.cbegin(); it != written.cend(); ++it)
            writer.setValue(Dock, it.key(), it.value());
        writer.setValue(Dock, "small", 7);             // an int comes in as the stored kind, qint64
        writer.setValue(Dock, "tilesize", QVariant()); // invalid removes
        // This process's unsynchronised writes are visible to its own reads.
        EXPECT_TRUE(identical(writer.copyValue(Dock, "flag"), true));
        EXPECT_FALSE(writer.copyValue(Dock, "tilesize").isValid());
        ASSERT_TRUE(writer.synchronize(Dock));
    }

    FilePreferenceDomains reader(root());
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        EXPECT_TRUE(identical(reader.copyValue(Dock, it.key()), it.value()))
            << qPrintable(it.key());
    EXPECT_TRUE(identical(reader.copyValue(Dock, "small"), qint64(7)));
    EXPECT_TRUE(identical(reader.copyValue(Dock, "autohide"), QString("yes")));
    EXPECT_TRUE(identical(reader.copyValue(Dock, "autohide-delay"), QString("0.5")));
    EXPECT_FALSE(reader.copyValue(Dock, "tilesize").isValid());
}

TEST_F(FilePreferenceDomainsTest, SetValueSignalsOnlyRealChanges)
{
    FilePreferenceDomains domains(root());
    QSignalSpy spy(&domains, &PreferenceDomains::valueChanged);
    const struct
    {
        const char *step;
        QVariant value;
        bool signals;
    } steps[] = {
        {"new", 1, true},
        {"same number, other width", qint64(1), false},
        {"same number as a bool is a change of kind", true, true},
        {"a kind that cannot be kept is refused", QPoint(1, 2), false},
        // Regression (issue 14): its ISO text is empty, so it would read back as a dictionary.
        {"a date the file cannot hold is refused",
         QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC), false},
        {"remove", QVariant(), true},
        {"remove what is absent", QVariant(), false},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        spy.clear();
        domains.setValue(Dock, "k", s.value);
        EXPECT_EQ(changedKeys(spy), s.signals ? QStringList{"com.apple.dock:k"} : QStringList());
    }
}

TEST_F(FilePreferenceDomainsTest, TheTwoLevelsAreSeparateFiles)
{
    FilePreferenceDomains domains(root());
    domains.setValue(Dock, "k", "any");
    domains.setValue(Dock, "k", "host", PreferenceLevel::CurrentHost);
    ASSERT_TRUE(domains.synchronize(Dock));
    ASSERT_TRUE(domains.synchronize(Dock, PreferenceLevel::CurrentHost));

    const QString hostFile = root() + "/ByHost/com.apple.dock.json";
    EXPECT_EQ(domains.filePath(Dock, PreferenceLevel::CurrentHost), hostFile);
    EXPECT_EQ(QJsonDocument::fromJson(readFile(dockFile())).object(), QJsonObject({{"k", "any"}}));
    EXPECT_EQ(QJsonDocument::fromJson(readFile(hostFile)).object(), QJsonObject({{"k", "host"}}));
    FilePreferenceDomains other(root());
    EXPECT_EQ(other.copyValue(Dock, "k").toString(), "any");
    EXPECT_EQ(other.copyValue(Dock, "k", PreferenceLevel::CurrentHost).toString(), "host");
}

TEST_F(FilePreferenceDomainsTest, SynchronizeMergesKeysWrittenByAnotherProcess)
{
    writeFile(dockFile(), R"({"shared": 0, "gone": 1})");
    FilePreferenceDomains first(root());
    FilePreferenceDomains second(root());
    EXPECT_EQ(first.copyValue(Dock, "shared"), QVariant(qint64(0))); // both have read the domain
    EXPECT_EQ(second.copyValue(Dock, "shared"), QVariant(qint64(0)));

    first.setValue(Dock, "a", "from first");
    first.setValue(Dock, "shared", 1);
    second.setValue(Dock, "b", "from second");
    second.setValue(Dock, "gone", QVariant());
    ASSERT_TRUE(second.synchronize(Dock));

    QSignalSpy spy(&first, &PreferenceDomains::valueChanged);
    ASSERT_TRUE(first.synchronize(Dock));
    // The other's keys are read in; this process's pending change of "shared" still wins.
    EXPECT_EQ(changedKeys(spy), (QStringList{"com.apple.dock:b", "com.apple.dock:gone"}));
    const QJsonObject disk = QJsonDocument::fromJson(readFile(dockFile())).object();
    EXPECT_EQ(disk, QJsonObject({{"a", "from first"}, {"b", "from second"}, {"shared", 1}}));
    EXPECT_EQ(first.copyValue(Dock, "b").toString(), "from second");

    ASSERT_TRUE(second.synchronize(Dock));
    EXPECT_EQ(second.copyValue(Dock, "a").toString(), "from first");
    EXPECT_EQ(second.copyValue(Dock, "shared"), QVariant(qint64(1)));
}

TEST_F(FilePreferenceDomainsTest, AnotherProcessSeesEachChangeWithoutSynchronizing)
{
    // The folder does not exist yet when the watcher starts: the first write creates it.
    FilePreferenceDomains watcher(root());
    EXPECT_FALSE(watcher.copyValue(Dock, "autohide").isValid());
    QSignalSpy spy(&watcher, &PreferenceDomains::valueChanged);

    FilePreferenceDomains writer(root());
    // Every synchronize replaces the file, so each round also checks the watch was renewed.
    for (const QVariant &value : {QVariant(true), QVariant(false), QVariant("yes")}) {
        SCOPED_TRACE(value.toString().toStdString());
        spy.clear();
        writer.setValue(Dock, "autohide", value);
        ASSERT_TRUE(writer.synchronize(Dock));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !spy.isEmpty(); }));
        EXPECT_EQ(changedKeys(spy).value(0), "com.apple.dock:autohide");
        EXPECT_TRUE(identical(watcher.copyValue(Dock, "autohide"), value));
    }
}

TEST_F(FilePreferenceDomainsTest, ACorruptFileIsSetAsideUnchanged)
{
    const QByteArray corrupt = "{\"autohide\": tru";
    writeFile(dockFile(), corrupt);
    FilePreferenceDomains domains(root());
    EXPECT_FALSE(domains.copyValue(Dock, "autohide").isValid());

    const QString aside = root() + "/com.apple.dock.corrupt.json";
    EXPECT_EQ(readFile(aside), corrupt);
    EXPECT_FALSE(QFileInfo::exists(dockFile()));

    domains.setValue(Dock, "autohide", true);
    ASSERT_TRUE(domains.synchronize(Dock));
    EXPECT_EQ(QJsonDocument::fromJson(readFile(dockFile())).object(),
              QJsonObject({{"autohide", true}}));
    EXPECT_EQ(readFile(aside), corrupt);
}

TEST_F(FilePreferenceDomainsTest, AFifoInPlaceOfTheFileReadsAsUnreadableWithoutHanging)
{
    ASSERT_TRUE(QDir().mkpath(root()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dockFile()).constData(), 0600), 0);
    const std::optional<bool> sawValue = test::withoutHanging(dockFile(), [&] {
        FilePreferenceDomains domains(root());
        return domains.copyValue(Dock, "autohide").isValid();
    });
    ASSERT_TRUE(sawValue.has_value()) << "reading the domain blocked on the FIFO";
    EXPECT_FALSE(*sawValue);
    EXPECT_TRUE(QFileInfo(dockFile()).exists());
}

TEST_F(FilePreferenceDomainsTest, SynchronizeFailsWhenTheDomainCannotBeWritten)
{
    writeFile(root(), "a file where the folder should be");
    FilePreferenceDomains domains(root());
    domains.setValue(Dock, "autohide", true);
    EXPECT_FALSE(domains.synchronize(Dock));
    // The change is kept for a later attempt, and reads still see it.
    EXPECT_TRUE(identical(domains.copyValue(Dock, "autohide"), true));
    EXPECT_EQ(readFile(root()), "a file where the folder should be");
}

TEST_F(FilePreferenceDomainsTest, UnsafeDomainNamesReadEmptyAndCannotBeWritten)
{
    writeFile(m_home.configHome() + "/escape.json", R"({"k": "outside"})");
    FilePreferenceDomains domains(root());
    QSignalSpy spy(&domains, &PreferenceDomains::valueChanged);
    for (const QString &name : {QString(), QString("."), QString(".."), QString("../escape"),
                                QString("a/b"), QString("a\\b"), QString::fromUtf8("a\0b", 3)}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(domains.copyValue(name, "k").isValid());
        domains.setValue(name, "k", "v");
        EXPECT_FALSE(domains.copyValue(name, "k").isValid());
        EXPECT_FALSE(domains.synchronize(name));
        EXPECT_TRUE(domains.filePath(name, PreferenceLevel::AnyHost).isEmpty());
    }
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root()));
    EXPECT_EQ(readFile(m_home.configHome() + "/escape.json"), R"({"k": "outside"})");
}

} // namespace
} // namespace brivel
