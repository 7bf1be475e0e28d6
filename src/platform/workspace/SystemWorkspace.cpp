// SPDX-License-Identifier: MIT
#include "platform/workspace/SystemWorkspace.h"

#include "platform/files/ImageDecoding.h"
#include "platform/files/LocalFiles.h"
#include "platform/files/LocalPath.h"
#include "platform/PlatformLogging.h"
#include "platform/workspace/DesktopAppInfo_p.h"
#include "platform/workspace/DesktopEntry.h"
#include "platform/workspace/DesktopLauncher.h"
#include "platform/workspace/IconThemeLookup.h"
#include "platform/x11/X11ProcessWindows.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

// GIO last and alone in this file's batch: its headers bring macros of their own.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/workspace/GObjectPtr_p.h"

namespace brivel {

namespace {

const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString kFolderIconName = QStringLiteral("folder");
const QString kAppIconName = QStringLiteral("application-x-executable");
const QString kDocumentIconName = QStringLiteral("text-x-generic");
const QString kDirectoryType = QStringLiteral("inode/directory");

QString takeErrorMessage(GError *error)
{
    const QString message = error ? QString::fromUtf8(error->message)
                                  : QStringLiteral("unknown error");
    if (error)
        g_error_free(error);
    return message;
}

using AppInfoPtr = GObjectPtr<GAppInfo>;

// A program path as one word of an Exec line, quoted where the desktop entry format asks for it.
QByteArray execWord(const QString &program)
{
    QByteArray word = program.toUtf8();
    if (!word.contains(' ') && !word.contains('"') && !word.contains('\\') && !word.contains('$')
        && !word.contains('`'))
        return word;
    QByteArray quoted("\"");
    for (const char c : std::as_const(word)) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// Rewrites an entry that asks for a terminal (Terminal=true) to run in the user's own: GLib
// knows only a fixed list of terminals and fails where none of them is installed. Leaves the
// entry as it is when it needs no terminal or the desktop names none; GLib's own way is then
// taken.
void runInUsersTerminal(GKeyFile *keyFile)
{
    const char *group = G_KEY_FILE_DESKTOP_GROUP;
    if (!g_key_file_get_boolean(keyFile, group, G_KEY_FILE_DESKTOP_KEY_TERMINAL, nullptr))
        return;
    QByteArray prefix;
    if (const QString exec = QStandardPaths::findExecutable(QStringLiteral("xdg-terminal-exec"));
        !exec.isEmpty())
        prefix = execWord(exec);
    else if (const QString debian = QStandardPaths::findExecutable(
                 QStringLiteral("x-terminal-emulator"));
             !debian.isEmpty())
        prefix = execWord(debian) + " -e"; // every x-terminal-emulator takes -e and the command
    if (prefix.isEmpty())
        return;
    gchar *exec = g_key_file_get_string(keyFile, group, G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr);
    if (!exec)
        return;
    const QByteArray wrapped = prefix + ' ' + exec;
    g_free(exec);
    g_key_file_set_string(keyFile, group, G_KEY_FILE_DESKTOP_KEY_EXEC, wrapped.constData());
    g_key_file_set_boolean(keyFile, group, G_KEY_FILE_DESKTOP_KEY_TERMINAL, FALSE);
    g_key_file_remove_key(keyFile, group, G_KEY_FILE_DESKTOP_KEY_DBUS_ACTIVATABLE, nullptr);
}

// An installed app that asks for a terminal, as one that runs in the user's own; none when it
// needs none or the desktop names no terminal.
AppInfoPtr inUsersTerminal(GAppInfo *app)
{
    if (!G_IS_DESKTOP_APP_INFO(app)
        || !g_desktop_app_info_get_boolean(G_DESKTOP_APP_INFO(app), "Terminal"))
        return nullptr;
    const char *file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(app));
    if (!file)
        return nullptr;
    std::unique_ptr<GKeyFile, GKeyFileUnref> keyFile(g_key_file_new());
    if (!g_key_file_load_from_file(keyFile.get(), file, G_KEY_FILE_KEEP_TRANSLATIONS, nullptr))
        return nullptr;
    runInUsersTerminal(keyFile.get());
    if (g_key_file_get_boolean(keyFile.get(), G_KEY_FILE_DESKTOP_GROUP,
                               G_KEY_FILE_DESKTOP_KEY_TERMINAL, nullptr))
        return nullptr;
    return AppInfoPtr(G_APP_INFO(g_desktop_app_info_new_from_keyfile(keyFile.get())));
}

// GIO rather than QDesktopServices: the same default-application rules as launching entries,
// and the handler is started directly, never through xdg-open or a shell. GIO's reason may
// quote the URL, which is the user's: it stays out of the log.
std::optional<QString> launchDefaultFor(const QUrl &url)
{
    const QByteArray uri = url.toEncoded();
    GFile *file = g_file_new_for_uri(uri.constData());
    GError *error = nullptr;
    const AppInfoPtr app(g_file_query_default_handler(file, nullptr, &error));
    g_object_unref(file);
    if (!app) {
        qCWarning(lcPlatform) << "No application opens a URL";
        return takeErrorMessage(error);
    }
    const AppInfoPtr terminal = inUsersTerminal(app.get());
    GList uris{const_cast<char *>(uri.constData()), nullptr, nullptr};
    if (g_app_info_launch_uris(terminal ? terminal.get() : app.get(), &uris, nullptr, &error))
        return std::nullopt;
    qCWarning(lcPlatform) << "Could not open a URL with its default application";
    return takeErrorMessage(error);
}

// `image` scaled to fit a square of the workspace's icon size, centred on transparency.
QImage workspaceIcon(const QImage &image)
{
    const int side = Workspace::iconPixels;
    QImage square(side, side, QImage::Format_RGBA8888_Premultiplied);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize fitted = image.size().scaled(side, side, Qt::KeepAspectRatio);
    painter.drawImage(
        QRect(QPoint((side - fitted.width()) / 2, (side - fitted.height()) / 2), fitted), image);
    painter.end();
    return square;
}

// The process's one lookup, so that the themes' folders are listed once. Main thread.
IconThemeLookup &themeLookup()
{
    static IconThemeLookup lookup;
    return lookup;
}

// The icon theme's picture for `name`, at the largest size the theme has up to the icon size.
// Read from the theme's file at that size rather than through QIcon, whose cache would keep
// every file it read at full size (half a megabyte to a megabyte each) for good. Main thread.
QImage themedImage(const QString &name)
{
    return themeLookup().image(name, Workspace::iconPixels);
}

// An entry's `Icon=`: an absolute path to a picture, or a theme name.
QImage entryIconImage(const QString &iconName)
{
    if (QDir::isAbsolutePath(iconName))
        return decodeImageFile(iconName); // outside data: bounded read, bounded decode
    return themedImage(iconName);
}

// The first of `names` the theme has, as the workspace's icon; none when it has none of them.
std::optional<QImage> firstThemedIcon(const QStringList &names)
{
    for (const QString &name : names) {
        const QImage image = themedImage(name);
        if (!image.isNull())
            return workspaceIcon(image);
    }
    return std::nullopt;
}

// The last resort when the theme has not even the generic icons: a plain sheet, so that
// callers never get a null image. Drawn once and shared.
QImage drawnGenericIcon()
{
    static const QImage sheet = [] {
        const int side = Workspace::iconPixels;
        QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(120, 120, 120), side / 64.0));
        painter.setBrush(QColor(245, 245, 245));
        const qreal inset = side / 8.0;
        painter.drawRoundedRect(QRectF(inset, inset / 2, side - 2 * inset, side - inset),
                                side / 24.0, side / 24.0);
        painter.end();
        return image;
    }();
    return sheet;
}

