// SPDX-License-Identifier: MIT
#include "foundation/Preferences.h"

#include "support/TestFiles.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include "support/HangGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QSignalSpy>

#include <limits>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace brivel {
namespace {

using test::identical;
using test::readFile;
using test::writeFile;

class PreferencesTest : public test::TestHomeTest
{
protected:
    QString defaultsPath() const { return m_home.configHome() + "/Brivel/defaults.json"; }

    static QJsonObject readJson(const QString &path)
    {
        return QJsonDocument::fromJson(readFile(path)).object();
    }
};

TEST_F(PreferencesTest, AStoredStringStaysAStringWhileBoolValueCoercesIt)
{
    writeFile(defaultsPath(), R"({"k": "yes"})");
    Preferences defaults; // the default location, under XDG_CONFIG_HOME

    EXPECT_EQ(defaults.path(), defaultsPath());
    const QVariant value = defaults.object("k");
    EXPECT_EQ(value.typeId(), QMetaType::QString);
    EXPECT_EQ(value.toString(), "yes");
    EXPECT_TRUE(defaults.boolValue("k"));
    EXPECT_EQ(defaults.keys(), QStringList{"k"});
}

TEST_F(PreferencesTest, EveryKindSurvivesTheFileAndAnotherInstance)
{
    const QDateTime when(QDate(2024, 5, 1), QTime(12, 34, 56, 789), Qt::UTC);
    const QByteArray blob("\0\xff raw", 6);
    const QVariantMap values = {
        {"flag", false},
        {"count", qint64(9007199254740993)}, // above 2^53: must not pass through a double
        {"ratio", 0.25},
        {"name", QString("Brivel ✓")},
        {"blob", blob},
        {"when", when},
        {"nested", QVariantMap{{"list", QVariantList{blob, when, qint64(-3), "s", true}},
                               {"map", QVariantMap{{"at", when}, {"raw", blob}}}}},
    };
    {
        Preferences writer(defaultsPath());
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            writer.set(it.key(), it.value());
        // An int and a local time come in as the stored kinds, qint64 and UTC.
        writer.set("small", 7);
        writer.set("local", when.toLocalTime());
    }

    Preferences reader(defaultsPath());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        EXPECT_TRUE(identical(reader.object(it.key()), it.value())) << qPrintable(it.key());
    EXPECT_TRUE(identical(reader.object("small"), qint64(7)));
    EXPECT_TRUE(identical(reader.object("local"), when));
    EXPECT_EQ(reader.date("when")->time().msec(), 789);
    EXPECT_EQ(reader.data("blob"), blob);
    EXPECT_EQ(reader.array("nested"), std::nullopt);
    EXPECT_EQ(reader.dictionary("nested")->value("map").toMap().value("at"), when);

    const QJsonObject disk = readJson(defaultsPath());
    EXPECT_EQ(disk.value("blob"), QJsonObject({{"$data", QString(blob.toBase64())}}));
    EXPECT_EQ(disk.value("when"), QJsonObject({{"$date", "2024-05-01T12:34:56.789Z"}}));
    EXPECT_EQ(disk.value("nested")["list"][1], disk.value("when"));
    EXPECT_EQ(disk.value("flag"), QJsonValue(false));
}

TEST_F(PreferencesTest, DottedKeysStayFlatInTheFile)
{
    Preferences defaults(defaultsPath());
    defaults.set("brivelDock.iconSize", 48);
    defaults.set("systemDock.record", QVariantMap{{"autohide", true}});

    const QJsonObject disk = readJson(defaultsPath());
    EXPECT_EQ(disk.keys(), (QStringList{"brivelDock.iconSize", "systemDock.record"}));
    EXPECT_EQ(disk.value("brivelDock.iconSize"), QJsonValue(48));
    EXPECT_EQ(defaults.integer("brivelDock.iconSize"), 48);
}

TEST_F(PreferencesTest, AValueWrittenLaterReadsBackAtOnceAndIsOnDiskWhenTheStoreGoes)
{
    {
        Preferences defaults(defaultsPath());
        QSignalSpy changed(&defaults, &Preferences::valueChanged);
        defaults.setWrittenLater("frame", QByteArray("first"));
        defaults.setWrittenLater("frame", QByteArray("last"));
        defaults.set("flag", true); // a write at once takes the later value along
        EXPECT_EQ(defaults.data("frame"), QByteArray("last"));
        EXPECT_EQ(changed.count(), 3);
        EXPECT_EQ(readJson(defaultsPath()).value("frame"),
                  QJsonObject({{"$data", QString(QByteArray("last").toBase64())}}));
        // Queued writes still to land must not put an earlier value back.
    }
    Preferences reader(defaultsPath());
    EXPECT_EQ(reader.data("frame"), QByteArray("last"));
    EXPECT_TRUE(reader.boolValue("flag"));
}

TEST_F(PreferencesTest, ValueChangedFiresOncePerRealChange)
{
    Preferences defaults(defaultsPath());
    QSignalSpy spy(&defaults, &Preferences::valueChanged);
    const struct
    {
        const char *step;
        QVariant value; // invalid: remove()
        bool viaRemove;
        int emissions;
    } steps[] = {
        {"new value", qint64(1), false, 1},
        {"same value", qint64(1), false, 0},
        {"same value as another integer width", 1, false, 0},
        {"same number as a bool is a change of kind", true, false, 1},
        {"kind that cannot be kept is refused", QPoint(1, 2), false, 0},
        {"set to nothing removes", QVariant(), false, 1},
        {"removing what is absent", QVariant(), true, 0},
        {"string", "x", false, 1},
        {"remove", QVariant(), true, 1},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        spy.clear();
        if (s.viaRemove)
            defaults.remove("k");
        else
            defaults.set("k", s.value);
        EXPECT_EQ(spy.count(), s.emissions);
        if (s.emissions) {
            EXPECT_EQ(spy.first().first().toString(), "k");
        }
        // Every change is on disk at once.
        EXPECT_EQ(readJson(defaultsPath()).contains("k"), defaults.contains("k"));
    }
    EXPECT_FALSE(defaults.contains("k"));
}

TEST_F(PreferencesTest, TypedReadersCoerceTheWayTheirCallersExpect)
{
    const struct
    {
        const char *name;
        QVariant stored; // invalid: absent
        bool asBool;
        qint64 asInteger;
        double asDouble;
        std::optional<QString> asString;
    } cases[] = {
        {"absent", QVariant(), false, 0, 0.0, std::nullopt},
        {"yes", "yes", true, 0, 0.0, "yes"},
        {"TRUE", "TRUE", true, 0, 0.0, "TRUE"},
        {"one", "1", true, 1, 1.0, "1"},
        {"no", "no", false, 0, 0.0, "no"},
        {"numeric text", " 3.7 ", false, 3, 3.7, " 3.7 "},
        {"double", 2.9, true, 2, 2.9, "2.9"},
        {"negative double", -2.9, true, -2, -2.9, "-2.9"},
        {"zero", 0, false, 0, 0.0, "0"},
        {"integer", qint64(42), true, 42, 42.0, "42"},
        {"bool", true, true, 1, 1.0, std::nullopt},
        {"data", QByteArray("1"), false, 0, 0.0, std::nullopt},
    };
    Preferences defaults(defaultsPath());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        defaults.set("k", c.stored);
        EXPECT_EQ(defaults.boolValue("k"), c.asBool);
        EXPECT_EQ(defaults.integer("k"), c.asInteger);
        EXPECT_DOUBLE_EQ(defaults.doubleValue("k"), c.asDouble);
        EXPECT_EQ(defaults.string("k"), c.asString);
    }
    defaults.set("k", "text");
    EXPECT_EQ(defaults.data("k"), QByteArray("text"));
    EXPECT_EQ(defaults.date("k"), std::nullopt);
    EXPECT_EQ(defaults.dictionary("k"), std::nullopt);
}

