// SPDX-License-Identifier: MIT
#include "art/references/StyleReferences.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using Kind = StyleReferences::Kind;

TEST(StyleReferences, TheResourcesHoldBothPicturesAsPngSheets)
{
    for (Kind kind : {Kind::FolderPaintings, Kind::DockObjects}) {
        const QString name = StyleReferences::resourceName(kind);
        SCOPED_TRACE(name.toStdString());
        const std::optional<StyleReference> reference = StyleReferences::standard().images(kind);
        ASSERT_TRUE(reference);
        EXPECT_EQ(reference->name, name);
        EXPECT_EQ(reference->mimeType, QStringLiteral("image/png"));
        EXPECT_EQ(reference->fileName(), name + QStringLiteral(".png"));
        EXPECT_TRUE(reference->png.startsWith("\x89PNG\r\n\x1a\n"));
        const QImage picture = QImage::fromData(reference->png, "png");
        ASSERT_FALSE(picture.isNull());
        EXPECT_LE(std::max(picture.width(), picture.height()), 1024);
        EXPECT_EQ(StyleReferences::standard().images(kind), reference);
    }
    EXPECT_EQ(StyleReferences::resourceName(Kind::FolderPaintings),
              QStringLiteral("folder-paintings"));
    EXPECT_EQ(StyleReferences::resourceName(Kind::DockObjects), QStringLiteral("dock-objects"));
}

TEST(StyleReferences, ADirectoryReplacesTheResourcesEntirely)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("folder-paintings.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("own bytes");
    file.close();

    const StyleReferences references{dir.path()};
    const std::optional<StyleReference> paintings = references.images(Kind::FolderPaintings);
    ASSERT_TRUE(paintings);
    EXPECT_EQ(*paintings, (StyleReference{QStringLiteral("folder-paintings"), "own bytes",
                                          QStringLiteral("image/png")}));
    // The resources have this one, but with a directory set they are never asked.
    EXPECT_FALSE(references.images(Kind::DockObjects));
    // A folder where the file belongs is not a picture.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dock-objects.png")));
    EXPECT_FALSE(references.images(Kind::DockObjects));
    EXPECT_FALSE(
        StyleReferences{dir.filePath(QStringLiteral("missing"))}.images(Kind::FolderPaintings));
}

TEST(StyleReference, FileNameEndsInJpgOnlyForExactlyJpeg)
{
    const struct
    {
        const char *mimeType;
        const char *fileName;
    } cases[] = {{"image/jpeg", "person.jpg"},
                 {"image/png", "person.png"},
                 {"image/JPEG", "person.png"},
                 {"image/jpg", "person.png"},
                 {"", "person.png"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mimeType);
        const StyleReference reference{QStringLiteral("person"), "x",
                                       QString::fromLatin1(c.mimeType)};
        EXPECT_EQ(reference.fileName(), QString::fromLatin1(c.fileName));
    }
}

} // namespace
} // namespace brivel
