// SPDX-License-Identifier: MIT
#include "library/LibraryItem.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

LibraryItem titledItem(LibraryItemKind kind, const QString &worldName = {})
{
    LibraryItem item;
    item.id = QStringLiteral("ab");
    item.kind = kind;
    item.world = QStringLiteral("w1");
    item.worldName = worldName;
    item.fileName = QStringLiteral("ab.png");
    return item;
}

TEST(LibraryItemTitles, SubjectNamesAreCutAtTheFirstSeparatorAfterTheStart)
{
    struct Case
    {
        QString subjectName;
        QString title;
    };
    const Case cases[] = {
        {QStringLiteral("lighthouse, at dusk"), QStringLiteral("Lighthouse")},
        {QStringLiteral(", lighthouse"), QStringLiteral("Lighthouse")},
        {QStringLiteral("  brass bin \u2014 dented; old "), QStringLiteral("Brass bin")},
        {QStringLiteral("ÉCLAIR; sweet"), QStringLiteral("ÉCLAIR")},
        {QStringLiteral("éclair"), QStringLiteral("Éclair")},
        // Only punctuation: the next rule decides.
        {QStringLiteral(" ,;. "), QStringLiteral("Object of Tide")},
    };
    for (const Case &c : cases) {
        LibraryItem item = titledItem(LibraryItemKind::DockObject, QStringLiteral("Tide"));
        item.subjectName = c.subjectName;
        EXPECT_EQ(item.displayTitle(), c.title) << c.subjectName.toStdString();
    }
}