TEST_F(PreferencesTest, ACorruptFileIsSetAsideAndTheStoreStartsEmpty)
{
    const QByteArray corrupt = R"({"systemDock.record": {"autohide": tru)";
    writeFile(defaultsPath(), corrupt);

    test::LogCapture capture;
    Preferences defaults(defaultsPath());
    EXPECT_TRUE(defaults.keys().isEmpty());
    const QString setAside = m_home.configHome() + "/Brivel/defaults.corrupt.json";
    EXPECT_EQ(readFile(setAside), corrupt);
    EXPECT_TRUE(capture.contains("corrupt", "Store"));

    defaults.set("k", true);
    EXPECT_EQ(readJson(defaultsPath()), QJsonObject({{"k", true}}));
    EXPECT_EQ(readFile(setAside), corrupt);
}

TEST_F(PreferencesTest, AFailedWriteIsLoggedAndTheValueStillChanges)
{
    writeFile(m_home.configHome() + "/Brivel", "a file where the folder should be");
    Preferences defaults(defaultsPath());

    test::LogCapture capture;
    QSignalSpy spy(&defaults, &Preferences::valueChanged);
    defaults.set("k", "v");
    EXPECT_EQ(defaults.string("k"), "v");
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_TRUE(capture.contains("cannot", "Store"));
}

