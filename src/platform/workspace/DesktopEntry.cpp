// SPDX-License-Identifier: MIT
#include "platform/workspace/DesktopEntry.h"

#include "platform/workspace/DesktopAppInfo_p.h"
#include "platform/files/LocalFiles.h"
#include "platform/files/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>

// GIO last and alone in this file's batch: its headers bring macros of their own.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/workspace/GObjectPtr_p.h"

namespace brivel {

namespace {

// No entry we would launch is anywhere near this; a larger "desktop entry" is not read at all.
constexpr qint64 kMaximumEntryBytes = 1024 * 1024;

const QLatin1String kEntrySuffix(".desktop");

QString fromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// The desktop-file id of a file inside an applications folder: its path below that folder with
// "/" turned into "-"; a file elsewhere is known by its file name.
QString desktopFileIdForPath(const QString &absolutePath)
{
    const QStringList folders = QStandardPaths::standardLocations(
        QStandardPaths::ApplicationsLocation);
    for (const QString &folder : folders) {
        const QString prefix = QDir::cleanPath(folder) + QLatin1Char('/');
        if (absolutePath.startsWith(prefix))
            return absolutePath.mid(prefix.size()).replace(QLatin1Char('/'), QLatin1Char('-'));
    }
    return QFileInfo(absolutePath).fileName();
}

QString withoutEntrySuffix(QString id)
{
    if (id.endsWith(kEntrySuffix))
        id.chop(kEntrySuffix.size());
    return id;
}

// GIO has already refused entries that are not applications, whose TryExec or Exec program is
// missing, or that do not parse; what it accepts without a name it would call "Unnamed".
std::optional<DesktopEntry> entryFromInfo(GDesktopAppInfo *info, const QString &path,
                                          const QString &id)
{
    if (!info || !g_desktop_app_info_has_key(info, G_KEY_FILE_DESKTOP_KEY_NAME))
        return std::nullopt;
    DesktopEntry entry;
    entry.path = path;
    entry.id = withoutEntrySuffix(id);
    entry.name = fromUtf8(g_app_info_get_name(G_APP_INFO(info)));
    if (entry.name.isEmpty())
        return std::nullopt;
    if (char *icon = g_desktop_app_info_get_string(info, G_KEY_FILE_DESKTOP_KEY_ICON)) {
        entry.iconName = QString::fromUtf8(icon).trimmed();
        g_free(icon);
    }
    if (const char *const *types = g_app_info_get_supported_types(G_APP_INFO(info))) {
        for (; *types; ++types)
            entry.mimeTypes.append(QString::fromUtf8(*types));
    }
    if (const char *executable = g_app_info_get_executable(G_APP_INFO(info)))
        entry.program = QFileInfo(QString::fromUtf8(executable)).fileName();
    if (const char *categories = g_desktop_app_info_get_categories(info)) {
        entry.categories =
            QString::fromUtf8(categories).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &category : entry.categories)
            category = category.trimmed();
        entry.categories.removeAll(QString());
    }
    return entry;
}

// An entry GIO found in the applications folders.
std::optional<DesktopEntry> installedEntry(GDesktopAppInfo *info)
{
    if (!info)
        return std::nullopt;
    const QString path = fromUtf8(g_desktop_app_info_get_filename(info));
    if (path.isEmpty())
        return std::nullopt;
    return entryFromInfo(info, path, fromUtf8(g_app_info_get_id(G_APP_INFO(info))));
}

} // namespace

_GKeyFile *DesktopAppInfo::readKeyFile(const QString &path, QString *error)
{
    const auto failed = [error](const QString &reason) -> GKeyFile * {
        if (error)
            *error = reason;
        return nullptr;
    };
    if (!DesktopEntry::isEntryPath(path))
        return failed(QStringLiteral("not a desktop entry file"));
    // Read through our own reader, not GIO's: a FIFO or a huge file at a pinned path must not
    // hang or flood the Dock. GIO then only parses the bytes; nothing of the entry is run.
    const RegularFileRead file = readRegularFile(path, kMaximumEntryBytes);
    if (!file.isRead())
        return failed(file.error.isEmpty() ? QStringLiteral("no such file") : file.error);
    std::unique_ptr<GKeyFile, GKeyFileUnref> keyFile(g_key_file_new());
    GError *parseError = nullptr;
    if (!g_key_file_load_from_data(keyFile.get(), file.bytes.constData(), gsize(file.bytes.size()),
                                   G_KEY_FILE_KEEP_TRANSLATIONS, &parseError)) {
        const QString reason = QString::fromUtf8(parseError->message);
        g_error_free(parseError);
        return failed(reason);
    }
    return keyFile.release();
}

