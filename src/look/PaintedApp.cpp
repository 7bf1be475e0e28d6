// SPDX-License-Identifier: MIT
#include "look/PaintedApp.h"

#include "platform/workspace/DesktopEntry.h"

#include <QHash>

#include <array>

namespace brivel {

namespace {

// What well-known apps are for, by identifier. Built once (function-local statics initialise
// thread-safely) and only read afterwards.
const QHash<QString, QString> &knownAppFunctions()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("com.apple.Safari"), QStringLiteral("web browser")},
        {QStringLiteral("com.google.Chrome"), QStringLiteral("web browser")},
        {QStringLiteral("org.mozilla.firefox"), QStringLiteral("web browser")},
        {QStringLiteral("company.thebrowser.Browser"), QStringLiteral("web browser")},
        {QStringLiteral("com.microsoft.edgemac"), QStringLiteral("web browser")},
        {QStringLiteral("com.brave.Browser"), QStringLiteral("web browser")},
        {QStringLiteral("com.apple.mail"), QStringLiteral("email client")},
        {QStringLiteral("com.microsoft.Outlook"), QStringLiteral("email client")},
        {QStringLiteral("com.readdle.smartemail-Mac"), QStringLiteral("email client")},
        {QStringLiteral("com.apple.MobileSMS"), QStringLiteral("text messaging")},
        {QStringLiteral("net.whatsapp.WhatsApp"), QStringLiteral("text messaging")},
        {QStringLiteral("ru.keepcoder.Telegram"), QStringLiteral("text messaging")},
        {QStringLiteral("com.tinyspeck.slackmacgap"), QStringLiteral("team chat")},
        {QStringLiteral("com.microsoft.teams2"), QStringLiteral("team chat")},
        {QStringLiteral("com.hnc.Discord"), QStringLiteral("community voice chat")},
        {QStringLiteral("com.apple.FaceTime"), QStringLiteral("video calling")},
        {QStringLiteral("us.zoom.xos"), QStringLiteral("video meetings")},
        {QStringLiteral("com.apple.mobilephone"), QStringLiteral("phone calls")},
        {QStringLiteral("com.apple.AddressBook"), QStringLiteral("contacts book")},
        {QStringLiteral("com.apple.Notes"), QStringLiteral("note taking")},
        {QStringLiteral("com.apple.TextEdit"), QStringLiteral("plain text editor")},
        {QStringLiteral("com.apple.Stickies"), QStringLiteral("sticky notes")},
        {QStringLiteral("com.apple.iWork.Pages"), QStringLiteral("word processor")},
        {QStringLiteral("com.microsoft.Word"), QStringLiteral("word processor")},
        {QStringLiteral("md.obsidian"), QStringLiteral("personal knowledge notes")},
        {QStringLiteral("notion.id"), QStringLiteral("notes and wiki")},
        {QStringLiteral("com.apple.freeform"), QStringLiteral("whiteboard canvas")},
        {QStringLiteral("com.apple.Preview"), QStringLiteral("PDF and image viewer")},
        {QStringLiteral("com.apple.iBooksX"), QStringLiteral("ebook reader")},
        {QStringLiteral("com.amazon.Lassen"), QStringLiteral("ebook reader")},
        {QStringLiteral("com.apple.journal"), QStringLiteral("personal journal")},
        {QStringLiteral("com.apple.reminders"), QStringLiteral("to-do lists")},
        {QStringLiteral("com.apple.iCal"), QStringLiteral("calendar")},
        {QStringLiteral("com.apple.Dictionary"), QStringLiteral("dictionary")},
        {QStringLiteral("com.apple.news"), QStringLiteral("news reader")},
        {QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("app development studio")},
        {QStringLiteral("com.microsoft.VSCode"), QStringLiteral("code editor")},
        {QStringLiteral("com.jetbrains.intellij"), QStringLiteral("code editor")},
        {QStringLiteral("com.todesktop.230313mzl4w4u92"), QStringLiteral("AI code editor")},
        {QStringLiteral("com.apple.Terminal"), QStringLiteral("terminal")},
        {QStringLiteral("com.googlecode.iterm2"), QStringLiteral("terminal")},
        {QStringLiteral("dev.warp.Warp-Stable"), QStringLiteral("terminal")},
        {QStringLiteral("com.docker.docker"), QStringLiteral("container tool")},
        {QStringLiteral("com.apple.iphonesimulator"), QStringLiteral("device simulator")},
        {QStringLiteral("com.electron.ollama"), QStringLiteral("local AI model runner")},
        {QStringLiteral("com.todesktop.241012ess7yxs0e"), QStringLiteral("AI image workflow tool")},
        {QStringLiteral("com.apple.Console"), QStringLiteral("system log viewer")},
        {QStringLiteral("com.apple.ScriptEditor2"), QStringLiteral("script editor")},
        {QStringLiteral("developer.apple.wwdc-Release"),
         QStringLiteral("developer videos and docs")},
        {QStringLiteral("com.apple.SFSymbols"), QStringLiteral("symbol library browser")},
        {QStringLiteral("com.anthropic.claudefordesktop"), QStringLiteral("AI chat")},
        {QStringLiteral("com.openai.chat"), QStringLiteral("AI chat")},
        {QStringLiteral("com.quillforge.brivel"),
         QStringLiteral(
             "making a wish come true (the place to wish a whole new world into being)")},
        {QStringLiteral("com.quillforge.brivel.debug"),
         QStringLiteral(
             "making a wish come true (the place to wish a whole new world into being)")},
        {QStringLiteral("com.figma.Desktop"), QStringLiteral("interface design tool")},
        {QStringLiteral("com.bohemiancoding.sketch3"), QStringLiteral("interface design tool")},
        {QStringLiteral("com.adobe.Photoshop"), QStringLiteral("photo editor")},
        {QStringLiteral("com.apple.Photos"), QStringLiteral("photo library")},
        {QStringLiteral("com.apple.PhotoBooth"), QStringLiteral("selfie camera")},
        {QStringLiteral("com.apple.Image_Capture"), QStringLiteral("scanner and camera import")},
        {QStringLiteral("com.apple.GenerativePlaygroundApp"), QStringLiteral("AI image maker")},
        {QStringLiteral("com.lemon.lvoverseas"), QStringLiteral("video editor")},
        {QStringLiteral("com.apple.QuickTimePlayerX"), QStringLiteral("video player")},
        {QStringLiteral("org.videolan.vlc"), QStringLiteral("video player")},
        {QStringLiteral("com.apple.TV"), QStringLiteral("movies and TV")},
        {QStringLiteral("com.apple.Music"), QStringLiteral("music player")},
        {QStringLiteral("com.spotify.client"), QStringLiteral("music streaming")},
        {QStringLiteral("com.apple.podcasts"), QStringLiteral("podcast player")},
        {QStringLiteral("com.apple.garageband10"), QStringLiteral("music studio")},
        {QStringLiteral("org.audacityteam.audacity"), QStringLiteral("audio editor")},
        {QStringLiteral("com.apple.VoiceMemos"), QStringLiteral("voice recorder")},
        {QStringLiteral("com.talonvoice.Talon"), QStringLiteral("voice control")},
        {QStringLiteral("com.apple.FontBook"), QStringLiteral("font manager")},
        {QStringLiteral("com.apple.DigitalColorMeter"), QStringLiteral("color picker")},
        {QStringLiteral("com.apple.ColorSyncUtility"), QStringLiteral("color profile tool")},
        {QStringLiteral("com.ms.bgzoom"), QStringLiteral("camera background tool")},
        {QStringLiteral("net.ankiweb.anki"), QStringLiteral("flashcard study app")},
        {QStringLiteral("ES.Examplify"), QStringLiteral("exam taking")},
        {QStringLiteral("com.apple.helpviewer"), QStringLiteral("tips and help")},
        {QStringLiteral("com.apple.grapher"), QStringLiteral("graphing calculator")},
        {QStringLiteral("com.apple.calculator"), QStringLiteral("calculator")},
        {QStringLiteral("com.apple.finder"), QStringLiteral("file manager")},
        {QStringLiteral("com.apple.systempreferences"), QStringLiteral("system settings")},
        {QStringLiteral("com.apple.AppStore"), QStringLiteral("app store")},
        {QStringLiteral("com.apple.apps.launcher"), QStringLiteral("app launcher")},
        {QStringLiteral("com.apple.exposelauncher"), QStringLiteral("window overview")},
        {QStringLiteral("com.apple.screenshot.launcher"), QStringLiteral("screenshot tool")},
        {QStringLiteral("com.apple.ActivityMonitor"), QStringLiteral("activity monitor")},
        {QStringLiteral("com.apple.DiskUtility"), QStringLiteral("disk utility")},
        {QStringLiteral("com.apple.backup.launcher"), QStringLiteral("backup tool")},
        {QStringLiteral("com.apple.shortcuts"), QStringLiteral("automation shortcuts")},
        {QStringLiteral("com.apple.Automator"), QStringLiteral("automation workflows")},
        {QStringLiteral("com.apple.Passwords"), QStringLiteral("password manager")},
        {QStringLiteral("com.agilebits.onepassword7"), QStringLiteral("password manager")},
        {QStringLiteral("com.macpaw.CleanMyMac-mas"), QStringLiteral("disk cleaner")},
        {QStringLiteral("io.tailscale.ipn.macsys"), QStringLiteral("private network VPN")},
        {QStringLiteral("com.apple.ScreenSharing"), QStringLiteral("screen sharing")},
        {QStringLiteral("com.apple.ScreenContinuity"), QStringLiteral("phone mirroring")},
        {QStringLiteral("com.apple.findmy"), QStringLiteral("device finder")},
        {QStringLiteral("com.apple.Home"), QStringLiteral("smart home control")},
        {QStringLiteral("com.apple.siri.launcher"), QStringLiteral("voice assistant")},
        {QStringLiteral("com.apple.Magnifier"), QStringLiteral("magnifier")},
        {QStringLiteral("com.apple.printcenter"), QStringLiteral("print queue")},
        {QStringLiteral("com.apple.SystemProfiler"), QStringLiteral("system information")},
        {QStringLiteral("com.apple.MigrateAssistant"), QStringLiteral("migration assistant")},
        {QStringLiteral("com.apple.clock"), QStringLiteral("world clock and alarms")},
        {QStringLiteral("com.3bitlab.RedHotTimer"), QStringLiteral("countdown timer")},
        {QStringLiteral("app.portal.ios.v1"), QStringLiteral("focus soundscapes")},
        {QStringLiteral("com.apple.Maps"), QStringLiteral("maps")},
        {QStringLiteral("com.apple.weather"), QStringLiteral("weather")},
        {QStringLiteral("com.apple.stocks"), QStringLiteral("stock market tracker")},
        {QStringLiteral("com.apple.Chess"), QStringLiteral("chess")},
        {QStringLiteral("com.apple.games"), QStringLiteral("game library")},
        {QStringLiteral("com.quillforge.mothlantern"), QStringLiteral("arcade game")},
        {QStringLiteral("com.quillforge.sorrelwick"), QStringLiteral("creative writing game")},
    };
    return table;
}