// The theme icons for a content type, most specific first, ending in a generic icon.
QStringList iconNamesForContentType(const QString &mimeType)
{
    // A folder looks like the theme's folder, not its "inode-directory" picture, where a theme
    // has both.
    if (mimeType == kDirectoryType)
        return {kFolderIconName, QStringLiteral("inode-directory")};
    QStringList names;
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    if (type.isValid())
        names << type.iconName() << type.genericIconName();
    if (mimeType.startsWith(QLatin1String("application/")))
        names << kAppIconName;
    names << kDocumentIconName;
    return names;
}

// The entry that stands for an app path: the folder handler's for the file manager's place.
QString entryPathFor(const QString &path)
{
    if (path != Workspace::fileManagerBundlePath())
        return path;
    const std::optional<DesktopEntry> handler = DesktopEntry::defaultFor(kDirectoryType);
    return handler ? handler->path : path;
}

} // namespace

SystemWorkspace::SystemWorkspace()
{
    // Without a desktop environment Qt falls back to the bare "hicolor" theme, which has next to
    // no icons; Adwaita is the full theme the setup installs.
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    // The first icons are asked for once the windows come up; the theme's folders are listed
    // meanwhile rather than then, on the interface's thread.
    themeLookup().readAhead();
}

bool SystemWorkspace::openURL(const QUrl &url)
{
    return !openURLExplained(url);
}