_GDesktopAppInfo *DesktopAppInfo::load(const QString &path, QString *error)
{
    std::unique_ptr<GKeyFile, GKeyFileUnref> keyFile(readKeyFile(path, error));
    if (!keyFile)
        return nullptr;
    GDesktopAppInfo *info = g_desktop_app_info_new_from_keyfile(keyFile.get());
    if (!info && error)
        *error = QStringLiteral("not an application entry whose program is installed");
    return info;
}

std::optional<DesktopEntry> DesktopEntry::read(const QString &path)
{
    GObjectPtr<GDesktopAppInfo> info(DesktopAppInfo::load(path));
    if (!info)
        return std::nullopt;
    const QString absolutePath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return entryFromInfo(info.get(), absolutePath, desktopFileIdForPath(absolutePath));
}

std::optional<DesktopEntry> DesktopEntry::find(const QString &id)
{
    if (id.isEmpty())
        return std::nullopt;
    const QString fileId = id.endsWith(kEntrySuffix) ? id : id + kEntrySuffix;
    GObjectPtr<GDesktopAppInfo> info(g_desktop_app_info_new(fileId.toUtf8().constData()));
    return installedEntry(info.get());
}

std::optional<DesktopEntry> DesktopEntry::defaultFor(const QString &mimeType)
{
    if (mimeType.isEmpty())
        return std::nullopt;
    GObjectPtr<GAppInfo> info(
        g_app_info_get_default_for_type(mimeType.toUtf8().constData(), FALSE));
    if (!info || !G_IS_DESKTOP_APP_INFO(info.get()))
        return std::nullopt;
    return installedEntry(G_DESKTOP_APP_INFO(info.get()));
}

QList<DesktopEntry> DesktopEntry::allFor(const QString &mimeType)
{
    QList<DesktopEntry> entries;
    if (mimeType.isEmpty())
        return entries;
    GList *all = g_app_info_get_all_for_type(mimeType.toUtf8().constData());
    for (GList *item = all; item; item = item->next) {
        if (!G_IS_DESKTOP_APP_INFO(item->data))
            continue;
        if (std::optional<DesktopEntry> entry = installedEntry(G_DESKTOP_APP_INFO(item->data)))
            entries.append(*entry);
    }
    g_list_free_full(all, g_object_unref);
    return entries;
}

std::optional<DesktopEntry> DesktopEntry::forWindow(const QString &windowClass,
                                                    const QString &executablePath)
{
    struct AppInfoListFree
    {
        void operator()(GList *list) const { g_list_free_full(list, g_object_unref); }
    };
    const std::unique_ptr<GList, AppInfoListFree> all(g_app_info_get_all());
    const auto firstMatching = [&all](const auto &matches) -> std::optional<DesktopEntry> {
        for (const bool shownOnly : {true, false}) {
            for (GList *item = all.get(); item; item = item->next) {
                if (!G_IS_DESKTOP_APP_INFO(item->data))
                    continue;
                GDesktopAppInfo *info = G_DESKTOP_APP_INFO(item->data);
                if ((!shownOnly || !g_desktop_app_info_get_nodisplay(info)) && matches(info))
                    return installedEntry(info);
            }
        }
        return std::nullopt;
    };
    if (!windowClass.isEmpty()) {
        if (auto entry = firstMatching([&windowClass](GDesktopAppInfo *info) {
                return fromUtf8(g_desktop_app_info_get_startup_wm_class(info)) == windowClass;
            }))
            return entry;
        if (auto entry = find(windowClass))
            return entry;
    }
    const QString program = QFileInfo(executablePath).fileName();
    if (program.isEmpty())
        return std::nullopt;
    return firstMatching([&program](GDesktopAppInfo *info) {
        return QFileInfo(fromUtf8(g_app_info_get_executable(G_APP_INFO(info)))).fileName()
               == program;
    });
}

bool DesktopEntry::isEntryPath(const QString &path)
{
    return path.endsWith(kEntrySuffix) && path.size() > kEntrySuffix.size();
}

bool DesktopEntry::isInApplicationsFolder(const QString &path)
{
    // Both sides resolved, so a link placed in an applications folder does not make an entry
    // downloaded elsewhere an installed one; the path by its own bytes, so a name that is not
    // UTF-8 is not judged by where its look-alike lies.
    const QString canonicalPath = LocalFiles::canonicalPath(path).value_or(QString());
    if (canonicalPath.isEmpty())
        return false;
    const QStringList folders = QStandardPaths::standardLocations(
        QStandardPaths::ApplicationsLocation);
    for (const QString &folder : folders) {
        const QString resolved = QFileInfo(folder).canonicalFilePath();
        if (resolved.isEmpty())
            continue;
        const QString prefix = resolved.endsWith(QLatin1Char('/')) ? resolved
                                                                   : resolved + QLatin1Char('/');
        if (canonicalPath.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace brivel
