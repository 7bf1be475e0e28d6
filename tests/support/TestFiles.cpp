// SPDX-License-Identifier: MIT
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivel::test {

QStringList makeFilesInOrder(const QString &folder, const QStringList &names,
                             const QByteArray &bytes)
{
    const QDateTime now = QDateTime::currentDateTime();
    QStringList paths;
    QDateTime previousBirth;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString path = QDir(folder).filePath(names[i]);
        writeFile(path, bytes);
        const bool bornLater = QTest::qWaitFor(
            [&] {
                if (!previousBirth.isValid() || QFileInfo(path).birthTime() > previousBirth)
                    return true;
                QFile::remove(path);
                writeFile(path, bytes);
                return QFileInfo(path).birthTime() > previousBirth;
            },
            2000);
        EXPECT_TRUE(bornLater) << "the file system's clock stood still for " << qPrintable(path);
        previousBirth = QFileInfo(path).birthTime();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite)
                    && file.setFileTime(now.addSecs(-3600 * (names.size() - i)),
                                        QFileDevice::FileModificationTime))
            << qPrintable(path);
        paths.append(path);
    }
    return paths;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeNativeFile(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    const ssize_t written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    ::close(fd);
    ASSERT_EQ(written, bytes.size()) << path.toStdString();
}

QByteArray readNativeFile(const QByteArray &path)
{
    QFile file;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<unreadable>";
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return "<unreadable>";
    }
    return file.readAll();
}

void makeNativeFolder(const QByteArray &path)
{
    ASSERT_EQ(::mkdir(path.constData(), 0755), 0) << path.toStdString();
}

void removeNativeTree(const QByteArray &path)
{
    ::nftw(
        path.constData(),
        [](const char *entry, const struct stat *, int type, struct FTW *) {
            return type == FTW_DP ? ::rmdir(entry) : ::unlink(entry);
        },
        16, FTW_DEPTH | FTW_PHYS);
}

bool identical(const QVariant &a, const QVariant &b)
{
    if (a.typeId() != b.typeId())
        return false;
    if (a.typeId() == QMetaType::QVariantList) {
        const QVariantList left = a.toList(), right = b.toList();
        return left.size() == right.size()
               && std::equal(left.cbegin(), left.cend(), right.cbegin(), identical);
    }
    if (a.typeId() == QMetaType::QVariantMap) {
        const QVariantMap left = a.toMap(), right = b.toMap();
        return left.keys() == right.keys()
               && std::equal(left.cbegin(), left.cend(), right.cbegin(), identical);
    }
    return a == b;
}

} // namespace brivel::test