TEST(LibraryItemTitles, PromptTitlesSkipArtSentencesLabelsCutsAndArticles)
{
    struct Case
    {
        QString prompt;
        std::optional<QString> title;
    };
    const Case cases[] = {
        {QStringLiteral(
             "Style: loose watercolor. Subject: an old lighthouse on a cliff with gulls. "
             "Keep the sea calm"),
         QStringLiteral("Old lighthouse")},
        // "styled" holds the art word "style".
        {QStringLiteral("A styled fox. the red barn in a field"), QStringLiteral("Red barn")},
        {QStringLiteral("one two three four five six seven eight nine ten eleven twelve"),
         QStringLiteral("One two three four five six seven")},
        // The first qualifying sentence is dashes only: no title, later sentences are not tried.
        {QStringLiteral("Painting. - \u2014 -. A quiet harbour"), std::nullopt},
        {QStringLiteral("Gouache painting. Watercolor render"), std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("Mood: \"a kettle!\""), QStringLiteral("Kettle")},
        // A label is a capital and one to twenty letters or spaces, a colon and white space.
        {QStringLiteral("Abcdefghijklmnopqrstu: lamp"), QStringLiteral("Lamp")},
        {QStringLiteral("Abcdefghijklmnopqrstuv: lamp"),
         QStringLiteral("Abcdefghijklmnopqrstuv: lamp")},
        {QStringLiteral("Note:lamp"), QStringLiteral("Note:lamp")},
        {QStringLiteral("A: lamp"), QStringLiteral("A: lamp")},
        {QStringLiteral("Big Subject:\tlamp"), QStringLiteral("Lamp")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LibraryItem::promptTitle(c.prompt), c.title) << c.prompt.toStdString();
}

TEST(LibraryItemTitles, DisplayTitleFallsThroughWorldNamePromptAndKind)
{
    LibraryItem wallpaper = titledItem(LibraryItemKind::Wallpaper, QStringLiteral("Golden Hour"));
    wallpaper.prompt = QStringLiteral("A quiet harbour at dawn");
    EXPECT_EQ(wallpaper.displayTitle(), QStringLiteral("Golden Hour"));
    wallpaper.worldName.clear();
    EXPECT_EQ(wallpaper.displayTitle(), QStringLiteral("Quiet harbour at dawn"));
    wallpaper.prompt.clear();
    EXPECT_EQ(wallpaper.displayTitle(), QStringLiteral("From an earlier world"));

    // A living loop never takes the world name as its own title.
    LibraryItem loop = titledItem(LibraryItemKind::LivingLoop, QStringLiteral("Tide"));
    loop.prompt = QStringLiteral("Waves rolling in");
    EXPECT_EQ(loop.displayTitle(), QStringLiteral("Waves rolling in"));

    LibraryItem object = titledItem(LibraryItemKind::DockObject);
    object.prompt = QStringLiteral("-- --");
    EXPECT_EQ(object.displayTitle(), QStringLiteral("Object of From an earlier world"));
}

TEST(LibraryItemTitles, KindTitlesNameTheWorld)
{
    struct Case
    {
        LibraryItemKind kind;
        std::optional<QString> subject;
        QString title;
    };
    const Case cases[] = {
        {LibraryItemKind::Wallpaper, std::nullopt, QStringLiteral("W")},
        {LibraryItemKind::DockObject, QStringLiteral("com.a"), QStringLiteral("Object of W")},
        {LibraryItemKind::ScenePainting, QStringLiteral("pool-0"), QStringLiteral("Scene of W")},
        {LibraryItemKind::FrameSwatch, std::nullopt, QStringLiteral("Frame of W")},
        {LibraryItemKind::WidgetFrame, std::nullopt, QStringLiteral("Widget frame of W")},
        {LibraryItemKind::Badge, std::nullopt, QStringLiteral("Badge of W")},
        {LibraryItemKind::TrashObject, QStringLiteral("brivel.trash"),
         QStringLiteral("Trash of W")},
        {LibraryItemKind::TrashObject, QStringLiteral("brivel.trash.full"),
         QStringLiteral("Full trash of W")},
        {LibraryItemKind::MinimizedObject, QStringLiteral("brivel.minimized"),
         QStringLiteral("Keeper of windows of W")},
        {LibraryItemKind::LivingLoop, std::nullopt, QStringLiteral("W, alive")},
    };
    for (const Case &c : cases) {
        LibraryItem item = titledItem(c.kind, QStringLiteral("W"));
        item.subject = c.subject;
        EXPECT_EQ(item.kindTitle(), c.title);
        EXPECT_EQ(item.displayTitle(), c.title);
    }
}

TEST(LibraryItemTitles, WishTitlesKeepSixtyCharactersAndCutTheLastWordBeyond)
{
    const QString sixty = QStringLiteral(
        "a lighthouse keeper's cottage on the cliffs above the bay!!");
    ASSERT_EQ(sixty.size(), 59);
    const QString exactly60 = sixty + QStringLiteral("!");
    LibraryItem item = titledItem(LibraryItemKind::Wallpaper, QStringLiteral("Tide"));

    item.wish = QStringLiteral("  ") + exactly60 + QStringLiteral("\n");
    EXPECT_EQ(item.wishTitle(), QStringLiteral("A") + exactly60.mid(1));

    // 61 characters: the words of the first 60 without the last, even though "bay!!!" is whole.
    item.wish = exactly60 + QStringLiteral("x");
    EXPECT_EQ(item.wishTitle(),
              QStringLiteral("A lighthouse keeper's cottage on the cliffs above the\u2026"));

    // One 61-character word keeps its first 60 characters.
    item.wish = QString(61, QLatin1Char('z'));
    EXPECT_EQ(item.wishTitle(),
              QStringLiteral("Z") + QString(59, QLatin1Char('z')) + QChar(0x2026));

    // Characters are clusters: 60 accented letters written with combining marks stay whole.
    QString accented;
    for (int i = 0; i < 60; ++i)
        accented += QStringLiteral("e\u0301");
    item.wish = accented;
    EXPECT_EQ(item.wishTitle(), QStringLiteral("E\u0301") + accented.mid(2));

    item.wish = QStringLiteral("   ");
    EXPECT_EQ(item.wishTitle(), std::nullopt);
}

TEST(LibraryItemTitles, CaptionsShowTheWishForBackgroundsAndTheWorldForTheRest)
{
    struct Case
    {
        LibraryItemKind kind;
        QString worldName;
        std::optional<QString> wish;
        QString caption;
    };
    const Case cases[] = {
        {LibraryItemKind::Wallpaper, QStringLiteral("Tide"), QStringLiteral("calm sea"),
         QStringLiteral("Calm sea")},
        {LibraryItemKind::Wallpaper, QStringLiteral("Tide"), std::nullopt,
         QStringLiteral("Wallpaper")},
        {LibraryItemKind::LivingLoop, QStringLiteral("Tide"), QStringLiteral(" "),
         QStringLiteral("Living loop")},
        {LibraryItemKind::LivingLoop, QString(), std::nullopt,
         QStringLiteral("From an earlier world")},
        {LibraryItemKind::Badge, QStringLiteral("Tide"), QStringLiteral("calm sea"),
         QStringLiteral("Tide")},
        {LibraryItemKind::Badge, QString(), std::nullopt, QStringLiteral("From an earlier world")},
    };
    for (const Case &c : cases) {
        LibraryItem item = titledItem(c.kind, c.worldName);
        item.wish = c.wish;
        EXPECT_EQ(item.caption(), c.caption);
        EXPECT_EQ(item.isBackground(),
                  c.kind == LibraryItemKind::Wallpaper || c.kind == LibraryItemKind::LivingLoop);
    }
}

} // namespace
} // namespace brivel
