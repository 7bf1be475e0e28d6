// SPDX-License-Identifier: MIT
#include "platform/thumbnails/SystemThumbnailer.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {
namespace {

void aviWrite32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void aviWrite16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

QByteArray aviChunk(const char *id, const QByteArray &data)
{
    QByteArray out(id, 4);
    aviWrite32(out, quint32(data.size()));
    out.append(data);
    if (data.size() % 2 != 0)
        out.append('\0');
    return out;
}

QByteArray aviList(const char *type, const QByteArray &data)
{
    return aviChunk("LIST", QByteArray(type, 4) + data);
}

// A motion-JPEG AVI of `frames` (all of one size) at ten frames a second: the smallest video
// every decoder reads, written here so the test needs no encoder.
QByteArray motionJpegAvi(const QList<QImage> &frames)
{
    const QSize size = frames.first().size();
    QByteArray header;
    for (const quint32 value :
         {100000u, 0u, 0u, 0x10u /* indexed */, quint32(frames.size()), 0u, 1u, 1u << 20,
          quint32(size.width()), quint32(size.height()), 0u, 0u, 0u, 0u})
        aviWrite32(header, value);
    QByteArray stream("vidsMJPG", 8);
    aviWrite32(stream, 0);
    aviWrite32(stream, 0); // priority, language
    for (const quint32 value : {0u, 1u, 10u, 0u, quint32(frames.size()), 1u << 20, 0xFFFFFFFFu, 0u})
        aviWrite32(stream, value);
    for (const quint16 value :
         {quint16(0), quint16(0), quint16(size.width()), quint16(size.height())})
        aviWrite16(stream, value);
    QByteArray format;
    aviWrite32(format, 40);
    aviWrite32(format, quint32(size.width()));
    aviWrite32(format, quint32(size.height()));
    aviWrite16(format, 1);
    aviWrite16(format, 24);
    format.append("MJPG", 4);
    for (const quint32 value : {quint32(size.width() * size.height() * 3), 0u, 0u, 0u, 0u})
        aviWrite32(format, value);

    QByteArray movie;
    QByteArray index;
    for (const QImage &frame : frames) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        frame.save(&buffer, "JPEG", 90);
        index.append("00dc", 4);
        aviWrite32(index, 0x10); // a key frame
        aviWrite32(index, quint32(4 + movie.size()));
        aviWrite32(index, quint32(jpeg.size()));
        movie.append(aviChunk("00dc", jpeg));
    }
    const QByteArray headers = aviList(
        "hdrl", aviChunk("avih", header)
                    + aviList("strl", aviChunk("strh", stream) + aviChunk("strf", format)));
    return aviChunk("RIFF", QByteArray("AVI ", 4) + headers + aviList("movi", movie)
                                + aviChunk("idx1", index));
}

// A red first frame, then blue ones; 640 × 360.
class SystemThumbnailerLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The machine's GStreamer may lack the elements Qt's default backend needs.
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        QList<QImage> frames;
        for (const QColor colour : {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::blue)}) {
            QImage frame(640, 360, QImage::Format_RGB32);
            frame.fill(colour);
            frames.append(frame);
        }
        QFile loop(m_dir.filePath("loop.avi"));
        ASSERT_TRUE(loop.open(QIODevice::WriteOnly));
        loop.write(motionJpegAvi(frames));
    }

    QTemporaryDir m_dir;
    SystemThumbnailer m_thumbnailer;
};

TEST_F(SystemThumbnailerLoopTest, ALoopGivesItsFirstFrameFittedAndABrokenOneNothing)
{
    QFile broken(m_dir.filePath("broken.mp4"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray("\0\0\0\x18"
                            "ftypmp42 not a movie",
                            24));
    broken.close();

    QObject context;
    for (const QString &name : {QStringLiteral("loop.avi"), QStringLiteral("broken.mp4"),
                                QStringLiteral("missing.mp4")}) {
        auto answer = std::make_shared<std::optional<QImage>>();
        m_thumbnailer.makeThumbnail({m_dir.filePath(name), QSizeF(160, 90), 2}, &context,
                                    [answer](const QImage &picture) { *answer = picture; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer->has_value(); }, 15000))
            << name.toStdString();
        if (name == QLatin1String("loop.avi")) {
            ASSERT_FALSE((*answer)->isNull());
            EXPECT_EQ((*answer)->size(), QSize(320, 180));
            EXPECT_EQ((*answer)->devicePixelRatio(), 2);
            const QColor centre = (*answer)->pixelColor(160, 90);
            EXPECT_GT(centre.red(), 200);
            EXPECT_LT(centre.blue(), 60);
        } else {
            EXPECT_TRUE((*answer)->isNull()) << name.toStdString();
        }
    }
}

TEST_F(SystemThumbnailerLoopTest, ALoopWhoseContextIsGoneNeverAnswers)
{
    bool answered = false;
    {
        QObject context;
        m_thumbnailer.makeThumbnail({m_dir.filePath("loop.avi"), QSizeF(160, 90), 2}, &context,
                                    [&answered](const QImage &) { answered = true; });
    }
    // Room for an answer, which must not come: longer than the loop takes to show its first frame.
    QTest::qWait(1500);
    EXPECT_FALSE(answered);
}

} // namespace
} // namespace brivel
