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
        {"danglingLink", [](const QString &p) { QFile::link(p + ".gone", p); }, Status::Missing,
         {}},
        {"empty", [](const QString &p) { writeFile(p, {}); }, Status::Read, {}},
        {"exactlyTheCap", [](const QString &p) { writeFile(p, QByteArray(16, 'x')); },
         Status::Read, QByteArray(16, 'x')},
        {"oneByteOver", [](const QString &p) { writeFile(p, QByteArray(17, 'x')); },
         Status::TooLarge, {}},
        {"linkToARegularFile",
         [](const QString &p) {
             writeFile(p + ".real", "real");
             QFile::link(p + ".real", p);
         },
         Status::Read, "real"},
        {"fifo", [](const QString &p) { mkfifo(qPrintable(p), 0600); }, Status::NotRegularFile,
         {}},
        {"linkToDevZero", [](const QString &p) { QFile::link("/dev/zero", p); },
         Status::NotRegularFile, {}},
        {"folder", [](const QString &p) { QDir().mkpath(p); }, Status::Failed, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        c.place(file);
        const auto read =
            test::withoutHanging(file, [&file] { return readRegularFile(file, 16); });
        ASSERT_TRUE(read.has_value()) << "the read blocked";
        EXPECT_EQ(read->status, c.want);
        EXPECT_EQ(read->bytes, c.bytes);
        EXPECT_EQ(read->error.isEmpty(), c.want == Status::Read || c.want == Status::Missing);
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

} // namespace
} // namespace brivel