const QHash<QString, QString> &categoryTypeFunctions()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("public.app-category.business"), QStringLiteral("business tool")},
        {QStringLiteral("public.app-category.developer-tools"), QStringLiteral("developer tool")},
        {QStringLiteral("public.app-category.education"), QStringLiteral("study app")},
        {QStringLiteral("public.app-category.entertainment"), QStringLiteral("entertainment app")},
        {QStringLiteral("public.app-category.finance"), QStringLiteral("personal finance")},
        {QStringLiteral("public.app-category.games"), QStringLiteral("game")},
        {QStringLiteral("public.app-category.graphics-design"),
         QStringLiteral("graphic design tool")},
        {QStringLiteral("public.app-category.healthcare-fitness"),
         QStringLiteral("health and fitness")},
        {QStringLiteral("public.app-category.lifestyle"), QStringLiteral("lifestyle app")},
        {QStringLiteral("public.app-category.medical"), QStringLiteral("medical reference")},
        {QStringLiteral("public.app-category.music"), QStringLiteral("music app")},
        {QStringLiteral("public.app-category.news"), QStringLiteral("news reader")},
        {QStringLiteral("public.app-category.photography"), QStringLiteral("photo app")},
        {QStringLiteral("public.app-category.productivity"), QStringLiteral("productivity tool")},
        {QStringLiteral("public.app-category.reference"), QStringLiteral("reference library")},
        {QStringLiteral("public.app-category.social-networking"),
         QStringLiteral("social messaging")},
        {QStringLiteral("public.app-category.sports"), QStringLiteral("sports scores")},
        {QStringLiteral("public.app-category.travel"), QStringLiteral("travel planner")},
        {QStringLiteral("public.app-category.utilities"), QStringLiteral("system utility")},
        {QStringLiteral("public.app-category.video"), QStringLiteral("video app")},
        {QStringLiteral("public.app-category.weather"), QStringLiteral("weather")},
        {QStringLiteral("public.app-category.books"), QStringLiteral("ebook reader")},
    };
    return table;
}

