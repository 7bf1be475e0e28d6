// SPDX-License-Identifier: MIT
#include "foundation/SafePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using namespace SafePath;

TEST(SafePathTest, AcceptsOnlySingleSafeComponents)
{
    struct Case
    {
        const char *name;
        QString component;
        bool safe;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("ok.png"), true},
        {"hidden", QStringLiteral(".hidden"), true},
        {"dots_inside", QStringLiteral("a..b"), true},
        {"three_dots", QStringLiteral("..."), true},
        {"non_ascii", QStringLiteral("Fotos f\u00fcr Mama \U0001F600.jpg"), true},
        {"255_bytes", QString(255, QLatin1Char('a')), true},
        {"255_bytes_of_cjk", QString(85, QChar(0x65e5)), true},
        {"empty", QString(), false},
        {"dot", QStringLiteral("."), false},
        {"dot_dot", QStringLiteral(".."), false},
        {"slash", QStringLiteral("a/b"), false},
        {"only_slash", QStringLiteral("/"), false},
        {"backslash", QStringLiteral("a\\b"), false},
        {"nul", QStringLiteral("x") + QChar(0) + QStringLiteral("y"), false},
        {"newline", QStringLiteral("\n"), false},
        {"tab", QStringLiteral("a\tb"), false},
        {"delete", QStringLiteral("a\x7f"), false},
        {"256_bytes", QString(256, QLatin1Char('a')), false},
        {"258_bytes_of_cjk", QString(86, QChar(0x65e5)), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isSafeComponent(c.component), c.safe);
        const std::optional<QString> child = childPath(QStringLiteral("/data/worlds"), c.component);
        EXPECT_EQ(child.has_value(), c.safe);
        if (child) {
            EXPECT_EQ(*child, QStringLiteral("/data/worlds/") + c.component);
        }
    }
    EXPECT_EQ(childPath(QStringLiteral("/"), QStringLiteral("x")), QStringLiteral("/x"));
    EXPECT_EQ(childPath(QString(), QStringLiteral("x")), std::nullopt);
}

TEST(SafePathTest, RecipeIdsAreExactly64LowercaseHex)
{
    const QString id = QStringLiteral(
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_TRUE(isRecipeId(id));
    EXPECT_FALSE(isRecipeId(id.toUpper()));
    EXPECT_FALSE(isRecipeId(id.left(63)));
    EXPECT_FALSE(isRecipeId(id + QLatin1Char('0')));
    EXPECT_FALSE(isRecipeId(id.left(63) + QLatin1Char('g')));
    EXPECT_FALSE(isRecipeId(QString()));
    EXPECT_TRUE(isLowerHex(QStringLiteral("0a9f"), 4));
    EXPECT_FALSE(isLowerHex(QStringLiteral("0a9f"), 3));
    EXPECT_FALSE(isLowerHex(QStringLiteral("0a 9"), 4));
}

// root/
//   Desktop/existing.txt
//   Desktop/escape   -> outside/deep       (a link inside pointing out)
//   Desktop/dangling -> outside/new.txt    (does not exist yet)
//   Desktop/loopA -> loopB -> loopA
//   Desktop2/
//   outside/deep/
//   linkToDesktop    -> Desktop            (a link outside pointing in)
class SafePathTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = QFileInfo(m_dir.path()).canonicalFilePath();
        QDir root(m_root);
        ASSERT_TRUE(root.mkpath(QStringLiteral("Desktop")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("Desktop2")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("outside/deep")));
        QFile file(path("Desktop/existing.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(QFile::link(path("outside/deep"), path("Desktop/escape")));
        ASSERT_TRUE(QFile::link(path("outside/new.txt"), path("Desktop/dangling")));
        ASSERT_TRUE(QFile::link(QStringLiteral("loopB"), path("Desktop/loopA")));
        ASSERT_TRUE(QFile::link(QStringLiteral("loopA"), path("Desktop/loopB")));
        ASSERT_TRUE(QFile::link(QStringLiteral("Desktop"), path("linkToDesktop")));
    }

    QString path(const char *relative) const
    {
        return m_root + QLatin1Char('/') + QLatin1String(relative);
    }

    QTemporaryDir m_dir;
    QString m_root;
};

TEST_F(SafePathTreeTest, ResolvesLinksAlsoBelowPartsThatDoNotExistYet)
{
    EXPECT_EQ(resolvedPath(path("linkToDesktop/existing.txt")), path("Desktop/existing.txt"));
    EXPECT_EQ(resolvedPath(path("linkToDesktop/new/child.png")), path("Desktop/new/child.png"));
    EXPECT_EQ(resolvedPath(path("Desktop/./sub//x/../y/")), path("Desktop/sub/y"));
    // ".." after a link leaves the link's target, as opening the path would; a lexical clean would
    // have said Desktop.
    EXPECT_EQ(resolvedPath(path("Desktop/escape/../x")), path("outside/x"));
    EXPECT_EQ(resolvedPath(path("Desktop/dangling")), path("outside/new.txt"));
    EXPECT_EQ(resolvedPath(path("Desktop/loopA/x")), QString());
    EXPECT_EQ(resolvedPath(QString()), QString());
    EXPECT_EQ(resolvedPath(path("Desktop/x") + QChar(0) + QStringLiteral("/../../outside")),
              QString());

    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path("linkToDesktop")));
    const QString relative = resolvedPath(QStringLiteral("new.txt"));
    QDir::setCurrent(previous);
    EXPECT_EQ(relative, path("Desktop/new.txt"));
}

TEST_F(SafePathTreeTest, InsideMeansTheFolderOrBelowItAfterResolvingLinks)
{
    struct Case
    {
        const char *candidate;
        bool inside;
    };
    const Case cases[] = {
        {"Desktop", true},
        {"Desktop/", true},
        {"Desktop/existing.txt", true},
        {"Desktop/new/deeper.png", true},
        {"linkToDesktop/x.png", true},
        {"Desktop2", false},
        {"Desktop2/x.png", false},
        {"Desktop/../outside", false},
        {"Desktop/escape/x.png", false},
        {"Desktop/dangling", false},
        {"Desktop/loopA", false},
        {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.candidate);
        EXPECT_EQ(isSameOrInside(path("Desktop"), path(c.candidate)), c.inside);
    }
    EXPECT_TRUE(isSameOrInside(path("linkToDesktop"), path("Desktop/x.png")));
    EXPECT_FALSE(isSameOrInside(path("Desktop"), m_root));
    EXPECT_FALSE(isSameOrInside(QString(), path("Desktop")));
}

} // namespace
} // namespace brivel
