// SPDX-License-Identifier: MIT
#include "platform/files/LocalPath.h"
#include "platform/foldericons/GioFolderIconSetter.h"
#include "support/HostDesktopServices.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QUrl>

#include <gtest/gtest.h>

namespace brivel {
namespace {

// A folder's custom icon through GIO with its metadata service running (gvfsd and
// gvfsd-metadata on the session's bus, as on GNOME, Cinnamon, MATE and Xfce desktops), read back
// with the `gio` tool as a file manager reads it. GIO connects to its daemons once per process,
// so this file runs first in its executable, before anything else touches a file through GIO.
class GioFolderIconsServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_services = test::HostDesktopServices::instance();
        if (!m_services)
            GTEST_SKIP() << qPrintable(test::HostDesktopServices::whyNot());
        if (!m_services->started(QStringLiteral("gvfsd-metadata"))) {
            for (const QString &daemon : {QStringLiteral("/usr/libexec/gvfsd"),
                                          QStringLiteral("/usr/libexec/gvfsd-metadata")})
                ASSERT_TRUE(QFile::exists(daemon)) << "scripts/setup installs gvfs-daemons";
            m_services->startProgram(QStringLiteral("/usr/libexec/gvfsd"),
                                     {QStringLiteral("--no-fuse")});
            ASSERT_TRUE(m_services->waitForName(QStringLiteral("org.gtk.vfs.Daemon")));
            m_services->startProgram(QStringLiteral("/usr/libexec/gvfsd-metadata"));
            ASSERT_TRUE(m_services->waitForName(QStringLiteral("org.gtk.vfs.Metadata")));
        }
        m_folder = m_services->home() + QStringLiteral("/Desktop/Work");
        m_icons = m_services->home() + QStringLiteral("/.local/share/Brivel/folder-icons");
        ASSERT_TRUE(QDir().mkpath(m_folder));
    }

    // What a file manager reads: the attribute as the `gio` tool prints it, empty when unset.
    static QByteArray shownIcon(const QString &folder)
    {
        QProcess gio;
        gio.start(QStringLiteral("gio"), {QStringLiteral("info"), QStringLiteral("-a"),
                                          QStringLiteral("metadata::custom-icon"), folder});
        gio.waitForFinished(10000);
        for (const QByteArray &line : gio.readAllStandardOutput().split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (trimmed.startsWith("metadata::custom-icon: "))
                return trimmed.mid(int(qstrlen("metadata::custom-icon: ")));
        }
        return {};
    }

    test::HostDesktopServices *m_services = nullptr;
    QString m_folder;
    QString m_icons;
};

TEST_F(GioFolderIconsServiceTest, AnIconIsSetWhereTheFileManagerReadsItRestoredAndCleared)
{
    GioFolderIconSetter setter(m_icons);
    EXPECT_TRUE(setter.canShowIcons());
    EXPECT_EQ(setter.read(m_folder), std::nullopt);

    QImage icon(256, 256, QImage::Format_RGBA8888_Premultiplied);
    icon.fill(Qt::darkRed);
    ASSERT_TRUE(setter.set(m_folder, icon));
    const QString png = setter.iconPath(m_folder);
    EXPECT_EQ(QImageReader(png).size(), QSize(256, 256));
    EXPECT_EQ(shownIcon(m_folder), QUrl::fromLocalFile(png).toEncoded());
    EXPECT_EQ(setter.read(m_folder), QUrl::fromLocalFile(png).toEncoded());

    ASSERT_TRUE(setter.restore(m_folder, "file:///earlier.png"));
    EXPECT_EQ(shownIcon(m_folder), QByteArray("file:///earlier.png"));
    EXPECT_EQ(GioFolderIconSetter(m_icons).read(m_folder), QByteArray("file:///earlier.png"));

    ASSERT_TRUE(setter.clear(m_folder));
    EXPECT_EQ(shownIcon(m_folder), QByteArray());
    EXPECT_EQ(setter.read(m_folder), std::nullopt);
    EXPECT_TRUE(QDir(m_folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System
                                       | QDir::NoDotAndDotDot))
        << "nothing is written inside the folder";
}

TEST_F(GioFolderIconsServiceTest, AFolderWhoseNameIsNotUtf8GetsItsOwnIcon)
{
    const QByteArray desktop = QFile::encodeName(m_services->home()) + "/Desktop/";
    const QByteArray latin = desktop + "caf\xe9";
    const QByteArray lookAlike = desktop + "caf\xef\xbf\xbd";
    test::makeNativeFolder(latin);
    test::makeNativeFolder(lookAlike);
    GioFolderIconSetter setter(m_icons);
    QImage icon(64, 64, QImage::Format_RGBA8888_Premultiplied);
    icon.fill(Qt::darkBlue);
    ASSERT_TRUE(setter.set(LocalPath::fromNative(latin), icon));
    EXPECT_EQ(setter.read(LocalPath::fromNative(latin)),
              QUrl::fromLocalFile(setter.iconPath(LocalPath::fromNative(latin))).toEncoded());
    EXPECT_EQ(setter.read(LocalPath::fromNative(lookAlike)), std::nullopt);
    EXPECT_TRUE(setter.clear(LocalPath::fromNative(latin)));
}

} // namespace
} // namespace brivel