std::optional<QString> SystemWorkspace::openURLExplained(const QUrl &url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return QStringLiteral("It is not an address this computer can open.");
    return launchDefaultFor(url);
}

std::optional<QString> SystemWorkspace::openApplication(const QString &entryPath,
                                                        const QList<QUrl> &urls)
{
    // An entry carries a command line: one from anywhere else (an old pin, an imported Dock, a
    // file in Downloads) would run whatever it names, so only installed entries are launched.
    const QString path = entryPathFor(entryPath);
    if (path == Workspace::fileManagerBundlePath()) {
        // No app is the folders' default: the file manager's place still opens its folders (the
        // home folder when given none) with whatever opens a folder URL.
        const QList<QUrl> folders = urls.isEmpty()
                                        ? QList<QUrl>{QUrl::fromLocalFile(QDir::homePath())}
                                        : urls;
        for (const QUrl &folder : folders) {
            if (launchDefaultFor(folder))
                return QStringLiteral("no app to open folders is installed");
        }
        return std::nullopt;
    }
    if (!DesktopEntry::isInApplicationsFolder(path))
        return QStringLiteral("the app is not installed in an applications folder");
    QString error;
    GDesktopAppInfo *info = DesktopAppInfo::load(path, &error);
    if (!info)
        return error;
    QList<QByteArray> encoded; // owns the bytes the list below points at
    GList *uris = nullptr;
    for (const QUrl &url : urls)
        encoded.append(url.toEncoded());
    for (auto it = encoded.crbegin(); it != encoded.crend(); ++it)
        uris = g_list_prepend(uris, const_cast<char *>(it->constData()));
    // GIO expands the field codes into separate arguments and starts the program directly;
    // a URL is never seen by a shell.
    GError *launchError = nullptr;
    const bool launched = g_app_info_launch_uris(G_APP_INFO(info), uris, nullptr, &launchError);
    g_list_free(uris);
    g_object_unref(info);
    if (!launched)
        return takeErrorMessage(launchError);
    return std::nullopt;
}

std::optional<QString> SystemWorkspace::openLauncher(const QString &path)
{
    const std::optional<DesktopLauncher> launcher = DesktopLauncher::read(path);
    if (!launcher)
        return QStringLiteral("It is not a launcher this computer can start.");
    if (launcher->kind == DesktopLauncher::Kind::Link)
        return openURLExplained(launcher->url);
    // Parsed from the bytes read once, not by GIO from the path: a FIFO or a huge file must not
    // hang the desktop. The program is then started directly, its field codes expanded into
    // arguments: nothing of the entry reaches a shell.
    QString error;
    std::unique_ptr<GKeyFile, GKeyFileUnref> keyFile(DesktopAppInfo::readKeyFile(path, &error));
    if (!keyFile)
        return error;
    runInUsersTerminal(keyFile.get());
    const AppInfoPtr app(G_APP_INFO(g_desktop_app_info_new_from_keyfile(keyFile.get())));
    if (!app)
        return QStringLiteral("The program it starts is not installed.");
    GError *launchError = nullptr;
    if (!g_app_info_launch_uris(app.get(), nullptr, nullptr, &launchError)) {
        qCWarning(lcPlatform) << "Could not start a launcher";
        return takeErrorMessage(launchError);
    }
    return std::nullopt;
}

Workspace::ApplicationsToOpen SystemWorkspace::applicationsToOpen(const QUrl &url)
{
    const QString type = QMimeDatabase().mimeTypeForFile(url.toLocalFile()).name();
    return {DesktopEntry::defaultFor(type), DesktopEntry::allFor(type)};
}

bool SystemWorkspace::reveal(const QString &path)
{
    return askFileManager(path, QStringLiteral("ShowItems"));
}

bool SystemWorkspace::showProperties(const QString &path)
{
    return askFileManager(path, QStringLiteral("ShowItemProperties"));
}

