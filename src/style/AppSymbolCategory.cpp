// SPDX-License-Identifier: MIT
#include "style/AppSymbolCategory.h"

#include <QHash>

namespace brivel {

namespace {

using Cat = AppSymbolCategory;

// Apps whose identifier alone says what they are. Built once (a function-local static is
// initialised thread-safely) and only read afterwards.
const QHash<QString, AppSymbolCategory> &knownAppCategories()
{
    static const QHash<QString, AppSymbolCategory> table{
        {QStringLiteral("com.apple.Safari"), Cat::Browser},
        {QStringLiteral("com.google.Chrome"), Cat::Browser},
        {QStringLiteral("org.mozilla.firefox"), Cat::Browser},
        {QStringLiteral("company.thebrowser.Browser"), Cat::Browser},
        {QStringLiteral("com.microsoft.edgemac"), Cat::Browser},
        {QStringLiteral("com.brave.Browser"), Cat::Browser},
        {QStringLiteral("com.apple.mail"), Cat::Mail},
        {QStringLiteral("com.microsoft.Outlook"), Cat::Mail},
        {QStringLiteral("com.readdle.smartemail-Mac"), Cat::Mail},
        {QStringLiteral("com.apple.MobileSMS"), Cat::Messages},
        {QStringLiteral("com.tinyspeck.slackmacgap"), Cat::Messages},
        {QStringLiteral("com.hnc.Discord"), Cat::Messages},
        {QStringLiteral("ru.keepcoder.Telegram"), Cat::Messages},
        {QStringLiteral("net.whatsapp.WhatsApp"), Cat::Messages},
        {QStringLiteral("com.microsoft.teams2"), Cat::Messages},
        {QStringLiteral("com.apple.Music"), Cat::Music},
        {QStringLiteral("com.spotify.client"), Cat::Music},
        {QStringLiteral("com.apple.TV"), Cat::Video},
        {QStringLiteral("com.apple.QuickTimePlayerX"), Cat::Video},
        {QStringLiteral("com.apple.Photos"), Cat::Photos},
        {QStringLiteral("com.apple.Preview"), Cat::Photos},
        {QStringLiteral("com.apple.Notes"), Cat::Notes},
        {QStringLiteral("com.apple.TextEdit"), Cat::Notes},
        {QStringLiteral("com.apple.iWork.Pages"), Cat::Notes},
        {QStringLiteral("com.microsoft.Word"), Cat::Notes},
        {QStringLiteral("md.obsidian"), Cat::Notes},
        {QStringLiteral("notion.id"), Cat::Notes},
        {QStringLiteral("com.apple.iCal"), Cat::Calendar},
        {QStringLiteral("com.apple.dt.Xcode"), Cat::Code},
        {QStringLiteral("com.microsoft.VSCode"), Cat::Code},
        {QStringLiteral("com.todesktop.230313mzl4w4u92"), Cat::Code},
        {QStringLiteral("com.jetbrains.intellij"), Cat::Code},
        {QStringLiteral("com.apple.Terminal"), Cat::Terminal},
        {QStringLiteral("com.googlecode.iterm2"), Cat::Terminal},
        {QStringLiteral("dev.warp.Warp-Stable"), Cat::Terminal},
        {QStringLiteral("com.figma.Desktop"), Cat::Design},
        {QStringLiteral("com.adobe.Photoshop"), Cat::Design},
        {QStringLiteral("com.bohemiancoding.sketch3"), Cat::Design},
        {QStringLiteral("com.apple.finder"), Cat::Files},
        {QStringLiteral("com.apple.systempreferences"), Cat::Settings},
        {QStringLiteral("com.apple.AppStore"), Cat::Store},
        {QStringLiteral("com.apple.Maps"), Cat::Maps},
        {QStringLiteral("com.apple.Chess"), Cat::Games},
        {QStringLiteral("com.anthropic.claudefordesktop"), Cat::Assistant},
        {QStringLiteral("com.openai.chat"), Cat::Assistant},
        {QStringLiteral("com.quillforge.brivel"), Cat::Assistant},
    };
    return table;
}

const QHash<QString, AppSymbolCategory> &categoryTypeCategories()
{
    static const QHash<QString, AppSymbolCategory> table{
        {QStringLiteral("public.app-category.games"), Cat::Games},
        {QStringLiteral("public.app-category.music"), Cat::Music},
        {QStringLiteral("public.app-category.video"), Cat::Video},
        {QStringLiteral("public.app-category.photography"), Cat::Photos},
        {QStringLiteral("public.app-category.developer-tools"), Cat::Code},
        {QStringLiteral("public.app-category.graphics-design"), Cat::Design},
        {QStringLiteral("public.app-category.social-networking"), Cat::Messages},
        {QStringLiteral("public.app-category.navigation"), Cat::Maps},
        {QStringLiteral("public.app-category.productivity"), Cat::Notes},
        {QStringLiteral("public.app-category.utilities"), Cat::Settings},
    };
    return table;
}

} // namespace

bool isGamesCategoryType(const QString &lowerCategoryType)
{
    return lowerCategoryType.startsWith(QLatin1String("public.app-category."))
           && lowerCategoryType.contains(QLatin1String("games"));
}

AppSymbolCategory resolveAppSymbolCategory(const std::optional<QString> &bundleIdentifier,
                                           const std::optional<QString> &categoryType)
{
    if (bundleIdentifier) {
        const auto known = knownAppCategories().constFind(*bundleIdentifier);
        if (known != knownAppCategories().cend())
            return known.value();
    }
    if (!categoryType)
        return Cat::Generic;
    const QString type = categoryType->toLower();
    const auto byType = categoryTypeCategories().constFind(type);
    if (byType != categoryTypeCategories().cend())
        return byType.value();
    return isGamesCategoryType(type) ? Cat::Games : Cat::Generic;
}

QString categoryGlyphName(AppSymbolCategory category)
{
    switch (category) {
    case Cat::Browser:
        return QStringLiteral("globe");
    case Cat::Mail:
        return QStringLiteral("tray.full");
    case Cat::Messages:
        return QStringLiteral("text.bubble");
    case Cat::Music:
        return QStringLiteral("music.quarternote.3");
    case Cat::Video:
        return QStringLiteral("film");
    case Cat::Photos:
        return QStringLiteral("photo");
    case Cat::Notes:
        return QStringLiteral("note.text");
    case Cat::Calendar:
        return QStringLiteral("calendar");
    case Cat::Code:
        return QStringLiteral("curlybraces");
    case Cat::Terminal:
        return QStringLiteral("chevron.left.forwardslash.chevron.right");
    case Cat::Design:
        return QStringLiteral("paintbrush.pointed");
    case Cat::Files:
        return QStringLiteral("folder");
    case Cat::Settings:
        return QStringLiteral("slider.horizontal.3");
    case Cat::Store:
        return QStringLiteral("bag");
    case Cat::Maps:
        return QStringLiteral("map");
    case Cat::Games:
        return QStringLiteral("dice");
    case Cat::Assistant:
        return QStringLiteral("lightbulb");
    case Cat::Generic:
        break;
    }
    return QStringLiteral("app");
}

} // namespace brivel