TEST_F(PreferencesTest, AFileThatCouldNotBeReadIsMovedAsideRatherThanReplaced)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads the file whatever its permissions";
    const QByteArray record = R"({"systemDock.record": {"autohide": true}})";
    writeFile(defaultsPath(), record);
    ASSERT_TRUE(QFile::setPermissions(defaultsPath(), QFileDevice::Permissions()));

    Preferences defaults(defaultsPath());
    EXPECT_FALSE(defaults.contains("systemDock.record"));
    defaults.set("k", true);

    const QString setAside = m_home.configHome() + "/Brivel/defaults.corrupt.json";
    QFile::setPermissions(setAside, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readFile(setAside), record);
    EXPECT_EQ(readJson(defaultsPath()), QJsonObject({{"k", true}}));
}

TEST_F(PreferencesTest, AFifoInPlaceOfTheFileNeitherHangsTheStartNorIsReplaced)
{
    // Regression (issue 14): the start-up blocked on the FIFO, holding the folder's write lock.
    QDir().mkpath(m_home.configHome() + "/Brivel");
    ASSERT_EQ(mkfifo(qPrintable(defaultsPath()), 0600), 0);

    test::LogCapture capture;
    auto defaults = test::withoutHanging(defaultsPath(), [this] {
        auto made = std::make_unique<Preferences>(defaultsPath());
        made->moveToThread(QCoreApplication::instance()->thread());
        return made;
    });
    ASSERT_TRUE(defaults.has_value()) << "the start-up blocked";
    EXPECT_TRUE((*defaults)->keys().isEmpty());
    EXPECT_TRUE(capture.contains("not a regular file", "Store"));
    const QFileInfo setAside(m_home.configHome() + "/Brivel/defaults.corrupt.json");
    EXPECT_FALSE(setAside.isFile()) << "the FIFO itself is what was moved aside";
    EXPECT_TRUE(setAside.exists());

    (*defaults)->set("k", true);
    EXPECT_EQ(readJson(defaultsPath()), QJsonObject({{"k", true}}));
}

TEST_F(PreferencesTest, AValueTheFileCannotHoldIsRefusedWithItsReason)
{
    // Regression (issue 14): a date outside the years 1-9999 was written as {"$date": ""} and came
    // back as a dictionary after a restart.
    const QDateTime lastMillisecond(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
    const struct
    {
        const char *name;
        QVariant value;
        QString reason; // empty: kept
    } cases[] = {
        {"yearTenThousand", QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC),
         "outside the years"},
        {"beforeYearOne", QDateTime(QDate(-5, 6, 1), QTime(0, 0), Qt::UTC), "outside the years"},
        {"insideAList", QVariantList{QDateTime(QDate(12000, 1, 1), QTime(0, 0), Qt::UTC)},
         "outside the years"},
        {"nan", std::numeric_limits<double>::quiet_NaN(), "NaN or infinity"},
        {"infinityInAMap", QVariantMap{{"delay", std::numeric_limits<double>::infinity()}},
         "NaN or infinity"},
        {"lastMillisecond", lastMillisecond, {}},
        {"firstDay", QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC), {}},
    };
    {
        Preferences writer(defaultsPath());
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            test::LogCapture capture;
            writer.set(c.name, c.value);
            EXPECT_EQ(writer.contains(c.name), c.reason.isEmpty());
            if (!c.reason.isEmpty()) {
                EXPECT_TRUE(capture.contains(c.reason, "Store"));
            }
        }
    }
    Preferences reader(defaultsPath());
    EXPECT_EQ(reader.keys(), (QStringList{"firstDay", "lastMillisecond"}));
    EXPECT_EQ(reader.date("lastMillisecond"), lastMillisecond);
}

} // namespace
} // namespace brivel
