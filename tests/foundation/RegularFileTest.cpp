// SPDX-License-Identifier: MIT
#include "platform/files/RegularFile.h"

#include "platform/files/ImageDecoding.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include "support/HangGuard.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>

#include <sys/stat.h>

namespace brivel {
namespace {

using test::writeFile;
using Status = RegularFileRead::Status;

class RegularFileTest : public test::TestHomeTest
{
protected:
    QString path(const QString &name) const { return m_home.root() + "/" + name; }
};

TEST_F(RegularFileTest, ReadsRegularFilesWithinTheCapAndNothingElse)
{
    const struct
    {
        const char *name;
        std::function<void(const QString &path)> place;
        Status want;
        QByteArray bytes;
    } cases[] = {
        {"missing", [](const QString &) {}, Status::Missing, {}},
        {"danglingLink",
         [](const QString &p) { QFile::link(p + ".gone", p); },
         Status::Missing,
         {}},
        {"empty", [](const QString &p) { writeFile(p, {}); }, Status::Read, {}},
        {"exactlyTheCap", [](const QString &p) { writeFile(p, QByteArray(16, 'x')); }, Status::Read,
         QByteArray(16, 'x')},
        {"oneByteOver",
         [](const QString &p) { writeFile(p, QByteArray(17, 'x')); },
         Status::TooLarge,
         {}},
        {"linkToARegularFile",
         [](const QString &p) {
             writeFile(p + ".real", "real");
             QFile::link(p + ".real", p);
         },
         Status::Read, "real"},
        {"fifo", [](const QString &p) { mkfifo(qPrintable(p), 0600); }, Status::NotRegularFile, {}},
        {"linkToDevZero",
         [](const QString &p) { QFile::link("/dev/zero", p); },
         Status::NotRegularFile,
         {}},
        {"folder", [](const QString &p) { QDir().mkpath(p); }, Status::Failed, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        c.place(file);
        const auto read = test::withoutHanging(file, [&file] { return readRegularFile(file, 16); });
        ASSERT_TRUE(read.has_value()) << "the read blocked";
        EXPECT_EQ(read->status, c.want);
        EXPECT_EQ(read->bytes, c.bytes);
        EXPECT_EQ(read->error.isEmpty(), c.want == Status::Read || c.want == Status::Missing);
    }
}

TEST_F(RegularFileTest, APathWithANulIsNeverReadAsTheShorterOne)
{
    writeFile(path("report"), "report");
    const RegularFileRead read = readRegularFile(path("report") + QChar(0) + QStringLiteral(".tmp"),
                                                 64);
    EXPECT_EQ(read.status, Status::Failed);
    EXPECT_TRUE(read.bytes.isEmpty());
}

TEST_F(RegularFileTest, AReaderThatRefusesLinksReadsOnlyTheFileItself)
{
    writeFile(path("real"), "real");
    QFile::link(path("real"), path("link"));
    QFile::link(path("gone"), path("dangling"));
    const struct
    {
        const char *name;
        Status want;
    } cases[] = {{"real", Status::Read},
                 {"link", Status::NotRegularFile},
                 {"dangling", Status::NotRegularFile},
                 {"missing", Status::Missing}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        EXPECT_EQ(readRegularFile(file, 16, SymbolicLinks::Refuse).status, c.want);
        const RegularFileHandle opened = openRegularFile(file, 16, SymbolicLinks::Refuse);
        EXPECT_EQ(opened.status(), c.want);
        EXPECT_EQ(opened.isOpen(), c.want == Status::Read);
    }
}

TEST_F(RegularFileTest, DecodingAPictureFileNeverBlocksOnAFifo)
{
    // Regression (issue 14): a FIFO in place of a cached picture hung its reader.
    QImage image(3, 2, QImage::Format_RGBA8888);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "png"));
    writeFile(path("real.png"), png);
    ASSERT_TRUE(QFile::link(path("real.png"), path("link.png")));
    ASSERT_EQ(mkfifo(qPrintable(path("fifo.png")), 0600), 0);

    EXPECT_EQ(decodeImageFile(path("link.png")).size(), QSize(3, 2));
    const QString fifo = path("fifo.png");
    const auto fromFifo = test::withoutHanging(fifo, [&fifo] { return decodeImageFile(fifo); });
    ASSERT_TRUE(fromFifo.has_value()) << "decoding blocked";
    EXPECT_TRUE(fromFifo->isNull());
}

TEST_F(RegularFileTest, DecodingNeverReadsAPictureFileOverTheCap)
{
    // A sparse file claims 65 MiB without taking the space; reading it would pull it all in.
    const QString sparse = path("huge.png");
    QFile file(sparse);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(maxImageFileBytes + 1024 * 1024));
    file.close();
    EXPECT_EQ(readRegularFile(sparse, maxImageFileBytes).status, Status::TooLarge);
    EXPECT_TRUE(decodeImageFile(sparse).isNull());
}

TEST_F(RegularFileTest, ScaledDecodingFitsTheSideAndKeepsTheRefusals)
{
    const auto encoded = [](QSize size, const char *format) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    };
    EXPECT_EQ(decodeImageScaledToFit(encoded({4000, 3000}, "jpeg"), 384).size(), QSize(384, 288));
    EXPECT_EQ(decodeImageScaledToFit(encoded({300, 1200}, "png"), 384).size(), QSize(96, 384));
    EXPECT_EQ(decodeImageScaledToFit(encoded({100, 80}, "png"), 384).size(), QSize(100, 80));
    EXPECT_TRUE(decodeImageScaledToFit(encoded({100, 80}, "png"), 0).isNull());
    const QByteArray jpeg = encoded({800, 600}, "jpeg");
    EXPECT_EQ(decodeImageScaledToFit(jpeg, 384).size(), QSize(384, 288));
    EXPECT_TRUE(decodeImageScaledToFit(jpeg.left(jpeg.size() / 2), 384).isNull());
    // A scan that starts after the last end-of-image marker was cut short.
    EXPECT_TRUE(decodeImageScaledToFit(jpeg + QByteArray("\xFF\xDA\x00\x08", 4), 384).isNull());
    // A header that claims 100000 × 100000 pixels is refused, though the result would be small.
    const QByteArray huge("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44"
                          "\x52\x00\x01\x86\xa0\x00\x01\x86\xa0\x08\x06\x00\x00\x00\xa8"
                          "\x52\x0b\xc8",
                          33);
    EXPECT_TRUE(decodeImageScaledToFit(huge, 384).isNull());
}

} // namespace
} // namespace brivel
