// SPDX-License-Identifier: MIT
#include "look/PaintedApp.h"

#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

struct AppDescriptionCase
{
    const char *name;
    std::optional<QString> identifier;
    std::optional<QString> categoryType;
    QString function;
    AppSymbolCategory category;
};

class PaintedAppDescriptions : public ::testing::TestWithParam<AppDescriptionCase>
{};

TEST_P(PaintedAppDescriptions, FunctionAndCategoryResolveIndependently)
{
    const AppDescriptionCase &c = GetParam();
    EXPECT_EQ(PaintedApp::functionText(c.identifier, c.categoryType), c.function);
    EXPECT_EQ(resolveAppSymbolCategory(c.identifier, c.categoryType), c.category);
}

const QString kWishText = QStringLiteral(
    "making a wish come true (the place to wish a whole new world into being)");

INSTANTIATE_TEST_SUITE_P(
    Tables, PaintedAppDescriptions,
    ::testing::Values(
        AppDescriptionCase{"type_in_capitals", std::nullopt,
                           QStringLiteral("PUBLIC.APP-CATEGORY.MUSIC"), QStringLiteral("music app"),
                           AppSymbolCategory::Music},
        AppDescriptionCase{"navigation_has_no_function", std::nullopt,
                           QStringLiteral("public.app-category.navigation"),
                           QStringLiteral("general-purpose app"), AppSymbolCategory::Maps},
        AppDescriptionCase{"books_have_no_category", std::nullopt,
                           QStringLiteral("public.app-category.books"),
                           QStringLiteral("ebook reader"), AppSymbolCategory::Generic},
        AppDescriptionCase{"any_games_type", std::nullopt,
                           QStringLiteral("public.app-category.puzzle-games"),
                           QStringLiteral("game"), AppSymbolCategory::Games},
        AppDescriptionCase{"bare_games_word", std::nullopt, QStringLiteral("games"),
                           QStringLiteral("general-purpose app"), AppSymbolCategory::Generic},
        AppDescriptionCase{"identifier_wins", QStringLiteral("com.apple.Chess"),
                           QStringLiteral("public.app-category.music"), QStringLiteral("chess"),
                           AppSymbolCategory::Games},
        AppDescriptionCase{"identifiers_are_exact", QStringLiteral("com.apple.safari"),
                           std::nullopt, QStringLiteral("general-purpose app"),
                           AppSymbolCategory::Generic},
        AppDescriptionCase{"function_only", QStringLiteral("com.docker.docker"), std::nullopt,
                           QStringLiteral("container tool"), AppSymbolCategory::Generic},
        AppDescriptionCase{"ourselves", QStringLiteral("com.quillforge.brivel"), std::nullopt,
                           kWishText, AppSymbolCategory::Assistant}),
    [](const auto &info) { return std::string(info.param.name); });

class PaintedAppEntryTest : public TestHomeTest
{
protected:
    QString writeEntry(const QString &folder, const QString &fileName, const QByteArray &extra)
    {
        const QString path = folder + QLatin1Char('/') + fileName;
        writeFile(path, "[Desktop Entry]\nType=Application\nName=Some App\nExec=true\n" + extra);
        return path;
    }
};

TEST_F(PaintedAppEntryTest, DescribesADesktopEntryByItsIdAndCategories)
{
    const QString applications = m_home.dataHome() + QStringLiteral("/applications");
    const QString firefox = writeEntry(applications, QStringLiteral("org.mozilla.firefox.desktop"),
                                       "Categories=Network;WebBrowser;\n");
    EXPECT_EQ(PaintedApp::fromBundlePath(firefox),
              (PaintedApp{QStringLiteral("org.mozilla.firefox"), QStringLiteral("web browser"),
                          AppSymbolCategory::Browser}));

    // The first main category that stands for a category type decides.
    const QString game = writeEntry(applications, QStringLiteral("org.example.Marbles.desktop"),
                                    "Categories=GTK;Game;Education;\n");
    EXPECT_EQ(PaintedApp::fromBundlePath(game),
              (PaintedApp{QStringLiteral("org.example.Marbles"), QStringLiteral("game"),
                          AppSymbolCategory::Games}));
    const QString tool = writeEntry(applications, QStringLiteral("org.example.Tool.desktop"),
                                    "Categories=GNOME;Settings;\n");
    EXPECT_EQ(PaintedApp::fromBundlePath(tool),
              (PaintedApp{QStringLiteral("org.example.Tool"), QStringLiteral("system utility"),
                          AppSymbolCategory::Settings}));
}

TEST_F(PaintedAppEntryTest, WhatIsNoReadableEntryIsKnownByItsPath)
{
    const QString folder = m_home.home() + QStringLiteral("/Folder.desktop");
    QDir().mkpath(folder);
    const QString missing = m_home.home() + QStringLiteral("/org.mozilla.firefox.desktop");
    for (const QString &path : {folder, missing}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(
            PaintedApp::fromBundlePath(path),
            (PaintedApp{path, QStringLiteral("general-purpose app"), AppSymbolCategory::Generic}));
    }
}

TEST(PaintedApp, EqualDescriptionsHashAlike)
{
    const PaintedApp a{QStringLiteral("k"), QStringLiteral("game"), AppSymbolCategory::Games};
    PaintedApp b = a;
    EXPECT_EQ(qHash(a), qHash(b));
    b.category = AppSymbolCategory::Music;
    EXPECT_NE(a, b);
}

} // namespace
} // namespace brivel::test
