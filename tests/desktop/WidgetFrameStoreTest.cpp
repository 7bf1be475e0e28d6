// SPDX-License-Identifier: MIT
#include "desktop/widgets/WidgetFrameStore.h"
#include "foundation/AppNotifications.h"
#include "foundation/Error.h"
#include "support/HangGuard.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace brivel {
namespace {

const QString kFrameId = QString(64, u'a');

class WidgetFrameStoreTest : public ::testing::Test
{
protected:
    QByteArray framePng() const
    {
        QImage picture(40, 20, QImage::Format_RGBA8888);
        picture.fill(QColor(200, 100, 50));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return bytes;
    }

    void writeFile(const QString &relative, const QByteArray &bytes)
    {
        const QString path = m_root.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_root;
    AppNotifications m_notifications;
    WidgetFrameStore m_store{m_root.path(), &m_notifications};
};

TEST_F(WidgetFrameStoreTest, WritesBothFilesThenTellsTheLibraryOnce)
{
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    const WidgetFrameArt art(kFrameId, QImage(), ThemeColor(0.2, 0.4, 0.6, 1),
                             ThemeColor(1, 1, 1, 1));
    m_store.write(art, framePng(),
                  {0.04, "One decorative frame", ThemeColor(1, 1, 1, 1), ThemeColor(1, 1, 1, 1)});
    EXPECT_EQ(saved.count(), 1);
    EXPECT_TRUE(QFile::exists(m_root.filePath(kFrameId + "/frame.png")));
    QFile record(m_root.filePath(kFrameId + "/frame.json"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(record.readAll()).object();
    EXPECT_EQ(json.keys(), (QStringList{"calmPanel", "centerColor", "costUSD", "prompt"}));
    EXPECT_EQ(json.value("centerColor").toString(), "#FFFFFF");

    const auto read = m_store.read(kFrameId);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->image().size(), QSize(40, 20));
    EXPECT_EQ(read->calmPanel(), ThemeColor(1, 1, 1, 1));
    EXPECT_EQ(read->centerColor(), ThemeColor(1, 1, 1, 1));
}

TEST_F(WidgetFrameStoreTest, AFifoInPlaceOfEitherFileIsNoFrameAndIsNeverWaitedOn)
{
    for (const char *fifoName : {"frame.json", "frame.png"}) {
        SCOPED_TRACE(fifoName);
        QDir(m_root.filePath(kFrameId)).removeRecursively();
        writeFile(kFrameId + "/frame.png", framePng());
        writeFile(kFrameId + "/frame.json",
                  R"({"centerColor": "#102030", "costUSD": 0, "prompt": "p"})");
        const QString fifo = m_root.filePath(kFrameId + QLatin1Char('/') + QLatin1String(fifoName));
        QFile::remove(fifo);
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const auto read = test::withoutHanging(fifo, [&] { return m_store.read(kFrameId); });
        ASSERT_TRUE(read.has_value()) << "the read waited on the FIFO";
        EXPECT_EQ(*read, nullptr);
    }
}

TEST_F(WidgetFrameStoreTest, PanelInTheRecordIsTheCentreColour)
{
    writeFile(kFrameId + "/frame.png", framePng());
    writeFile(kFrameId + "/frame.json",
              R"({"costUSD": 0.04, "prompt": "p", "centerColor": "#102030"})");
    EXPECT_EQ(m_store.read(kFrameId)->centerColor(), ThemeColor::initHex("#102030"));
    EXPECT_FALSE(m_store.read(kFrameId)->calmPanel().has_value());
    writeFile(
        kFrameId + "/frame.json",
        R"({"costUSD": 0.04, "prompt": "p", "centerColor": "#102030", "calmPanel": "#E0D0C0"})");
    EXPECT_EQ(m_store.read(kFrameId)->centerColor(), ThemeColor::initHex("#E0D0C0"));
}

TEST_F(WidgetFrameStoreTest, IncompleteFramesAreNotStored)
{
    writeFile(kFrameId + "/frame.png", framePng());
    EXPECT_EQ(m_store.read(kFrameId), nullptr); // only the picture
    const char *records[] = {
        R"({"prompt": "p", "centerColor": "#102030"})",
        R"({"costUSD": 1, "prompt": "p", "centerColor": "blue"})",
        R"({"costUSD": 1, "prompt": "p", "centerColor": "#102030", "calmPanel": 3})",
        "not json",
    };
    for (const char *record : records) {
        SCOPED_TRACE(record);
        writeFile(kFrameId + "/frame.json", record);
        EXPECT_EQ(m_store.read(kFrameId), nullptr);
    }
    writeFile(kFrameId + "/frame.json",
              R"({"costUSD": 1, "prompt": "p", "centerColor": "#102030"})");
    writeFile(kFrameId + "/frame.png", "not a picture");
    EXPECT_EQ(m_store.read(kFrameId), nullptr);
}

TEST_F(WidgetFrameStoreTest, OnlyRecipeIdsNameAFolder)
{
    // A well-formed frame just outside the store's root, where "../x" would lead.
    WidgetFrameStore inner{QDir(m_root.path()).filePath("inner"), &m_notifications};
    writeFile("x/frame.png", framePng());
    writeFile("x/frame.json", R"({"costUSD": 1, "prompt": "p", "centerColor": "#102030"})");
    const QString upper = kFrameId.toUpper().replace(u'A', u'B');
    writeFile("inner/" + upper + "/frame.png", framePng());
    writeFile("inner/" + upper + "/frame.json",
              R"({"costUSD": 1, "prompt": "p", "centerColor": "#102030"})");
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    for (const QString &id : {QStringLiteral("../x"), upper}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(inner.read(id), nullptr);
        EXPECT_THROW(inner.write(WidgetFrameArt(id, QImage(), ThemeColor()), framePng(),
                                 {0, "p", ThemeColor(), std::nullopt}),
                     Error);
    }
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(QDir(m_root.filePath("x")).entryList(QDir::Files),
              (QStringList{"frame.json", "frame.png"}));
    EXPECT_EQ(QDir(m_root.filePath("inner")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{upper});
}

} // namespace
} // namespace brivel