bool SystemWorkspace::askFileManager(const QString &path, const QString &method)
{
    // The item's own bytes, in the check and in both URLs: Qt's file classes and URL conversions
    // would reveal the item a name that is not UTF-8 only looks like.
    if (!LocalFiles::status(path))
        return false;
    const QString item = QDir::cleanPath(
        QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path);
    const QUrl folder = LocalPath::toUrl(item.left(std::max<qsizetype>(item.lastIndexOf(u'/'), 1)));
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface *busInterface = bus.isConnected() ? bus.interface() : nullptr;
    const bool hasFileManager = busInterface
                                && (busInterface->isServiceRegistered(kFileManagerService).value()
                                    || busInterface->activatableServiceNames().value().contains(
                                        kFileManagerService));
    if (!hasFileManager)
        return openURL(folder);

    QDBusMessage call = QDBusMessage::createMethodCall(
        kFileManagerService, QStringLiteral("/org/freedesktop/FileManager1"), kFileManagerService,
        method);
    call << QStringList{LocalPath::toUrl(item).toString(QUrl::FullyEncoded)} << QString();
    // Asynchronous: starting the file manager may take seconds. A refusal still shows the folder.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [folder, method](QDBusPendingCallWatcher *finished) {
                         if (finished->isError()) {
                             qCWarning(lcPlatform).noquote()
                                 << QStringLiteral("The file manager did not answer %1 (%2); "
                                                   "opening the folder")
                                        .arg(method, finished->error().name());
                             launchDefaultFor(folder);
                         }
                         finished->deleteLater();
                     });
    return true;
}

bool SystemWorkspace::activateProcess(qint32 pid)
{
    return X11ProcessWindows::activate(pid);
}

bool SystemWorkspace::hideProcess(qint32 pid)
{
    return X11ProcessWindows::iconify(pid);
}

bool SystemWorkspace::quitProcess(qint32 pid)
{
    return X11ProcessWindows::close(pid);
}

QImage SystemWorkspace::iconForFile(const QString &givenPath)
{
    if (givenPath == Workspace::fileManagerBundlePath())
        return fileManagerIcon(DesktopEntry::defaultFor(kDirectoryType));
    const QString path = entryPathFor(givenPath);
    // Looked at with its own bytes: QFileInfo would see the file a name that is not UTF-8 only
    // looks like.
    const std::optional<struct stat> status = LocalFiles::status(path);
    if (status && S_ISDIR(status->st_mode))
        return iconForContentType(kDirectoryType);
    if (DesktopEntry::isEntryPath(path)) {
        // A launcher shows its own icon whether or not its program is installed, as file
        // managers show it.
        if (const std::optional<DesktopLauncher> launcher = DesktopLauncher::read(path)) {
            const QImage image = entryIconImage(launcher->iconName);
            if (!image.isNull())
                return workspaceIcon(image);
            if (const auto generic = firstThemedIcon({kAppIconName}))
                return *generic;
            return drawnGenericIcon();
        }
    }
    // By name alone for a path where nothing is; by content too for an existing file.
    const QMimeType type = status ? LocalFiles::contentType(path, status->st_mode)
                                  : QMimeDatabase().mimeTypeForFile(path,
                                                                    QMimeDatabase::MatchExtension);
    return iconForContentType(type.name());
}

QImage SystemWorkspace::iconForContentType(const QString &mimeType)
{
    // A Desktop of thousands of files has a handful of types: each type's picture is looked up
    // and scaled once, and every file of the type shares it.
    if (const auto it = m_iconsByContentType.constFind(mimeType); it != m_iconsByContentType.cend())
        return *it;
    const std::optional<QImage> themed = firstThemedIcon(iconNamesForContentType(mimeType));
    const QImage icon = themed ? *themed : drawnGenericIcon();
    m_iconsByContentType.insert(mimeType, icon);
    return icon;
}

std::optional<QImage> SystemWorkspace::iconForProcess(qint32 pid)
{
    const QImage image = X11ProcessWindows::icon(pid);
    if (image.isNull())
        return std::nullopt;
    return workspaceIcon(image);
}

std::optional<QImage> SystemWorkspace::namedIcon(const QString &name)
{
    return firstThemedIcon({name});
}

QImage SystemWorkspace::fileManagerIcon(const std::optional<DesktopEntry> &folderHandler)
{
    if (folderHandler) {
        if (const QImage image = entryIconImage(folderHandler->iconName); !image.isNull())
            return workspaceIcon(image);
    }
    if (auto icon = firstThemedIcon({QStringLiteral("system-file-manager"), kFolderIconName,
                                     QStringLiteral("inode-directory")}))
        return *icon;
    return drawnGenericIcon();
}

} // namespace brivel