// Desktop entries carry freedesktop `Categories=` instead of a category type; the first of these
// main categories an entry lists stands in for it.
constexpr std::array kDesktopCategoryTypes{
    std::pair{"Game", "games"},
    std::pair{"Audio", "music"},
    std::pair{"Video", "video"},
    std::pair{"Graphics", "graphics-design"},
    std::pair{"Development", "developer-tools"},
    std::pair{"Chat", "social-networking"},
    std::pair{"InstantMessaging", "social-networking"},
    std::pair{"Office", "productivity"},
    std::pair{"Education", "education"},
    std::pair{"Utility", "utilities"},
    std::pair{"System", "utilities"},
    std::pair{"Settings", "utilities"},
};

} // namespace

std::optional<QString> PaintedApp::categoryTypeOf(const QStringList &desktopCategories)
{
    for (const QString &category : desktopCategories) {
        for (const auto &[name, type] : kDesktopCategoryTypes) {
            if (category == QLatin1String(name))
                return QStringLiteral("public.app-category.") + QLatin1String(type);
        }
    }
    return std::nullopt;
}

QString PaintedApp::functionText(const std::optional<QString> &bundleIdentifier,
                                 const std::optional<QString> &categoryType)
{
    if (bundleIdentifier) {
        const auto known = knownAppFunctions().constFind(*bundleIdentifier);
        if (known != knownAppFunctions().cend())
            return known.value();
    }
    if (categoryType) {
        const QString type = categoryType->toLower();
        const auto byType = categoryTypeFunctions().constFind(type);
        if (byType != categoryTypeFunctions().cend())
            return byType.value();
        if (isGamesCategoryType(type))
            return QStringLiteral("game");
    }
    return QStringLiteral("general-purpose app");
}

PaintedApp PaintedApp::fromBundlePath(const QString &path)
{
    std::optional<QString> identifier;
    std::optional<QString> categoryType;
    if (const std::optional<DesktopEntry> entry = DesktopEntry::read(path)) {
        if (!entry->id.isEmpty())
            identifier = entry->id;
        categoryType = categoryTypeOf(entry->categories);
    }
    PaintedApp app;
    app.key = identifier.value_or(path);
    app.function = functionText(identifier, categoryType);
    app.category = resolveAppSymbolCategory(identifier, categoryType);
    return app;
}

size_t qHash(const PaintedApp &app, size_t seed)
{
    return qHashMulti(seed, app.key, app.function, rawValue(app.category));
}

} // namespace brivel
